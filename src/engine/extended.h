#pragma once
// Extended-precision helpers shared by the engine, the plane and the scan.
// Intermediate results are long double (x87, 64-bit significand); a value is
// rounded once to double where it is stored, and the arithmetic faults are
// detected here instead of by hardware traps.
#include <cmath>
#include <cstdint>

#include "arith_fault.h"

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "long double must be the 80-bit extended format");

// The extended value nearest to 10^-15: the threshold of every domain test.
inline constexpr long double DomainThreshold = 1e-15L;

// Rounds an extended result to double for storing. A result beyond the double
// range raises "Floating point overflow", a NaN "Invalid floating point
// operation"; underflow passes silently as 0 or a denormal.
inline double StoreDouble(long double value) {
  const double stored = static_cast<double>(value);
  if (std::isinf(stored)) [[unlikely]] {
    if (std::isnan(value)) RaiseInvalidOperation();
    RaiseOverflow();
  }
  if (std::isnan(stored)) [[unlikely]] RaiseInvalidOperation();
  return stored;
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
