#pragma once
// Closed intervals of extended reals in 80-bit extended precision, and the
// four operations on them rounded outward.
//
// How a bound is guaranteed: every operation is computed in the default
// rounding (to nearest) and its result r is then moved outward. A correctly
// rounded operation (+ - * / and the square root) is within half a unit in
// the last place of the exact value, and is moved by |r| * 2^-63 plus 2^-16382,
// at least one unit (NearDown, NearUp); a sum whose exact error (two-sum)
// shows the side of the exact value is moved on that side only, and an exact
// sum or product at points not at all. glibc's manual (its table of known
// maximum errors) puts its long double sin, cos, tan, exp, log, atan, asin and
// acos on x86-64 within a few units; their results are moved by |r| * 2^-58
// plus 2^-16382, at least 31 units (Down, Up). The smallest normal number is
// far more than any error of a denormal result, and unlike a denormal it costs
// the x87 no slow assist. The interval tests hold each function against MPFR.
// Leaving the rounding mode alone keeps these functions inside their
// documented errors, which hold for rounding to nearest only. MPFR with
// directed rounding would need no margin but costs about ten times as much
// (2.8 us against 0.26 us for a sine and an exponential, measured on this
// project's machine).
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

// A lower bound of every value within half a unit of r: the result of a
// correctly rounded operation moved by at least one unit, so that a rounding
// to nearest of the move stays below the exact value.
inline Extended NearDown(Extended r) {
  const Extended moved = r - (std::fabs(r) * 0x1p-63L + 0x1p-16382L);
  if (moved == moved) [[likely]]
    return moved;
  return r == Infinity ? LDBL_MAX : -Infinity;
}

inline Extended NearUp(Extended r) { return -NearDown(-r); }

inline TInterval Point(Extended x) { return {x, x}; }
inline bool Contains(const TInterval& a, Extended x) { return a.Lo <= x && x <= a.Hi; }
inline TInterval Hull(const TInterval& a, const TInterval& b) { return {std::min(a.Lo, b.Lo), std::max(a.Hi, b.Hi)}; }

// The exact error a + b - s of the rounded sum s = a + b (Knuth's two-sum):
// exact for any finite a and b, NaN where the sum overflowed.
inline Extended SumError(Extended a, Extended b, Extended s) {
  const Extended bb = s - a;
  return (a - (s - bb)) + (b - bb);
}

// The sum's bounds: the rounded sum itself on the side the exact sum does not
// pass it, so that an exact sum keeps no margin at all (x - x is 0, 1 + 2^-70
// is at least 1). Tests on points need these exact values at pixel edges.
inline Extended SumDown(Extended a, Extended b) {
  const Extended s = a + b;
  return SumError(a, b, s) >= 0 ? s : NearDown(s);
}
inline Extended SumUp(Extended a, Extended b) {
  const Extended s = a + b;
  return SumError(a, b, s) <= 0 ? s : NearUp(s);
}

// The exact error a * b - p of the rounded product p = a * b (Dekker's split
// into 32-bit halves). Valid only when p lies far from the ends of the range:
// ExactProduct checks that.
inline Extended ProductError(Extended a, Extended b, Extended p) {
  constexpr Extended Split = 0x1p32L + 1;
  const Extended ta = Split * a, ah = ta - (ta - a), al = a - ah;
  const Extended tb = Split * b, bh = tb - (tb - b), bl = b - bh;
  return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// True when p = a * b holds exactly: 0, or a product whose split and error
// terms neither overflow nor underflow.
inline bool ExactProduct(Extended a, Extended b, Extended p) {
  if (p == 0) return a == 0 || b == 0;
  const Extended size = std::fabs(p);
  return size > 0x1p-16000L && size < 0x1p16000L && std::fabs(a) < 0x1p16000L && std::fabs(b) < 0x1p16000L &&
         ProductError(a, b, p) == 0;
}

inline TInterval Add(const TInterval& a, const TInterval& b) { return {SumDown(a.Lo, b.Lo), SumUp(a.Hi, b.Hi)}; }
inline TInterval Subtract(const TInterval& a, const TInterval& b) { return {SumDown(a.Lo, -b.Hi), SumUp(a.Hi, -b.Lo)}; }
inline TInterval Negate(const TInterval& a) { return {-a.Hi, -a.Lo}; }

// A product of bounds where 0 times an infinity is 0: the unbounded side is a
// limit that is never reached.
inline Extended BoundProduct(Extended a, Extended b) { return a == 0 || b == 0 ? 0.0L : a * b; }

inline TInterval Multiply(const TInterval& a, const TInterval& b) {
  // 0 times anything is exactly 0, as sin(x) sin(y) on the line x = 0.
  if ((a.Lo == 0 && a.Hi == 0) || (b.Lo == 0 && b.Hi == 0)) return {0.0L, 0.0L};
  // Exact products at points, such as 6 x at a pixel corner, keep no margin.
  if (a.Lo == a.Hi && b.Lo == b.Hi) {
    const Extended p = BoundProduct(a.Lo, b.Lo);
    if (ExactProduct(a.Lo, b.Lo, p)) return {p, p};
  }
  const Extended p1 = BoundProduct(a.Lo, b.Lo), p2 = BoundProduct(a.Lo, b.Hi);
  const Extended p3 = BoundProduct(a.Hi, b.Lo), p4 = BoundProduct(a.Hi, b.Hi);
  return {NearDown(std::min({p1, p2, p3, p4})), NearUp(std::max({p1, p2, p3, p4}))};
}

// 1/b for an interval that holds no 0; it keeps the sign of b.
inline TInterval Reciprocal(const TInterval& b) {
  if (b.Lo > 0) return {std::max(0.0L, NearDown(1.0L / b.Hi)), NearUp(1.0L / b.Lo)};
  return {NearDown(1.0L / b.Hi), std::min(0.0L, NearUp(1.0L / b.Lo))};
}

inline TInterval Square(const TInterval& a) {
  const Extended lo2 = a.Lo * a.Lo, hi2 = a.Hi * a.Hi;
  if (a.Lo >= 0) return {std::max(0.0L, NearDown(lo2)), NearUp(hi2)};
  if (a.Hi <= 0) return {std::max(0.0L, NearDown(hi2)), NearUp(lo2)};
  return {0.0L, NearUp(std::max(lo2, hi2))};
}

} // namespace Interval
