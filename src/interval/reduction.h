#pragma once
// x / pi modulo 2 for arguments of any size, from the bits of 1/pi (Payne and
// Hanek's reduction): where sin, cos and tan have their extremes and poles
// even where x / pi in extended precision has no fraction left.
#include "interval.h"

namespace Interval {

// Bounds of x / pi - 2k for some whole k: within [0, 2) for x >= 0 and
// within (-2, 0] for x < 0, 2^-62 wide. x must be finite.
TInterval HalfTurns(Extended x);

} // namespace Interval
