#include "interval/elementary.h"

#include <cmath>

#include "engine/extended.h"
#include "interval/reduction.h"

namespace Interval {
namespace {

constexpr Extended Threshold = DomainThreshold;

// Beyond this size, x / pi is taken from the bits of 1/pi (HalfTurns): the
// quotient by the extended pi blurs by |x| 2^-64.
constexpr Extended Reduced = 0x1p20L;

// The smallest and largest exponents whose nearest integer lies in the
// 32-bit range: the half at the top rounds to even, out of it.
constexpr Extended LowestExponent = -2147483648.5L;
constexpr Extended HighestExponent = 2147483647.5L;

// The largest argument of FA whose factorial is a finite double.
constexpr Extended LargestFactorialArgument = 170.0L;

// A result of the mathematics library with its error bound around it.
TInterval Around(Extended r) { return {Down(r), Up(r)}; }

// Bounds of x / pi from the two extended neighbours of pi.
TInterval OverPi(Extended x) {
  const Extended a = x / PiLo, b = x / PiHi;
  return {Down(std::min(a, b)), Up(std::max(a, b))};
}

// Bounds of x / pi + shift at the ends of x (finite, less than 2 pi apart);
// beyond Reduced less some even whole number, the same for both ends.
void Turns(const TInterval& x, Extended shift, Extended& tLo, Extended& tHi) {
  if (std::fabs(x.Lo) < Reduced && std::fabs(x.Hi) < Reduced) {
    tLo = Down(OverPi(x.Lo).Lo + shift);
    tHi = Up(OverPi(x.Hi).Hi + shift);
    return;
  }
  const TInterval start = HalfTurns(x.Lo);
  const Extended width = Up(SumUp(x.Hi, -x.Lo) / PiLo);
  tLo = Down(start.Lo + shift);
  tHi = Up(Up(start.Hi + width) + shift);
}

// sin x, or cos x with `quarter` 1, at a point: of the rest of x after whole
// quarter turns where there is one, sin(k pi/2 + r) being sin r, cos r,
// -sin r or -cos r as k is 0, 1, 2 or 3 modulo 4. The rest's error moves the
// value as much at most.
TInterval SineAt(Extended x, int quarter) {
  TQuarterTurns turns;
  if (!QuarterTurns(x, turns)) return Around(quarter == 0 ? std::sin(x) : std::cos(x));
  const long long k = (turns.Quarters + quarter) & 3;
  const Extended value = (k % 2 == 0 ? std::sin(turns.Rest) : std::cos(turns.Rest)) * (k >= 2 ? -1 : 1);
  const TInterval r = Around(value);
  return {NearDown(r.Lo - turns.Error), NearUp(r.Hi + turns.Error)};
}

TInterval SinAt(Extended x) { return SineAt(x, 0); }
TInterval CosAt(Extended x) { return SineAt(x, 1); }

// sin or cos over x from its values at the ends and the extremes inside:
// t runs over x/pi shifted so that the function is (-1)^t at every whole t.
TInterval Periodic(const TInterval& x, TInterval (*f)(Extended), Extended shift) {
  if (!(x.Hi - x.Lo < 6.28L)) return {-1.0L, 1.0L};
  TInterval r = f(x.Lo);
  if (x.Lo == x.Hi) return {std::max(r.Lo, -1.0L), std::min(r.Hi, 1.0L)};
  r = Hull(r, f(x.Hi));
  Extended tLo, tHi;
  Turns(x, shift, tLo, tHi);
  // x is shorter than 2 pi, so at most two whole t lie in it.
  for (Extended k = std::ceil(tLo); k <= tHi; ++k) {
    if (std::fmod(k, 2.0L) == 0)
      r.Hi = 1.0L;
    else
      r.Lo = -1.0L;
  }
  return {std::max(r.Lo, -1.0L), std::min(r.Hi, 1.0L)};
}

// |cos x| is certainly above the threshold of TAN's domain test.
bool CosineClear(Extended x) {
  const TInterval c = CosAt(x);
  return c.Lo > Threshold || c.Hi < -Threshold;
}

TInterval ExpOf(const TInterval& x) { return {std::max(0.0L, Down(std::exp(x.Lo))), Up(std::exp(x.Hi))}; }

// ln over an interval of positive numbers.
TInterval LnOf(const TInterval& x) { return {Down(std::log(x.Lo)), Up(std::log(x.Hi))}; }

// m^n for m >= 0, a lower bound (up false) or an upper bound, by squaring.
// With `exact`, a product that holds exactly keeps no margin, so that the
// power of a point such as 1^2 or 0.5^3 is that point.
Extended MagnitudePower(Extended m, std::uint32_t n, bool up, bool exact) {
  const auto bound = [up, exact](Extended a, Extended b) {
    const Extended r = a * b;
    if (exact && ExactProduct(a, b, r)) return r;
    return up ? NearUp(r) : std::max(0.0L, NearDown(r));
  };
  Extended result = 1.0L, base = m;
  for (;;) {
    if (n & 1u) result = bound(result, base);
    n >>= 1;
    if (n == 0) return result;
    base = bound(base, base);
  }
}

// 1/p from below or above, exact where p is a power of 2.
Extended ReciprocalBound(Extended p, bool up) {
  const Extended q = 1.0L / p;
  if (ExactProduct(q, p, 1.0L)) return q;
  return up ? NearUp(q) : std::max(0.0L, NearDown(q));
}

// m^n over magnitudes m >= 0, or its reciprocal for a negative exponent.
TInterval MagnitudePowers(const TInterval& m, std::uint32_t n, bool reciprocal) {
  const bool point = m.Lo == m.Hi;
  const TInterval p = {MagnitudePower(m.Lo, n, false, point), MagnitudePower(m.Hi, n, true, point)};
  if (!reciprocal) return p;
  return {p.Hi == Infinity ? 0.0L : ReciprocalBound(p.Hi, false), p.Lo == 0 ? Infinity : ReciprocalBound(p.Lo, true)};
}

// k! for a whole k from 0 to 170, from below or above. Whole products below
// 2^64 are exact in extended precision: up to 20! it keeps no margin.
Extended FactorialBound(Extended k, bool up) {
  Extended result = 1.0L;
  for (Extended i = 2.0L; i <= k; ++i) {
    const bool exact = result < 0x1p64L && result * i < 0x1p64L;
    result = exact ? result * i : up ? NearUp(result * i) : NearDown(result * i);
  }
  return result;
}

} // namespace

// |b| below the threshold is outside; the rest of b is two intervals apart
// from 0, each divided as a product with its reciprocal.
void Divide(const TInterval& a, const TInterval& b, TPieceList& out) {
  if (b.Lo < Threshold && b.Hi > -Threshold) out.Undefined();
  if (b.Hi >= Threshold) out.Add(Multiply(a, Reciprocal({std::max(b.Lo, Threshold), b.Hi})));
  if (b.Lo <= -Threshold) out.Add(Multiply(a, Reciprocal({b.Lo, std::min(b.Hi, -Threshold)})));
}

// The non-negative and the non-positive bases apart: each is a power of
// magnitudes, the negative ones changing sign for an odd n.
void WholePower(const TInterval& a, std::int32_t n, TPieceList& out) {
  if (n == 0) {
    out.Add({1.0L, 1.0L});
    return;
  }
  const std::uint32_t count = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  const Extended smallest = n < 0 ? Threshold : 0.0L;
  if (n < 0 && a.Lo < Threshold && a.Hi > -Threshold) out.Undefined();
  if (a.Hi >= smallest) out.Add(MagnitudePowers({std::max(a.Lo, smallest), a.Hi}, count, n < 0));
  if (a.Lo <= -smallest) {
    const TInterval r = MagnitudePowers({std::max(-a.Hi, smallest), -a.Lo}, count, n < 0);
    out.Add(count % 2 == 1 ? Negate(r) : r);
  }
}

// A base above the threshold takes every exponent as e^(b ln a), which is the
// whole power too where b is whole. A base at or below it takes only the whole
// exponents of b; more than four of them give everything.
void Power(const TInterval& a, const TInterval& b, TPieceList& out) {
  if (b.Lo < LowestExponent || b.Hi >= HighestExponent) out.Undefined();
  const TInterval e = {std::max(b.Lo, LowestExponent), std::min(b.Hi, HighestExponent)};
  if (e.Lo > e.Hi) return;
  if (e.Lo == e.Hi && e.Lo == std::nearbyint(e.Lo)) {
    WholePower(a, static_cast<std::int32_t>(e.Lo), out);
    return;
  }
  if (a.Hi > Threshold) out.Add(ExpOf(Multiply(e, LnOf({std::max(a.Lo, Threshold), a.Hi}))));
  if (a.Lo > Threshold) return;
  out.Undefined();
  const Extended first = std::ceil(e.Lo), last = std::floor(e.Hi);
  if (first > last) return;
  if (last - first >= 4.0L) {
    out.Add(Entire);
    return;
  }
  for (Extended k = first; k <= last; ++k)
    WholePower({a.Lo, std::min(a.Hi, Threshold)}, static_cast<std::int32_t>(k), out);
}

TInterval SinOf(const TInterval& x) { return Periodic(x, SinAt, -0.5L); }
TInterval CosOf(const TInterval& x) { return Periodic(x, CosAt, 0.0L); }
void Sin(const TInterval& x, TPieceList& out) { out.Add(SinOf(x)); }
void Cos(const TInterval& x, TPieceList& out) { out.Add(CosOf(x)); }

// Poles lie where x/pi + 1/2 is whole. Between two poles tan increases; across
// one it is its two branches, each running off to an infinity, and 0 may be
// in the gap between them.
void Tan(const TInterval& x, TPieceList& out) {
  if (!(x.Hi - x.Lo < 3.14L)) {
    out.Undefined();
    out.Add(Entire);
    return;
  }
  Extended tLo, tHi;
  Turns(x, 0.5L, tLo, tHi);
  if (std::ceil(tLo) > tHi) {
    // Without a pole inside, |cos| is smallest at an end.
    if (!CosineClear(x.Lo) || !CosineClear(x.Hi)) out.Undefined();
    out.Add({Down(std::tan(x.Lo)), Up(std::tan(x.Hi))});
    return;
  }
  out.Undefined();
  out.Add({-Infinity, Up(std::tan(x.Hi))});
  out.Add({Down(std::tan(x.Lo)), Infinity});
}

void Exp(const TInterval& x, TPieceList& out) { out.Add(ExpOf(x)); }

void Ln(const TInterval& x, TPieceList& out) {
  if (!(x.Lo > Threshold)) out.Undefined();
  if (x.Hi > Threshold) out.Add(LnOf({std::max(x.Lo, Threshold), x.Hi}));
}

void ArcTan(const TInterval& x, TPieceList& out) {
  out.Add({std::max(-HalfPiHi, Down(std::atan(x.Lo))), std::min(HalfPiHi, Up(std::atan(x.Hi)))});
}

void ArcSin(const TInterval& x, TPieceList& out) {
  if (x.Lo < -1.0L || x.Hi > 1.0L) out.Undefined();
  const Extended lo = std::max(x.Lo, -1.0L), hi = std::min(x.Hi, 1.0L);
  if (lo > hi) return;
  out.Add({std::max(-HalfPiHi, Down(std::asin(lo))), std::min(HalfPiHi, Up(std::asin(hi)))});
}

void ArcCos(const TInterval& x, TPieceList& out) {
  if (x.Lo < -1.0L || x.Hi > 1.0L) out.Undefined();
  const Extended lo = std::max(x.Lo, -1.0L), hi = std::min(x.Hi, 1.0L);
  if (lo > hi) return;
  out.Add({std::max(0.0L, Down(std::acos(hi))), std::min(PiHi, Up(std::acos(lo)))});
}

void Sqrt(const TInterval& x, TPieceList& out) {
  if (x.Lo < 0) out.Undefined();
  if (x.Hi >= 0) out.Add({std::max(0.0L, NearDown(std::sqrt(std::max(x.Lo, 0.0L)))), NearUp(std::sqrt(x.Hi))});
}

void Abs(const TInterval& x, TPieceList& out) {
  if (x.Lo >= 0)
    out.Add(x);
  else if (x.Hi <= 0)
    out.Add(Negate(x));
  else
    out.Add({0.0L, std::max(-x.Lo, x.Hi)});
}

// Defined at the whole numbers from 0 to 170 only, so on a whole box only
// where the argument is one such number; n! grows with n.
void Factorial(const TInterval& x, TPieceList& out) {
  const bool single = x.Lo == x.Hi && x.Lo >= 0 && x.Lo <= LargestFactorialArgument && x.Lo == std::floor(x.Lo);
  if (!single) out.Undefined();
  const Extended first = std::ceil(std::max(x.Lo, 0.0L)), last = std::floor(std::min(x.Hi, LargestFactorialArgument));
  if (first > last) return;
  out.Add({FactorialBound(first, false), FactorialBound(last, true)});
}

} // namespace Interval
