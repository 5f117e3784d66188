#include "wide_arithmetic.h"

#include <immintrin.h>

#include <cmath>

#include "extended.h"

namespace WideArithmetic {

namespace {

// The x87 result of one lane, and whether StoreDouble would accept it.
bool OnX87(TOperation operation, double a, double b, double& target) {
  const long double exact = operation == TOperation::Add        ? static_cast<long double>(a) + b
                            : operation == TOperation::Subtract ? static_cast<long double>(a) - b
                                                                : static_cast<long double>(a) * b;
  target = static_cast<double>(exact);
  return std::fabs(exact) < DoubleOverflowBound;
}

// Below this size a product's error may fall under the denormals, and the
// spacing of hi computed from its exponent would be no double.
constexpr double SmallestChecked = 0x1p-900;
constexpr double LargestChecked = 0x1p1023;

template <TOperation Operation>
__attribute__((target("avx2,fma"))) bool RunWide(int count, double* target, const double* left, const double* right) {
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m256d zero = _mm256_setzero_pd();
  const __m256d smallest = _mm256_set1_pd(SmallestChecked), largest = _mm256_set1_pd(LargestChecked);
  const __m256i exponentField = _mm256_set1_epi64x(0x7FF0000000000000);
  const __m256i fractionField = _mm256_set1_epi64x(0x000FFFFFFFFFFFFF);
  const __m256i spacingShift = _mm256_set1_epi64x(std::int64_t{52} << 52);
  bool finite = true;
  int p = 0;
  for (; p + 4 <= count; p += 4) {
    const __m256d a = _mm256_loadu_pd(left + p);
    __m256d b = _mm256_loadu_pd(right + p);
    if constexpr (Operation == TOperation::Subtract) b = _mm256_xor_pd(b, sign);
    __m256d hi, lo;
    if constexpr (Operation == TOperation::Multiply) {
      hi = _mm256_mul_pd(a, b);
      lo = _mm256_fmsub_pd(a, b, hi);
    } else {
      hi = _mm256_add_pd(a, b);
      const __m256d bPart = _mm256_sub_pd(hi, a);
      const __m256d aPart = _mm256_sub_pd(hi, bPart);
      lo = _mm256_add_pd(_mm256_sub_pd(a, aPart), _mm256_sub_pd(b, bPart));
    }
    const __m256d size = _mm256_andnot_pd(sign, hi);
    // Inside the checked range, hi's spacing u = 2^(exponent - 52); the
    // extended rounding meets the midpoint only if ||lo| - u/2| <= u 2^-12.
    const __m256i bits = _mm256_castpd_si256(size);
    const __m256d spacing = _mm256_castsi256_pd(_mm256_sub_epi64(_mm256_and_si256(bits, exponentField), spacingShift));
    const __m256d offMidpoint = _mm256_andnot_pd(
        sign, _mm256_sub_pd(_mm256_andnot_pd(sign, lo), _mm256_mul_pd(spacing, _mm256_set1_pd(0.5))));
    const __m256d inexact = _mm256_cmp_pd(lo, zero, _CMP_NEQ_UQ);
    const __m256d nearMidpoint = _mm256_and_pd(
        inexact, _mm256_cmp_pd(offMidpoint, _mm256_mul_pd(spacing, _mm256_set1_pd(0x1p-11)), _CMP_LE_OQ));
    const __m256d powerOfTwo = _mm256_and_pd(
        inexact, _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(bits, fractionField), _mm256_setzero_si256())));
    __m256d outside = _mm256_cmp_pd(size, largest, _CMP_NLT_UQ); // also an infinity or a NaN
    __m256d small = _mm256_cmp_pd(size, smallest, _CMP_LT_OQ);
    if constexpr (Operation == TOperation::Multiply)
      // A zero factor gives the same signed zero on both units.
      small = _mm256_andnot_pd(_mm256_or_pd(_mm256_cmp_pd(a, zero, _CMP_EQ_OQ), _mm256_cmp_pd(b, zero, _CMP_EQ_OQ)), small);
    else
      small = _mm256_and_pd(inexact, small); // an exact sum is the same everywhere
    outside = _mm256_or_pd(_mm256_or_pd(outside, small), _mm256_or_pd(nearMidpoint, powerOfTwo));
    _mm256_storeu_pd(target + p, hi);
    for (int lanes = _mm256_movemask_pd(outside); lanes != 0; lanes &= lanes - 1) {
      const int q = p + __builtin_ctz(static_cast<unsigned>(lanes));
      finite &= OnX87(Operation, left[q], right[q], target[q]);
    }
  }
  for (; p < count; ++p) finite &= OnX87(Operation, left[p], right[p], target[p]);
  return finite;
}

} // namespace

bool Available() {
  static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return available;
}

bool Run(TOperation operation, int count, double* target, const double* left, const double* right) {
  switch (operation) {
  case TOperation::Add: return RunWide<TOperation::Add>(count, target, left, right);
  case TOperation::Subtract: return RunWide<TOperation::Subtract>(count, target, left, right);
  case TOperation::Multiply: return RunWide<TOperation::Multiply>(count, target, left, right);
  }
  return false;
}

} // namespace WideArithmetic
