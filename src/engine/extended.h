#pragma once
// Extended-precision helpers shared by the engine, the plane and the scan.
// Intermediate results are long double (x87, 64-bit significand); a value is
// rounded once to double where it is stored, and the arithmetic faults are
// detected here instead of by hardware traps.
#include <cmath>
#include <cstdint>

#include "engine/arith_fault.h"

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64, "long double must be the 80-bit extended format");

// The extended value nearest to 10^-15: the threshold of every domain test.
inline constexpr long double DomainThreshold = 1e-15L;

// The smallest extended value that rounds to an infinity as a double: the
// midpoint between the largest double and 2^1024, whose tie goes to the even
// 2^1024.
inline constexpr long double DoubleOverflowBound = 0x1.fffffffffffff8p1023L;

// Rounds an extended result to double for storing. A result beyond the double
// range raises "Floating point overflow", a NaN "Invalid floating point
// operation"; underflow passes silently as 0 or a denormal.
inline double StoreDouble(long double value) {
  // Tested before the rounding, so the result goes straight to its place: an
  // infinity, a NaN and a value that would round to an infinity all fail.
  if (!(std::fabs(value) < DoubleOverflowBound)) [[unlikely]] {
    if (std::isnan(value)) RaiseInvalidOperation();
    RaiseOverflow();
  }
  return static_cast<double>(value);
}

// Rounds to the nearest integer, a half going to the even neighbour, into a
// 32-bit signed integer. A value whose nearest integer lies outside that range,
// an infinity or a NaN raises "Invalid floating point operation".
inline std::int32_t RoundToInt32(long double value) {
  const long double nearest = std::nearbyint(value); // default mode: ties to even
  if (!(nearest >= -2147483648.0L && nearest <= 2147483647.0L)) [[unlikely]]
    RaiseInvalidOperation();
  return static_cast<std::int32_t>(nearest);
}
