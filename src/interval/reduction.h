#pragma once
// x / pi modulo 2 for arguments of any size, from the bits of 1/pi (Payne and
// Hanek's reduction): where sin, cos and tan have their extremes and poles
// even where x / pi in extended precision has no fraction left.
#include "interval/interval.h"

namespace Interval {

// Bounds of x / pi - 2k for some whole k: within [0, 2) for x >= 0 and
// within (-2, 0] for x < 0, 2^-62 wide. x must be finite.
TInterval HalfTurns(Extended x);

// x = Quarters * pi/2 + Rest within Error, with |Rest| a little over pi/4 at
// most, for 0.8 < |x| < 2^20 (Cody and Waite's reduction by a three-part
// pi/2). Library sines and cosines of so small a rest need no reduction of
// their own, which costs them several times more than the rest.
struct TQuarterTurns {
  long long Quarters;
  Extended Rest;
  Extended Error;
};
bool QuarterTurns(Extended x, TQuarterTurns& turns);

} // namespace Interval
