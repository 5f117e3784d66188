#pragma once
// The engine's meaning of every operation at one point of the reals, at 256
// bits with MPFR: what the kernels and enclosures are held against.
#include <mpfr.h>

#include <cmath>

#include "engine/extended.h"
#include "engine/operation_table.h"
#include "engine/postfix.h"

namespace Reference256 {

using Extended = long double;
inline constexpr Extended Threshold = DomainThreshold;

// A real number held at 256 bits.
class TReal {
public:
  TReal() { mpfr_init2(Value, 256); }
  ~TReal() { mpfr_clear(Value); }
  TReal(const TReal&) = delete;
  TReal& operator=(const TReal&) = delete;
  mpfr_t Value;
};

// The rows after FA, by tag: a and b are the left and right operand, x and y
// the same at 256 bits.
inline bool ReferenceOfFunction(unsigned char tag, Extended a, Extended b, mpfr_ptr x, mpfr_ptr y, mpfr_ptr r) {
  switch (tag) {
  case Token::Sinh: mpfr_sinh(r, x, MPFR_RNDN); return true;
  case Token::Cosh: mpfr_cosh(r, x, MPFR_RNDN); return true;
  case Token::Tanh: mpfr_tanh(r, x, MPFR_RNDN); return true;
  case Token::ArSinh: mpfr_asinh(r, x, MPFR_RNDN); return true;
  case Token::ArCosh:
    if (!(a >= 1)) return false;
    mpfr_acosh(r, x, MPFR_RNDN);
    return true;
  case Token::ArTanh:
    if (!(std::fabs(a) < 1)) return false;
    mpfr_atanh(r, x, MPFR_RNDN);
    return true;
  case Token::Log:
    if (!(a > Threshold)) return false;
    mpfr_log10(r, x, MPFR_RNDN);
    return true;
  case Token::LogBase: {
    // log(a, b): the base a, the argument b.
    if (!(b > Threshold) || !(a > 0) || a == 1) return false;
    mpfr_t lnBase;
    mpfr_init2(lnBase, 256);
    mpfr_log(lnBase, x, MPFR_RNDN);
    mpfr_log(r, y, MPFR_RNDN);
    mpfr_div(r, r, lnBase, MPFR_RNDN);
    mpfr_clear(lnBase);
    return true;
  }
  case Token::Cbrt: mpfr_cbrt(r, x, MPFR_RNDN); return true;
  case Token::Sign: mpfr_set_si(r, a > 0 ? 1 : a < 0 ? -1 : 0, MPFR_RNDN); return true;
  case Token::Floor: mpfr_floor(r, x); return true;
  case Token::Ceil: mpfr_ceil(r, x); return true;
  case Token::Mod: {
    // The remainder of the truncated quotient is exact; b added to it where
    // the signs differ, with bits enough for any two extended numbers.
    if (b == 0) return false;
    mpfr_t rest;
    mpfr_init2(rest, 33000);
    mpfr_fmod(rest, x, y, MPFR_RNDN);
    if (mpfr_sgn(rest) != 0 && (mpfr_sgn(rest) < 0) != (b < 0)) mpfr_add(rest, rest, y, MPFR_RNDN);
    mpfr_set(r, rest, MPFR_RNDN);
    mpfr_clear(rest);
    return true;
  }
  case Token::Min: mpfr_min(r, x, y, MPFR_RNDN); return true;
  case Token::Max: mpfr_max(r, x, y, MPFR_RNDN); return true;
  case Token::ArcTan2:
    // atan2(a, b): a of -0 is 0.
    if (a == 0 && b == 0) return false;
    if (a == 0) mpfr_set_zero(x, 1);
    mpfr_atan2(r, x, y, MPFR_RNDN);
    return true;
  default: return false;
  }
}

// The engine's meaning of an operation at one point of the reals, at 256
// bits; false where the point is outside its domain.
inline bool Reference(unsigned char tag, Extended a, Extended b, TReal& result) {
  TReal x, y;
  mpfr_set_ld(x.Value, a, MPFR_RNDN); // exact
  mpfr_set_ld(y.Value, b, MPFR_RNDN);
  mpfr_ptr r = result.Value;
  switch (tag) {
  case '+': mpfr_add(r, x.Value, y.Value, MPFR_RNDN); return true;
  case '-': mpfr_sub(r, x.Value, y.Value, MPFR_RNDN); return true;
  case '*': mpfr_mul(r, x.Value, y.Value, MPFR_RNDN); return true;
  case '/':
    if (std::fabs(b) < Threshold) return false;
    mpfr_div(r, x.Value, y.Value, MPFR_RNDN);
    return true;
  case '^': {
    if (std::fabs(a) < Threshold && b < 0) return false;
    const Extended n = std::nearbyint(b);
    if (!(n >= -2147483648.0L && n <= 2147483647.0L)) return false;
    if (n == b) {
      mpfr_pow_si(r, x.Value, static_cast<long>(n), MPFR_RNDN);
      return true;
    }
    if (!(a > Threshold)) return false;
    mpfr_pow(r, x.Value, y.Value, MPFR_RNDN);
    return true;
  }
  case Token::Negation: mpfr_neg(r, x.Value, MPFR_RNDN); return true;
  case Token::Sin: mpfr_sin(r, x.Value, MPFR_RNDN); return true;
  case Token::Cos: mpfr_cos(r, x.Value, MPFR_RNDN); return true;
  case Token::Exp: mpfr_exp(r, x.Value, MPFR_RNDN); return true;
  case Token::Ln:
    if (!(a > Threshold)) return false;
    mpfr_log(r, x.Value, MPFR_RNDN);
    return true;
  case Token::ArcTan: mpfr_atan(r, x.Value, MPFR_RNDN); return true;
  case Token::Tan:
    mpfr_cos(r, x.Value, MPFR_RNDN);
    if (mpfr_cmpabs_ui(r, 0) > 0 && mpfr_get_ld(r, MPFR_RNDZ) <= Threshold && mpfr_get_ld(r, MPFR_RNDZ) >= -Threshold)
      return false;
    mpfr_tan(r, x.Value, MPFR_RNDN);
    return true;
  case Token::Sqr: mpfr_sqr(r, x.Value, MPFR_RNDN); return true;
  case Token::Sqrt:
    if (a < 0) return false;
    mpfr_sqrt(r, x.Value, MPFR_RNDN);
    return true;
  case Token::Abs: mpfr_abs(r, x.Value, MPFR_RNDN); return true;
  case Token::ArcSin:
    if (std::fabs(a) > 1) return false;
    mpfr_asin(r, x.Value, MPFR_RNDN);
    return true;
  case Token::ArcCos:
    if (std::fabs(a) > 1) return false;
    mpfr_acos(r, x.Value, MPFR_RNDN);
    return true;
  case Token::Fa:
    if (a < 0 || a > 170 || a != std::floor(a)) return false;
    mpfr_fac_ui(r, static_cast<unsigned long>(a), MPFR_RNDN);
    return true;
  default: return ReferenceOfFunction(tag, a, b, x.Value, y.Value, r);
  }
}

} // namespace Reference256
