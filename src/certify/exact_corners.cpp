#include "certify/exact_corners.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "engine/extended.h"
#include "engine/operation_table.h"
#include "engine/program_shape.h"
#include "engine/variables.h"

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

TFraction Apply(TOp op, const TFraction& a, const TFraction& b) {
  switch (op) {
  case TOp::Add: return Add(a, b);
  case TOp::Subtract: return Add(a, Negate(b));
  case TOp::Multiply: return Multiply(a, b);
  case TOp::Divide: return Divide(a, b);
  case TOp::Factorial: return Factorial(a);
  case TOp::Power: return Power(a, b);
  case TOp::Negate: return Negate(a);
  case TOp::Sqr: return Multiply(a, a);
  case TOp::Abs: return a.Num < 0 ? Negate(a) : a;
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
TExactCorners::TExactCorners(const TCertifyRequest& request)
    : TExactCorners(request, std::span<const TPostfixSlot>(request.Program.begin(), request.Program.end())) {}

TExactCorners::TExactCorners(const TCertifyRequest& request, std::span<const TPostfixSlot> program)
    : Params_(request.Params), XMin_(request.XMin), XMax_(request.XMax), YMin_(request.YMin), YMax_(request.YMax),
      Width_(request.Width), Height_(request.Height) {
  const TWalk walk = WalkProgram(
      program,
      [&](std::size_t, std::size_t depth, int) {
        Depth_ = std::max(Depth_, static_cast<int>(depth) + 1);
        return true;
      },
      [](std::size_t, const TOperation& operation, std::size_t) {
        return OperationTable::Has(operation.Op, OpFlag::Rational);
      });
  Rational_ = walk.How == TWalkEnd::End && walk.Depth == 1;
  if (Rational_) Program_.assign(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(walk.Slot + 1));
}

bool TExactCorners::IsZeroAt(int k, int j) const {
  if (!Rational_) return false;
  std::array<TFraction, VariableCount> variables;
  for (std::size_t v = 2; v < variables.size(); ++v) variables[v] = FromDouble(Params_.*VariableTable[v].Field);
  variables[0] = Edge(XMin_, XMax_, k, Width_);
  variables[1] = Edge(YMax_, YMin_, j, Height_);
  // On the thread's stack: the deciding threads allocate nothing. A program
  // that holds more values at once is not tried (a corner not shown exact
  // is only not proven by it).
  constexpr int MostDepth = 64;
  if (Depth_ > MostDepth) return false;
  std::array<TFraction, MostDepth> stack;
  const TWalk walk = WalkProgram(
      Program_,
      [&](std::size_t slot, std::size_t depth, int variable) {
        stack[depth] = variable < 0 ? FromDouble(Program_[slot].Value) : variables[static_cast<std::size_t>(variable)];
        return stack[depth].Valid;
      },
      [&](std::size_t, const TOperation& operation, std::size_t depth) {
        const std::size_t right = operation.Arity == 2 ? depth + 1 : depth;
        stack[depth] = Apply(operation.Op, stack[depth], stack[right]);
        return stack[depth].Valid;
      });
  return walk.How == TWalkEnd::End && stack[0].Num == 0;
}
