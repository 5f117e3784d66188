#include "interval/elementary.h"

#include <array>
#include <cmath>

#include "engine/extended.h"
#include "engine/operations.h"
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

// A bound of the library's f(x) = r: r itself where f is exact at x (the
// library gives such values exactly: f(0) = 0 for the odd functions, e^0 = 1,
// ln 1 = 0, ...), r moved by its error elsewhere. A point where the result
// is exactly 0 then shows that 0, which proves the pixels holding it.
Extended Lower(Extended r, bool exact) { return exact ? r : Down(r); }
Extended Upper(Extended r, bool exact) { return exact ? r : Up(r); }

bool AtZero(Extended x) { return x == 0; }
bool AtOne(Extended x) { return x == 1; }

// An increasing library function over x.
TInterval Rising(const TInterval& x, Extended (*f)(Extended), bool (*exact)(Extended)) {
  return {Lower(f(x.Lo), exact(x.Lo)), Upper(f(x.Hi), exact(x.Hi))};
}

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
  if (x == 0) return Point(quarter == 0 ? 0.0L : 1.0L);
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

Extended ExpOfEnd(Extended x) { return std::exp(x); }
Extended LnOfEnd(Extended x) { return std::log(x); }

TInterval ExpOf(const TInterval& x) {
  const TInterval r = Rising(x, ExpOfEnd, AtZero);
  return {std::max(0.0L, r.Lo), r.Hi};
}

// ln over an interval of positive numbers.
TInterval LnOf(const TInterval& x) { return Rising(x, LnOfEnd, AtOne); }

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
  if (a.Lo == a.Hi && b.Lo == b.Hi && std::fabs(b.Lo) >= Threshold) {
    // A quotient of points that is exact keeps no margin (x/2 at a pixel edge).
    const Extended q = a.Lo / b.Lo;
    if (ExactProduct(q, b.Lo, a.Lo) && std::isfinite(q)) {
      out.Add(Point(q));
      return;
    }
  }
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
    out.Add({Lower(std::tan(x.Lo), AtZero(x.Lo)), Upper(std::tan(x.Hi), AtZero(x.Hi))});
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
  out.Add({std::max(-HalfPiHi, Lower(std::atan(x.Lo), AtZero(x.Lo))),
           std::min(HalfPiHi, Upper(std::atan(x.Hi), AtZero(x.Hi)))});
}

void ArcSin(const TInterval& x, TPieceList& out) {
  if (x.Lo < -1.0L || x.Hi > 1.0L) out.Undefined();
  const Extended lo = std::max(x.Lo, -1.0L), hi = std::min(x.Hi, 1.0L);
  if (lo > hi) return;
  out.Add(
      {std::max(-HalfPiHi, Lower(std::asin(lo), AtZero(lo))), std::min(HalfPiHi, Upper(std::asin(hi), AtZero(hi)))});
}

void ArcCos(const TInterval& x, TPieceList& out) {
  if (x.Lo < -1.0L || x.Hi > 1.0L) out.Undefined();
  const Extended lo = std::max(x.Lo, -1.0L), hi = std::min(x.Hi, 1.0L);
  if (lo > hi) return;
  out.Add({std::max(0.0L, Down(std::acos(hi))), std::min(PiHi, Upper(std::acos(lo), AtOne(lo)))});
}

// A correctly rounded root, kept as it is where its square is x exactly.
Extended RootBound(Extended x, bool up) {
  const Extended r = std::sqrt(x);
  if (x == 0 || (x > 0x1p-16000L && x < 0x1p16000L && std::fma(r, r, -x) == 0)) return r;
  return up ? NearUp(r) : std::max(0.0L, NearDown(r));
}

