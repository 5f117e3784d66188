#pragma once
// The meaning of every operator and function of the equation language, shared
// by the plain interpreter and the prepared form so both compute the same bits.
// Each operation takes doubles, works in extended precision and rounds its
// result once to double. A kernel that can fail a domain test returns false
// and leaves the result alone; overflow, division by zero and invalid
// operations raise TArithFault. Inline so the evaluation loops make no calls
// but into the mathematics library and the out-of-line raise helpers; the
// operands are taken by reference so that the x87 loads them straight from
// the evaluator's stack instead of through an SSE register and a spill.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/extended.h"
#include "engine/messages.h"
#include "engine/operation_table.h"

namespace Operations {

using Extended = long double;

// The results ARCSIN and ARCCOS give for the arguments -1 and 1.
inline constexpr double HalfPi = std::numbers::pi / 2;
inline constexpr double Pi = std::numbers::pi;
inline constexpr Extended HalfPiExtended = std::numbers::pi_v<long double> / 2;

// The largest argument whose factorial is a finite double.
inline constexpr std::int32_t LargestFactorialArgument = 170;

// The four operators before their rounding, and the divisor's domain test,
// for code that rounds and tests many results itself (EvaluateMany).
inline Extended Sum(const double& a, const double& b) { return Extended(a) + b; }
inline Extended Difference(const double& a, const double& b) { return Extended(a) - b; }
inline Extended Product(const double& a, const double& b) { return Extended(a) * b; }
inline Extended Quotient(const double& a, const double& b) { return Extended(a) / b; }
inline bool IsDivisor(const double& b) { return !(std::fabs(Extended(b)) < DomainThreshold); }

inline double Add(const double& a, const double& b) { return StoreDouble(Sum(a, b)); }
inline double Subtract(const double& a, const double& b) { return StoreDouble(Difference(a, b)); }
inline double Multiply(const double& a, const double& b) { return StoreDouble(Product(a, b)); }

inline bool Divide(const double& a, const double& b, double& result) {
  if (!IsDivisor(b)) return false;
  result = StoreDouble(Quotient(a, b));
  return true;
}

// The products IntPower forms one by one before it may finish by squaring.
inline constexpr std::uint32_t ExactPowerProducts = 1024;

// x^count in extended precision by repeated squaring; an infinity or 0 where
// the extended range ends.
inline Extended PowerBySquaring(double x, std::uint32_t count) {
  Extended result = 1.0L, base = x;
  for (; count != 0; count >>= 1) {
    if (count & 1u) result *= base;
    base *= base;
  }
  return result;
}

// The denormal at which products by x (0 < |x| < 1) stop changing it, or 0 if
// they reach 0. Near there each product lowers a denormal by one unit at the
// most, so a descent from far above passes every unit down to the first one
// that x no longer moves; that first one is found by trying the products
// themselves around k = 0.5 / (1 - |x|). Nothing if the trial does not settle.
inline bool StalledDenormal(double x, double& result) {
  const Extended shortfall = 1.0L - std::fabs(Extended(x));
  const auto stays = [x](Extended k) {
    const double v = static_cast<double>(std::ldexp(k, -1074));
    return StoreDouble(Extended(v) * std::fabs(x)) == v;
  };
  Extended k = std::floor(std::min(0.5L / shortfall, 0x1p51L)) + 3.0L;
  for (int tries = 0; stays(k + 1.0L); ++tries)
    if (tries == 64) return false;
  for (int tries = 0; k > 0.0L && !stays(k); --k, ++tries)
    if (tries == 64) return false;
  result = static_cast<double>(std::ldexp(k, -1074));
  return true;
}

// The rest of a long power, r * x^count, after the first ExactPowerProducts
// products, formed by squaring instead of product by product. The squared
// value S (extended precision; each squaring doubles the relative error of the
// one before, so S is within count * 2^-63 of itself of the exact power) is
// what the power is in exact arithmetic; the products one by one would drift
// from it by up to count * 2^-53 of itself, while they stay normal. The rule:
// - S beyond the double range (it would round to an infinity): overflow.
// - Otherwise S rounded to double, but below the normal doubles never less in
//   size than the denormal at which products by x stall (StalledDenormal),
//   since a descent product by product stops there.
// Where S lies further than that drift from the double range's ends, this is
// the fault or value the products would reach (the value may differ in its
// last bits). In the narrow bands at the ends (within the drift of the
// overflow bound, and among the denormals above the stall, where each
// product's rounding error is no longer relative) the products could end
// either way, and the squared value decides alone.
inline double FinishPower(double r, double x, std::uint32_t count) {
  const Extended rest = Extended(r) * PowerBySquaring(x, count);
  const double result = StoreDouble(rest);
  double stalled = 0.0;
  if (std::fabs(result) < 0x1p-1022 && std::fabs(x) < 1.0 && StalledDenormal(x, stalled) && stalled > std::fabs(result))
    return std::signbit(rest) ? -stalled : stalled;
  return result;
}

// r = 1, then |n| products rounded to double, then the reciprocal for n < 0.
// The first product 1 * x is x itself and is skipped. Once a product keeps the
// magnitude of the one before (x = ±1, 0, or a product stuck at 0 or at a
// denormal), every later one keeps it too and only the sign goes on flipping
// with a negative x, so the rest of the count is settled by its parity. A base
// close to ±1 does neither for billions of products: after ExactPowerProducts
// of them FinishPower settles the rest, so no power takes more than about
// 1,250 products (the squaring and the stall's trial included).
inline double IntPower(double x, std::int32_t n) {
  if (n == 0) return 1.0;
  const std::uint32_t count = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  double r = x;
  for (std::uint32_t i = 1; i < count; ++i) {
    if (i == ExactPowerProducts) [[unlikely]] {
      r = FinishPower(r, x, count - i);
      break;
    }
    const double next = StoreDouble(Extended(r) * x);
    if (std::fabs(next) == std::fabs(r)) [[unlikely]] {
      const std::uint32_t remaining = count - 1 - i;
      r = std::signbit(x) && remaining % 2 == 1 ? -next : next;
      break;
    }
    r = next;
  }
  if (n > 0) return r;
  if (r == 0.0) RaiseDivisionByZero();
  return StoreDouble(1.0L / r);
}

// A power whose exponent is known to be the whole number n: step 1 of the
// power rules, then IntPower.
inline bool WholePower(const double& a, std::int32_t n, double& result) {
  if (n < 0 && std::fabs(Extended(a)) < DomainThreshold) return false;
  result = IntPower(a, n);
  return true;
}

// The power rules in their order: a tiny base with a negative exponent fails;
// a whole exponent (rounded to 32 bits, which may raise) goes to IntPower; a
// base above the threshold uses e^(b ln a); anything else fails.
inline bool Power(const double& a, const double& b, double& result) {
  if (std::fabs(Extended(a)) < DomainThreshold && b < 0.0) return false;
  const std::int32_t n = RoundToInt32(b);
  if (static_cast<double>(n) == b) {
    result = IntPower(a, n);
    return true;
  }
  if (Extended(a) <= DomainThreshold) return false;
  result = StoreDouble(std::exp(Extended(b) * std::log(Extended(a))));
  return true;
}

inline double Negate(const double& x) { return -x; }
inline double Sin(const double& x) { return StoreDouble(std::sin(Extended(x))); }
inline double Cos(const double& x) { return StoreDouble(std::cos(Extended(x))); }
inline double Exp(const double& x) { return StoreDouble(std::exp(Extended(x))); }
inline double ArcTan(const double& x) { return StoreDouble(std::atan(Extended(x))); }
inline double Sqr(const double& x) { return StoreDouble(Product(x, x)); }
inline double Abs(const double& x) { return std::fabs(x); }

inline bool Ln(const double& x, double& result) {
  if (Extended(x) <= DomainThreshold) return false;
  result = StoreDouble(std::log(Extended(x)));
  return true;
}

// The cosine is tested before the sine is divided by it.
inline bool Tan(const double& x, double& result) {
  const Extended cosine = std::cos(Extended(x));
  if (std::fabs(cosine) <= DomainThreshold) return false;
  result = StoreDouble(std::sin(Extended(x)) / cosine);
  return true;
}

inline bool Sqrt(const double& x, double& result) {
  if (x < 0.0) return false;
  result = StoreDouble(std::sqrt(Extended(x)));
  return true;
}

// arctan(x / sqrt(1 - x^2)) for |x| < 1, in extended precision.
inline Extended ArcSinInside(const double& x) {
  const Extended e = x;
  return std::atan(e / std::sqrt(1.0L - e * e));
}

inline bool ArcSin(const double& x, double& result) {
  if (std::fabs(x) < 1.0) {
    result = StoreDouble(ArcSinInside(x));
    return true;
  }
  if (x == 1.0 || x == -1.0) {
    result = x == 1.0 ? HalfPi : -HalfPi;
    return true;
  }
  return false;
}

inline bool ArcCos(const double& x, double& result) {
  if (std::fabs(x) < 1.0) {
    result = StoreDouble(HalfPiExtended - ArcSinInside(x));
    return true;
  }
  if (x == 1.0 || x == -1.0) {
    result = x == 1.0 ? 0.0 : Pi;
    return true;
  }
  return false;
}

// n! for a whole n from 0 to 170: the product in extended precision, rounded
// once (exact up to 22!).
inline double FactorialAsDouble(std::int32_t n) {
  Extended product = 1.0L;
  for (std::int32_t k = 2; k <= n; ++k) product *= k;
  return StoreDouble(product);
}

// A negative argument fails before it is rounded; a non-negative one is
// rounded to 32 bits (which may raise) and must equal its rounding.
inline bool Factorial(const double& x, double& result) {
  if (x < 0.0) return false;
  const std::int32_t n = RoundToInt32(x);
  if (static_cast<double>(n) != x) return false;
  if (n > LargestFactorialArgument) RaiseOverflow();
  result = FactorialAsDouble(n);
  return true;
}

inline double Sinh(const double& x) { return StoreDouble(std::sinh(Extended(x))); }
inline double Cosh(const double& x) { return StoreDouble(std::cosh(Extended(x))); }
inline double Tanh(const double& x) { return StoreDouble(std::tanh(Extended(x))); }
inline double ArSinh(const double& x) { return StoreDouble(std::asinh(Extended(x))); }

inline bool ArCosh(const double& x, double& result) {
  if (!(x >= 1.0)) return false;
  result = StoreDouble(std::acosh(Extended(x)));
  return true;
}

inline bool ArTanh(const double& x, double& result) {
  if (!(std::fabs(x) < 1.0)) return false;
  result = StoreDouble(std::atanh(Extended(x)));
  return true;
}

// b^n == a exactly for a whole n of at most 64 in size, b > 0: the products
// are checked one by one for exactness with a fused multiply-add, so that a
// power that only rounds to a is not taken for it.
inline bool IsWholePowerOf(Extended b, Extended n, Extended a) {
  if (!(std::fabs(n) <= 64.0L) || n != std::nearbyint(n)) return false;
  // A fused remainder is exact only away from the ends of the range.
  if (!(a > 0x1p-16000L && a < 0x1p16000L && b > 0x1p-250L && b < 0x1p250L)) return false;
  const Extended target = n < 0 ? 1.0L / a : a;
  if (n < 0 && std::fma(target, a, -1.0L) != 0.0L) return false;
  Extended power = 1.0L;
  for (Extended k = 0; k < std::fabs(n); ++k) {
    const Extended next = power * b;
    if (std::fma(power, b, -next) != 0.0L) return false;
    power = next;
  }
  return power == target;
}

// A logarithm's quotient, or the whole number next to it where a is that
// whole power of b (log(10, 1000) is 3, not a neighbour of it).
inline Extended WholeIfExact(Extended b, Extended a, Extended quotient) {
  const Extended whole = std::nearbyint(quotient);
  if (std::fabs(quotient - whole) < 0x1p-50L && IsWholePowerOf(b, whole, a)) return whole;
  return quotient;
}

inline Extended LogarithmOf(Extended b, Extended a) { return WholeIfExact(b, a, std::log(a) / std::log(b)); }
inline Extended DecimalLogarithmOf(Extended a) { return WholeIfExact(10.0L, a, std::log10(a)); }

// Base 10, as ln tests its argument.
inline bool Log(const double& x, double& result) {
  if (Extended(x) <= DomainThreshold) return false;
  result = StoreDouble(DecimalLogarithmOf(x));
  return true;
}

// log(b, a): the argument a as ln tests it, then a base above 0 and not 1.
inline bool LogBase(const double& b, const double& a, double& result) {
  if (Extended(a) <= DomainThreshold || !(b > 0.0) || b == 1.0) return false;
  result = StoreDouble(LogarithmOf(b, a));
  return true;
}

// The real cube root, with the root itself where x is an exact cube: such a
// root of a double has at most 18 significant bits, so the library's result
// rounded to 24 of them is that root, which its cube then confirms exactly.
inline Extended CubeRoot(Extended x) {
  const Extended root = std::cbrt(x);
  int exponent = 0;
  std::frexp(root, &exponent);
  const Extended near = std::ldexp(std::nearbyint(std::ldexp(root, 24 - exponent)), exponent - 24);
  const Extended square = near * near; // at most 48 bits: exact
  const bool ranged = std::fabs(x) > 0x1p-16000L && std::fabs(x) < 0x1p16000L;
  return ranged && std::fma(square, near, -x) == 0.0L ? near : root;
}

inline double Cbrt(const double& x) { return StoreDouble(CubeRoot(x)); }

inline double Sign(const double& x) { return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0; }
inline double Floor(const double& x) { return std::floor(x); }
inline double Ceil(const double& x) { return std::ceil(x); }
inline double Min(const double& a, const double& b) { return b < a ? b : a; }
inline double Max(const double& a, const double& b) { return a < b ? b : a; }

// a - b floor(a/b), with the sign of b, rounded once: the remainder of the
// truncated quotient is exact, and where its sign differs from b's, b is
// added once in double. A zero remainder takes b's sign. Never raises.
inline bool Mod(const double& a, const double& b, double& result) {
  if (b == 0.0) return false;
  const double rest = std::fmod(a, b);
  if (rest == 0.0)
    result = std::copysign(0.0, b);
  else
    result = (rest < 0.0) != (b < 0.0) ? rest + b : rest;
  return true;
}

// atan2(y, x) in (-pi, pi]: a y of -0 is 0, so the negative x axis gives pi.
inline bool ArcTan2(const double& y, const double& x, double& result) {
  if (y == 0.0 && x == 0.0) return false;
  result = StoreDouble(std::atan2(Extended(y) + 0.0L, Extended(x)));
  return true;
}

// The point kernel of an operation of the table on its operands into result:
// a and b are the left and right operand of an operator, a alone the operand
// of a one-operand code, count the exponent of a WholePower. False when the
// domain test fails (result untouched); TArithFault as the kernel raises it.
inline bool Apply(TOp op, const double& a, const double& b, std::int32_t count, double& result) {
  switch (op) {
  case TOp::Add: result = Add(a, b); return true;
  case TOp::Subtract: result = Subtract(a, b); return true;
  case TOp::Multiply: result = Multiply(a, b); return true;
  case TOp::Divide: return Divide(a, b, result);
  case TOp::Power: return Power(a, b, result);
  case TOp::WholePower: return WholePower(a, count, result);
  case TOp::Negate: result = Negate(a); return true;
  case TOp::Sin: result = Sin(a); return true;
  case TOp::Cos: result = Cos(a); return true;
  case TOp::Exp: result = Exp(a); return true;
  case TOp::Ln: return Ln(a, result);
  case TOp::ArcTan: result = ArcTan(a); return true;
  case TOp::Tan: return Tan(a, result);
  case TOp::Sqr: result = Sqr(a); return true;
  case TOp::Sqrt: return Sqrt(a, result);
  case TOp::Abs: result = Abs(a); return true;
  case TOp::ArcSin: return ArcSin(a, result);
  case TOp::ArcCos: return ArcCos(a, result);
  case TOp::Factorial: return Factorial(a, result);
  case TOp::Sinh: result = Sinh(a); return true;
  case TOp::Cosh: result = Cosh(a); return true;
  case TOp::Tanh: result = Tanh(a); return true;
  case TOp::ArSinh: result = ArSinh(a); return true;
  case TOp::ArCosh: return ArCosh(a, result);
  case TOp::ArTanh: return ArTanh(a, result);
  case TOp::Log: return Log(a, result);
  case TOp::LogBase: return LogBase(a, b, result);
  case TOp::Cbrt: result = Cbrt(a); return true;
  case TOp::Sign: result = Sign(a); return true;
  case TOp::Floor: result = Floor(a); return true;
  case TOp::Ceil: result = Ceil(a); return true;
  case TOp::Mod: return Mod(a, b, result);
  case TOp::Min: result = Min(a, b); return true;
  case TOp::Max: result = Max(a, b); return true;
  case TOp::ArcTan2: return ArcTan2(a, b, result);
  // Never reached: the walks of the point forms refuse the logic rows.
  case TOp::IsLess:
  case TOp::IsLessEqual:
  case TOp::IsGreater:
  case TOp::IsGreaterEqual:
  case TOp::IsEqual:
  case TOp::And:
  case TOp::Or:
  case TOp::Not:
  case TOp::If: return false;
  }
  return false;
}

// The kernel at every point of a block, for a block operation of the table
// (one that never raises): the operation chosen once, not at each point.
// False when some point fails its domain test (its target untouched).
template <class TKernel>
inline bool EachPoint(int count, double* target, const double* left, const double* right, TKernel kernel) {
  bool passed = true;
  for (int p = 0; p < count; ++p) passed &= kernel(left[p], right[p], target[p]);
  return passed;
}

inline bool ApplyEach(TOp op, int count, double* target, const double* left, const double* right) {
  const auto each = [&](auto kernel) { return EachPoint(count, target, left, right, kernel); };
  switch (op) {
  case TOp::Sign: return each([](const double& a, const double&, double& r) { return r = Sign(a), true; });
  case TOp::Floor: return each([](const double& a, const double&, double& r) { return r = Floor(a), true; });
  case TOp::Ceil: return each([](const double& a, const double&, double& r) { return r = Ceil(a), true; });
  case TOp::Min: return each([](const double& a, const double& b, double& r) { return r = Min(a, b), true; });
  case TOp::Max: return each([](const double& a, const double& b, double& r) { return r = Max(a, b), true; });
  case TOp::Mod: return each([](const double& a, const double& b, double& r) { return Mod(a, b, r); });
  default: return each([op](const double& a, const double& b, double& r) { return Apply(op, a, b, 0, r); });
  }
}

} // namespace Operations
