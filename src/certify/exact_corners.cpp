#include "certify/exact_corners.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "engine/evaluation.h"
#include "engine/extended.h"

namespace {

using Wide = __int128;
using UnsignedWide = unsigned __int128;

// A rational number num/den in lowest terms with den > 0, or no number where
// the arithmetic left the 128-bit range.
struct TFraction {
  Wide Num = 0;
  Wide Den = 1;
  bool Valid = true;
};

constexpr TFraction Invalid = {0, 1, false};

UnsignedWide Gcd(UnsignedWide a, UnsignedWide b) {
  while (b != 0) {
    const UnsignedWide r = a % b;
    a = b;
    b = r;
  }
  return a;
}

TFraction Reduced(Wide num, Wide den) {
  const UnsignedWide g =
      Gcd(num < 0 ? -static_cast<UnsignedWide>(num) : static_cast<UnsignedWide>(num), static_cast<UnsignedWide>(den));
  return g <= 1 ? TFraction{num, den, true} : TFraction{num / static_cast<Wide>(g), den / static_cast<Wide>(g), true};
}

TFraction FromDouble(double value) {
  if (!std::isfinite(value)) return Invalid;
  int exponent = 0;
  const double mantissa = std::frexp(value, &exponent); // value = mantissa * 2^exponent, |mantissa| in [0.5, 1)
  const Wide whole = static_cast<Wide>(std::ldexp(mantissa, 53));
  exponent -= 53;
  if (exponent >= 0) return exponent > 70 ? Invalid : Reduced(whole << exponent, 1);
  return exponent < -120 ? Invalid : Reduced(whole, Wide(1) << -exponent);
}

TFraction Multiply(const TFraction& a, const TFraction& b) {
  Wide num, den;
  if (!a.Valid || !b.Valid || __builtin_mul_overflow(a.Num, b.Num, &num) || __builtin_mul_overflow(a.Den, b.Den, &den))
    return Invalid;
  return Reduced(num, den);
}

TFraction Add(const TFraction& a, const TFraction& b) {
  Wide left, right, num, den;
  if (!a.Valid || !b.Valid || __builtin_mul_overflow(a.Num, b.Den, &left) ||
      __builtin_mul_overflow(b.Num, a.Den, &right) || __builtin_add_overflow(left, right, &num) ||
      __builtin_mul_overflow(a.Den, b.Den, &den))
    return Invalid;
  return Reduced(num, den);
}

TFraction Negate(const TFraction& a) {
  Wide num;
  if (!a.Valid || __builtin_sub_overflow(Wide(0), a.Num, &num)) return Invalid;
  return {num, a.Den, true};
}

TFraction Power(TFraction a, const TFraction& exponent) {
  if (exponent.Den != 1 || exponent.Num < 0 || exponent.Num > 64) return Invalid;
  TFraction result = {1, 1, true};
  for (Wide i = 0; i < exponent.Num; ++i) result = Multiply(result, a);
  return result;
}

// a / b where b is certainly at least the domain threshold in size; nothing
// where b is below it or too close to tell.
TFraction Divide(const TFraction& a, const TFraction& b) {
  if (!a.Valid || !b.Valid || b.Num == 0) return Invalid;
  const long double size = std::fabs(static_cast<long double>(b.Num) / static_cast<long double>(b.Den));
  if (!(size > DomainThreshold * 1.001L)) return Invalid;
  const Wide sign = b.Num < 0 ? -1 : 1;
  Wide num, den;
  if (__builtin_mul_overflow(a.Num, b.Den * sign, &num) || __builtin_mul_overflow(a.Den, b.Num * sign, &den))
    return Invalid;
  return Reduced(num, den);
}

// n! for a whole n from 0 to 33, the largest whose factorial fits.
TFraction Factorial(const TFraction& a) {
  if (!a.Valid || a.Den != 1 || a.Num < 0 || a.Num > 33) return Invalid;
  Wide result = 1;
  for (Wide i = 2; i <= a.Num; ++i) result *= i;
  return {result, 1, true};
}

bool IsRationalOperation(unsigned char tag) {
  return tag == '+' || tag == '-' || tag == '*' || tag == '/' || tag == '^' || tag == Token::Negation ||
         tag == Token::Sqr || tag == Token::Abs || tag == Token::Fa;
}

TFraction Apply(unsigned char tag, const TFraction& a, const TFraction& b) {
  switch (tag) {
  case '+': return Add(a, b);
  case '-': return Add(a, Negate(b));
  case '*': return Multiply(a, b);
  case '/': return Divide(a, b);
  case Token::Fa: return Factorial(a);
  case '^': return Power(a, b);
  case Token::Negation: return Negate(a);
  case Token::Sqr: return Multiply(a, a);
  case Token::Abs: return a.Num < 0 ? Negate(a) : a;
  default: return Invalid;
  }
}

// from + (to - from) * k / n, exactly.
TFraction Edge(double from, double to, int k, int n) {
  const TFraction start = FromDouble(from);
  const TFraction scaled = Multiply(Add(FromDouble(to), Negate(start)), {k, n, true});
  return Add(start, scaled);
}

} // namespace

// Only programs that the evaluator runs to a single value and that use the
// rational operations alone.
TExactCorners::TExactCorners(const TCertifyRequest& request) : Request_(request) {
  using namespace Evaluation;
  int depth = 0;
  for (const TPostfixSlot& slot : request.Program) {
    if (slot.Tag == Token::End) {
      Rational_ = depth == 1;
      return;
    }
    if ((slot.Tag == Token::Number && std::isfinite(slot.Value)) || VariableIndex(slot.Tag) >= 0) {
      Depth_ = std::max(Depth_, ++depth);
      continue;
    }
    const int operands = OperandCount(slot.Tag);
    if (!IsRationalOperation(slot.Tag) || depth < operands) return;
    depth -= operands - 1;
  }
}

bool TExactCorners::IsZeroAt(int k, int j) const {
  using namespace Evaluation;
  if (!Rational_) return false;
  TVariables point = Request_.Params;
  std::array<TFraction, VariableCount> variables;
  for (std::size_t v = 2; v < VariableCount; ++v) variables[v] = FromDouble(point.*VariableFields[v]);
  variables[0] = Edge(Request_.XMin, Request_.XMax, k, Request_.Width);
  variables[1] = Edge(Request_.YMax, Request_.YMin, j, Request_.Height);
  // On the thread's stack: the deciding threads allocate nothing. A program
  // that holds more values at once is not tried (a corner not shown exact
  // is only not proven by it).
  constexpr int MostDepth = 64;
  if (Depth_ > MostDepth) return false;
  TFraction stack[MostDepth];
  int depth = 0;
  for (const TPostfixSlot& slot : Request_.Program) {
    if (slot.Tag == Token::End) break;
    if (slot.Tag == Token::Number) {
      stack[depth++] = FromDouble(slot.Value);
    } else if (const int v = VariableIndex(slot.Tag); v >= 0) {
      stack[depth++] = variables[static_cast<std::size_t>(v)];
    } else {
      depth -= OperandCount(slot.Tag);
      stack[depth] = Apply(slot.Tag, stack[depth], stack[depth + OperandCount(slot.Tag) - 1]);
      ++depth;
    }
    if (!stack[depth - 1].Valid) return false;
  }
  return stack[0].Num == 0;
}