void Sqrt(const TInterval& x, TPieceList& out) {
  if (x.Lo < 0) out.Undefined();
  if (x.Hi >= 0) out.Add({RootBound(std::max(x.Lo, 0.0L), false), RootBound(x.Hi, true)});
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

namespace {

// The library's functions at the ends of intervals.
Extended SinhEnd(Extended x) { return std::sinh(x); }
Extended TanhEnd(Extended x) { return std::tanh(x); }
Extended ArSinhEnd(Extended x) { return std::asinh(x); }
Extended CubeRootEnd(Extended x) { return Operations::CubeRoot(x); }
Extended DecimalLogEnd(Extended x) { return Operations::DecimalLogarithmOf(x); }

// A whole logarithm that the kernels returned only after checking it.
bool WholeLogOf(Extended base, Extended x, Extended r) {
  return r == std::nearbyint(r) && Operations::IsWholePowerOf(base, r, x);
}
bool ExactDecimalLog(Extended x) { return WholeLogOf(10.0L, x, Operations::DecimalLogarithmOf(x)); }
// Far from the ends of the range, where a fused remainder of 0 is exact.
bool ExactCube(Extended x) {
  if (x == 0) return true;
  if (!(std::fabs(x) > 0x1p-16000L && std::fabs(x) < 0x1p16000L)) return false;
  const Extended r = Operations::CubeRoot(x), square = r * r;
  return std::fma(r, r, -square) == 0 && std::fma(square, r, -x) == 0;
}

bool ExcludesZero(const TInterval& x) { return x.Lo > 0 || x.Hi < 0; }
TInterval Meet(const TInterval& a, const TInterval& b) { return {std::max(a.Lo, b.Lo), std::min(a.Hi, b.Hi)}; }

void Sinh(const TInterval& x, TPieceList& out) { out.Add(Rising(x, SinhEnd, AtZero)); }

// Smallest at the magnitude nearest 0, at least 1 (cosh 0 is exactly 1).
void Cosh(const TInterval& x, TPieceList& out) {
  const Extended nearest = x.Lo >= 0 ? x.Lo : x.Hi <= 0 ? -x.Hi : 0.0L;
  const Extended farthest = std::max(-x.Lo, x.Hi);
  out.Add({std::max(1.0L, Down(std::cosh(nearest))), std::max(1.0L, Upper(std::cosh(farthest), farthest == 0))});
}

void Tanh(const TInterval& x, TPieceList& out) {
  const TInterval r = Rising(x, TanhEnd, AtZero);
  out.Add({std::max(-1.0L, r.Lo), std::min(1.0L, r.Hi)});
}

void ArSinh(const TInterval& x, TPieceList& out) { out.Add(Rising(x, ArSinhEnd, AtZero)); }

void ArCosh(const TInterval& x, TPieceList& out) {
  if (x.Lo < 1) out.Undefined();
  if (x.Hi < 1) return;
  const Extended lo = std::max(x.Lo, 1.0L);
  out.Add({std::max(0.0L, Lower(std::acosh(lo), AtOne(lo))), Upper(std::acosh(x.Hi), AtOne(x.Hi))});
}

// Inside -1..1 only, running off to the infinities at its ends.
void ArTanh(const TInterval& x, TPieceList& out) {
  if (x.Lo <= -1 || x.Hi >= 1) out.Undefined();
  const Extended lo = std::max(x.Lo, -1.0L), hi = std::min(x.Hi, 1.0L);
  if (!(lo < hi || (lo == hi && std::fabs(lo) < 1))) return;
  out.Add({lo == -1 ? -Infinity : Lower(std::atanh(lo), AtZero(lo)),
           hi == 1 ? Infinity : Upper(std::atanh(hi), AtZero(hi))});
}

void Log(const TInterval& x, TPieceList& out) {
  if (!(x.Lo > Threshold)) out.Undefined();
  if (x.Hi > Threshold) out.Add(Rising({std::max(x.Lo, Threshold), x.Hi}, DecimalLogEnd, ExactDecimalLog));
}

// 1 / ln b over the bases of b on one side of 1, which run off to an
// infinity next to 1; false where there are none.
bool OverLogOfBase(const TInterval& b, bool above, TInterval& result) {
  if (above) {
    if (!(b.Hi > 1)) return false;
    const TInterval ln = {std::max(0.0L, Down(std::log(std::max(b.Lo, 1.0L)))), Up(std::log(b.Hi))};
    result = ln.Lo > 0 ? Reciprocal(ln) : TInterval{std::max(0.0L, NearDown(1.0L / ln.Hi)), Infinity};
    return true;
  }
  if (!(b.Lo < 1 && b.Hi > 0)) return false;
  const TInterval ln = {Down(std::log(std::max(b.Lo, 0.0L))), std::min(0.0L, Up(std::log(std::min(b.Hi, 1.0L))))};
  result = ln.Hi < 0 ? Reciprocal(ln) : TInterval{-Infinity, std::min(0.0L, NearUp(1.0L / ln.Lo))};
  return true;
}

// log(b, a) = ln a / ln b, the bases below 1 and above 1 apart; exact at
// points where a is a whole power of b.
void LogBase(const TInterval& b, const TInterval& a, TPieceList& out) {
  if (!(a.Lo > Threshold) || !(b.Lo > 0) || (b.Lo <= 1 && b.Hi >= 1)) out.Undefined();
  if (!(a.Hi > Threshold)) return;
  const TInterval arg = {std::max(a.Lo, Threshold), a.Hi};
  if (arg.Lo == arg.Hi && b.Lo == b.Hi && b.Lo > 0 && b.Lo != 1) {
    const Extended r = Operations::LogarithmOf(b.Lo, arg.Lo);
    if (WholeLogOf(b.Lo, arg.Lo, r)) {
      out.Add(Point(r));
      return;
    }
  }
  const TInterval ln = LnOf(arg);
  TInterval over;
  for (const bool above : {false, true})
    if (OverLogOfBase(b, above, over)) out.Add(Multiply(ln, over));
}

void Cbrt(const TInterval& x, TPieceList& out) { out.Add(Rising(x, CubeRootEnd, ExactCube)); }

// Its values -1, 0 and 1 apart; it jumps where x reaches 0 from either side.
void Sign(const TInterval& x, TPieceList& out) {
  if (x.Lo < 0) out.Add(Point(-1.0L));
  if (Contains(x, 0.0L)) out.Add(Point(0.0L));
  if (x.Hi > 0) out.Add(Point(1.0L));
  if (x.Lo < x.Hi && Contains(x, 0.0L)) out.Jumps();
}

// The whole numbers from `first` to `last`: one step is two values apart.
void Steps(Extended first, Extended last, TPieceList& out) {
  if (first != last) out.Jumps();
  if (last - first == 1) {
    out.Add(Point(first));
    out.Add(Point(last));
  } else {
    out.Add({first, last});
  }
}

// Floor keeps its value up to the next whole number, not at it; ceil from
// just after a whole number.
void Floor(const TInterval& x, TPieceList& out) { Steps(std::floor(x.Lo), std::floor(x.Hi), out); }
void Ceil(const TInterval& x, TPieceList& out) { Steps(std::ceil(x.Lo), std::ceil(x.Hi), out); }

// x / y from below or above, exact where the quotient is.
Extended QuotientBound(Extended x, Extended y, bool up) {
  const Extended q = x / y;
  if (ExactProduct(q, y, x)) return q;
  return up ? NearUp(q) : NearDown(q);
}

// mod over divisors b > 0: a - k b on each branch k = floor(a / b), within
// [0, b). Across more than one step of the quotient the whole range.
void PositiveMod(const TInterval& a, const TInterval& b, bool negate, TPieceList& out) {
  const TInterval range = {0.0L, b.Hi};
  if (!(b.Lo > 0)) {
    out.Jumps();
    out.Add(negate ? Negate(range) : range);
    return;
  }
  const TInterval q = {QuotientBound(a.Lo, a.Lo >= 0 ? b.Hi : b.Lo, false),
                       QuotientBound(a.Hi, a.Hi >= 0 ? b.Lo : b.Hi, true)};
  const Extended first = std::floor(q.Lo), last = std::floor(q.Hi);
  if (first != last) out.Jumps();
  if (!(last - first <= 1)) {
    out.Add(negate ? Negate(range) : range);
    return;
  }
  for (const Extended k : {first, last}) {
    const TInterval piece = Meet(Subtract(a, Multiply(Point(k), b)), range);
    if (piece.Lo <= piece.Hi) out.Add(negate ? Negate(piece) : piece);
    if (first == last) break;
  }
}

// mod(a, b) = -mod(-a, -b) for the negative divisors. At points the
// remainder of the truncated quotient is exact, and b is added to it at most
// once, as in the point kernel.
void Mod(const TInterval& a, const TInterval& b, TPieceList& out) {
  if (a.Lo == a.Hi && b.Lo == b.Hi && b.Lo != 0) {
    const Extended rest = std::fmod(a.Lo, b.Lo);
    if (rest == 0 || (rest < 0) == (b.Lo < 0))
      out.Add(Point(rest));
    else
      out.Add({SumDown(rest, b.Lo), SumUp(rest, b.Lo)});
    return;
  }
  if (b.Lo <= 0 && b.Hi >= 0) out.Undefined();
  if (b.Hi > 0) PositiveMod(a, {std::max(b.Lo, 0.0L), b.Hi}, false, out);
  if (b.Lo < 0) PositiveMod(Negate(a), {std::max(-b.Hi, 0.0L), -b.Lo}, true, out);
}

void Min(const TInterval& a, const TInterval& b, TPieceList& out) {
  out.Add({std::min(a.Lo, b.Lo), std::min(a.Hi, b.Hi)});
}
void Max(const TInterval& a, const TInterval& b, TPieceList& out) {
  out.Add({std::max(a.Lo, b.Lo), std::max(a.Hi, b.Hi)});
}

// atan2(y, x) from below or above; 0 exactly on the positive x axis.
Extended AngleBound(Extended y, Extended x, bool up) {
  if (y == 0 && !std::signbit(y) && x > 0) return 0.0L;
  const Extended r = std::atan2(y, x);
  return up ? std::min(PiHi, Up(r)) : std::max(-PiHi, Down(r));
}

// The angles over a box that holds no origin and crosses no cut lie between
// those of its corners: the extreme rays from the origin touch the box there.
TInterval Angles(Extended yLo, Extended yHi, const TInterval& x) {
  TInterval r = {Infinity, -Infinity};
  for (const Extended y : {yLo, yHi})
    for (const Extended x0 : {x.Lo, x.Hi})
      r = {std::min(r.Lo, AngleBound(y, x0, false)), std::max(r.Hi, AngleBound(y, x0, true))};
  return r;
}

// Undefined at the origin; it jumps across the cut, y = 0 with x < 0, where
// it is pi and just below it near -pi: the two sides are pieces apart. A y
// of -0 is 0, as in the point kernel.
void ArcTan2(const TInterval& y, const TInterval& x, TPieceList& out) {
  if (Contains(y, 0.0L) && Contains(x, 0.0L)) {
    out.Undefined();
    if (y.Lo < y.Hi || x.Lo < x.Hi) out.Add({-PiHi, PiHi});
    return;
  }
  if (y.Lo < 0 && y.Hi >= 0 && x.Lo < 0) {
    out.Jumps();
    out.Add(Angles(0.0L, y.Hi + 0.0L, x));
    out.Add(Angles(y.Lo, -0.0L, x));
    return;
  }
  out.Add(Angles(y.Lo + 0.0L, y.Hi + 0.0L, x));
}

// The slopes: each the derivative by the operand over its values.
TInterval Over(void (*operation)(const TInterval&, TPieceList&), const TInterval& x) {
  TPieceList out;
  operation(x, out);
  return out.Finish(true, true).Hull();
}

bool SinhSlopes(const TInterval& a, const TInterval&, const TInterval&, TInterval& da, TInterval&) {
  da = Over(Cosh, a);
  return true;
}
bool CoshSlopes(const TInterval& a, const TInterval&, const TInterval&, TInterval& da, TInterval&) {
  da = Over(Sinh, a);
  return true;
}
bool TanhSlopes(const TInterval&, const TInterval&, const TInterval& value, TInterval& da, TInterval&) {
  da = Subtract(Point(1.0L), Square(value));
  return true;
}
bool ArSinhSlopes(const TInterval& a, const TInterval&, const TInterval&, TInterval& da, TInterval&) {
  da = Reciprocal(Over(Sqrt, Add(Point(1.0L), Square(a))));
  return true;
}
bool ArCoshSlopes(const TInterval& a, const TInterval&, const TInterval&, TInterval& da, TInterval&) {
  const TInterval root = Over(Sqrt, Subtract(Square(a), Point(1.0L)));
  if (!(root.Lo > 0)) return false;
  da = Reciprocal(root);
  return true;
}
bool ArTanhSlopes(const TInterval& a, const TInterval&, const TInterval&, TInterval& da, TInterval&) {
  const TInterval rest = Subtract(Point(1.0L), Square(a));
  if (!(rest.Lo > 0)) return false;
  da = Reciprocal(rest);
  return true;
}
bool LogSlopes(const TInterval& a, const TInterval&, const TInterval&, TInterval& da, TInterval&) {
  if (!(a.Lo > 0)) return false;
  da = Multiply(Reciprocal(a), Reciprocal(LnOf(Point(10.0L))));
  return true;
}
// By the base b: -log(b, a) / (b ln b); by the argument a: 1 / (a ln b).
bool LogBaseSlopes(const TInterval& b, const TInterval& a, const TInterval& value, TInterval& db, TInterval& da) {
  if (!(b.Lo > 0) || !(a.Lo > 0)) return false;
  const TInterval ln = LnOf(b);
  if (!ExcludesZero(ln)) return false;
  const TInterval over = Reciprocal(ln);
  db = Negate(Multiply(value, Multiply(over, Reciprocal(b))));
  da = Multiply(over, Reciprocal(a));
  return true;
}
bool CbrtSlopes(const TInterval&, const TInterval&, const TInterval& value, TInterval& da, TInterval&) {
  if (!ExcludesZero(value)) return false;
  da = Reciprocal(Multiply(Point(3.0L), Square(value)));
  return true;
}
// Where a step function is continuous on a box, it is constant there.
bool StepSlopes(const TInterval&, const TInterval&, const TInterval&, TInterval& da, TInterval&) {
  da = Point(0.0L);
  return true;
}
// a - k b with one k over the box.
bool ModSlopes(const TInterval& a, const TInterval& b, const TInterval&, TInterval& da, TInterval& db) {
  if (!ExcludesZero(b)) return false;
  const TInterval q = Multiply(a, Reciprocal(b));
  const Extended k = std::floor(q.Lo);
  if (k != std::floor(q.Hi) || !std::isfinite(k)) return false;
  da = Point(1.0L);
  db = Point(-k);
  return true;
}
// One operand the smaller (or larger) all over the box, or no slope.
bool MinSlopes(const TInterval& a, const TInterval& b, const TInterval&, TInterval& da, TInterval& db) {
  if (!(a.Hi <= b.Lo || b.Hi <= a.Lo)) return false;
  da = Point(a.Hi <= b.Lo ? 1.0L : 0.0L);
  db = Point(a.Hi <= b.Lo ? 0.0L : 1.0L);
  return true;
}
bool MaxSlopes(const TInterval& a, const TInterval& b, const TInterval& value, TInterval& da, TInterval& db) {
  return MinSlopes(b, a, value, db, da);
}
// By y: x / (x^2 + y^2); by x: -y / (x^2 + y^2).
bool ArcTan2Slopes(const TInterval& y, const TInterval& x, const TInterval&, TInterval& dy, TInterval& dx) {
  const TInterval r2 = Add(Square(x), Square(y));
  if (!(r2.Lo > 0)) return false;
  const TInterval over = Reciprocal(r2);
  dy = Multiply(x, over);
  dx = Negate(Multiply(y, over));
  return true;
}

constexpr std::array<TIntervalKernel, OperationTable::Count> Kernels = [] {
  std::array<TIntervalKernel, OperationTable::Count> k{};
  const auto at = [&k](TOp op) -> TIntervalKernel& { return k[static_cast<std::size_t>(op)]; };
  at(TOp::Sinh) = {Sinh, nullptr, SinhSlopes};
  at(TOp::Cosh) = {Cosh, nullptr, CoshSlopes};
  at(TOp::Tanh) = {Tanh, nullptr, TanhSlopes};
  at(TOp::ArSinh) = {ArSinh, nullptr, ArSinhSlopes};
  at(TOp::ArCosh) = {ArCosh, nullptr, ArCoshSlopes};
  at(TOp::ArTanh) = {ArTanh, nullptr, ArTanhSlopes};
  at(TOp::Log) = {Log, nullptr, LogSlopes};
  at(TOp::LogBase) = {nullptr, LogBase, LogBaseSlopes};
  at(TOp::Cbrt) = {Cbrt, nullptr, CbrtSlopes};
  at(TOp::Sign) = {Sign, nullptr, StepSlopes};
  at(TOp::Floor) = {Floor, nullptr, StepSlopes};
  at(TOp::Ceil) = {Ceil, nullptr, StepSlopes};
  at(TOp::Mod) = {nullptr, Mod, ModSlopes};
  at(TOp::Min) = {nullptr, Min, MinSlopes};
  at(TOp::Max) = {nullptr, Max, MaxSlopes};
  at(TOp::ArcTan2) = {nullptr, ArcTan2, ArcTan2Slopes};
  return k;
}();

} // namespace

const TIntervalKernel* KernelOf(TOp op) {
  const auto index = static_cast<std::size_t>(op);
  if (index >= Kernels.size()) return nullptr;
  const TIntervalKernel& kernel = Kernels[index];
  return kernel.Unary || kernel.Binary ? &kernel : nullptr;
}

} // namespace Interval
