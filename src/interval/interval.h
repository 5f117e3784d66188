#pragma once
// Closed intervals of extended reals in 80-bit extended precision, and the
// four operations on them rounded outward.
//
// How a bound is guaranteed: every operation is computed in the default
// rounding (to nearest) and its result r is then moved outward by
// |r| * 2^-58 plus 2^-16382, at least 31 units in the last place of r (the
// smallest normal number is far more than any error of a denormal result, and
// unlike a denormal it costs the x87 no slow assist). A correctly rounded
// operation (+ - * / and the square root) is within half a unit of the exact
// value, and glibc's manual (its table of known maximum errors) puts its long
// double sin, cos, tan, exp, log, atan, asin and acos on x86-64 within a few
// units, far inside 31, so the moved bound lies on the right side of the
// exact value. The interval tests hold each function against MPFR. Leaving the
// rounding mode alone keeps these functions inside their documented errors,
// which hold for rounding to nearest only. MPFR with directed rounding would
// need no margin but costs about ten times as much (2.8 us against 0.26 us
// for a sine and an exponential, measured on this project's machine).
#include <algorithm>
#include <cfloat>
#include <cmath>

using Extended = long double;

// Lo <= Hi. Lo is never +inf and Hi never -inf: an interval holds at least one
// real number, and an unbounded side stands for all reals beyond the other.
struct TInterval {
  Extended Lo;
  Extended Hi;
  friend bool operator==(const TInterval&, const TInterval&) = default;
};

namespace Interval {

inline constexpr Extended Infinity = __builtin_huge_vall();
inline constexpr TInterval Entire = {-Infinity, Infinity};

// Neighbouring extended values around pi and pi/2.
inline constexpr Extended PiLo = 0xc.90fdaa22168c234p-2L;
inline constexpr Extended PiHi = 0xc.90fdaa22168c235p-2L;
inline constexpr Extended HalfPiLo = PiLo / 2;
inline constexpr Extended HalfPiHi = PiHi / 2;

// A lower bound of every value within 31 units of r (see above). An infinity
// or a NaN, where a finite value may have overflowed, gives the widest sound
// bound.
inline Extended Down(Extended r) {
  const Extended moved = r - (std::fabs(r) * 0x1p-58L + 0x1p-16382L);
  if (moved == moved) [[likely]]
    return moved;
  return r == Infinity ? LDBL_MAX : -Infinity;
}

inline Extended Up(Extended r) { return -Down(-r); }

inline TInterval Point(Extended x) { return {x, x}; }
inline bool Contains(const TInterval& a, Extended x) { return a.Lo <= x && x <= a.Hi; }
inline TInterval Hull(const TInterval& a, const TInterval& b) { return {std::min(a.Lo, b.Lo), std::max(a.Hi, b.Hi)}; }

// A sum that rounds to 0 is exactly 0 (sums of extended numbers small enough
// to round to 0 are exact), so it keeps no margin: x - x at a point is 0.
inline Extended SumDown(Extended s) { return s == 0 ? s : Down(s); }
inline Extended SumUp(Extended s) { return s == 0 ? s : Up(s); }

inline TInterval Add(const TInterval& a, const TInterval& b) { return {SumDown(a.Lo + b.Lo), SumUp(a.Hi + b.Hi)}; }
inline TInterval Subtract(const TInterval& a, const TInterval& b) { return {SumDown(a.Lo - b.Hi), SumUp(a.Hi - b.Lo)}; }
inline TInterval Negate(const TInterval& a) { return {-a.Hi, -a.Lo}; }

// A product of bounds where 0 times an infinity is 0: the unbounded side is a
// limit that is never reached.
inline Extended BoundProduct(Extended a, Extended b) { return a == 0 || b == 0 ? 0.0L : a * b; }

inline TInterval Multiply(const TInterval& a, const TInterval& b) {
  const Extended p1 = BoundProduct(a.Lo, b.Lo), p2 = BoundProduct(a.Lo, b.Hi);
  const Extended p3 = BoundProduct(a.Hi, b.Lo), p4 = BoundProduct(a.Hi, b.Hi);
  return {Down(std::min({p1, p2, p3, p4})), Up(std::max({p1, p2, p3, p4}))};
}

// 1/b for an interval that holds no 0; it keeps the sign of b.
inline TInterval Reciprocal(const TInterval& b) {
  if (b.Lo > 0) return {std::max(0.0L, Down(1.0L / b.Hi)), Up(1.0L / b.Lo)};
  return {Down(1.0L / b.Hi), std::min(0.0L, Up(1.0L / b.Lo))};
}

inline TInterval Square(const TInterval& a) {
  const Extended lo2 = a.Lo * a.Lo, hi2 = a.Hi * a.Hi;
  if (a.Lo >= 0) return {std::max(0.0L, Down(lo2)), Up(hi2)};
  if (a.Hi <= 0) return {std::max(0.0L, Down(hi2)), Up(lo2)};
  return {0.0L, Up(std::max(lo2, hi2))};
}

} // namespace Interval
