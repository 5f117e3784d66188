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

#include "extended.h"
#include "messages.h"
#include "postfix.h"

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

// The rest of a long power, r * x^count, where taking it product by product
// cannot change what becomes of it: each rounded product moves the result by
// at most 2^-53 of itself, so after at most 2^31 of them it lies within 2^-21
// of the true value. A true value well inside the double range is returned
// (it may differ from the product taken one by one in its last bits); one far
// beyond it raises the overflow that the products would reach; one far below
// it means the products have long come down to where x stops moving them.
// Just outside the range there is no answer and the products must be taken
// one by one.
inline bool FinishPower(double r, double x, std::uint32_t count, double& result) {
  const Extended rest = Extended(r) * PowerBySquaring(x, count);
  const Extended size = std::fabs(rest);
  if (size > 0x1.00001p1024L) RaiseOverflow();
  if (size >= 0x1p-1021L && size <= 0x1p1023L) {
    result = StoreDouble(rest);
    return true;
  }
  // Below 2^-1150 the products, which lag the true value by at most half a
  // unit each once denormal, have had steps enough to reach their stall.
  if (size < 0x1p-1150L && StalledDenormal(x, result)) {
    if (std::signbit(rest)) result = -result;
    return true;
  }
  return false;
}

// r = 1, then |n| products rounded to double, then the reciprocal for n < 0.
// The first product 1 * x is x itself and is skipped. Once a product keeps the
// magnitude of the one before (x = ±1, 0, or a product stuck at 0 or at a
// denormal), every later one keeps it too and only the sign goes on flipping
// with a negative x, so the rest of the count is settled by its parity. A base
// close to ±1 does neither for billions of products: after ExactPowerProducts
// of them FinishPower ends the count where it can, so that a huge exponent
// does not stall a scan.
inline double IntPower(double x, std::int32_t n) {
  if (n == 0) return 1.0;
  const std::uint32_t count = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  double r = x;
  for (std::uint32_t i = 1; i < count; ++i) {
    if (i == ExactPowerProducts && FinishPower(r, x, count - i, r)) [[unlikely]]
      break;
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
// once (exact up to 12!, where it equals Factorial).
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

} // namespace Operations
