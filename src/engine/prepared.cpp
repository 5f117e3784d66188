#include "engine/prepared.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/evaluation.h"
#include "engine/prepared_step.h"

namespace {

// True when x is a whole number that the power rules round to itself without
// a fault, so the rounding can be done once here.
bool IsWholeInt32(double x, std::int32_t& n) {
  if (!(x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max())) return false;
  n = static_cast<std::int32_t>(x);
  return static_cast<double>(n) == x;
}

} // namespace

// Runs the program's stack discipline without values: the stack holds the
// register of each value, so a variable or a constant is read where it is
// used, and every operation writes a register of its own.
TPreparedPostfix::TPreparedPostfix(const TPostfixProgram& program) {
  using namespace Evaluation;
  std::array<std::uint16_t, PostfixSlots> stack; // only the first depth are read
  std::size_t depth = 0;
  for (const TPostfixSlot& slot : program) {
    const unsigned char tag = slot.Tag;
    if (tag == Token::End) {
      if (depth > 0) Finish(depth, stack[depth - 1]); // else Ending_ stays IllFormed
      return;
    }
    if (tag == Token::Number && std::isfinite(slot.Value)) {
      stack[depth++] = AddConstant(slot.Value);
      continue;
    }
    if (const int variable = VariableIndex(tag); variable >= 0) {
      stack[depth++] = UseVariable(variable);
      continue;
    }
    const auto operands = static_cast<std::size_t>(OperandCount(tag)); // 0 to 2
    if (operands == 0 || depth < operands) return;                     // the steps so far run, then "Chybný výraz"
    depth -= operands;
    const std::uint16_t left = stack[depth];
    stack[depth] = AddOperation(tag, left, operands == 2 ? stack[depth + 1] : left);
    ++depth;
  }
}

void TPreparedPostfix::Finish(std::size_t depth, std::uint16_t top) {
  Ending_ = depth == 1 ? TEnding::Value : TEnding::Surplus;
  Result_ = top;
  RunsInBlocks_ = Ending_ == TEnding::Value && TemporaryBase + StepCount_ + ConstantCount_ <= BlockRows;
  for (std::size_t i = 0; i < StepCount_; ++i) RunsInBlocks_ = RunsInBlocks_ && IsBlockOperation(Steps_[i].Opcode);
}

std::uint16_t TPreparedPostfix::UseVariable(int variable) {
  const auto used = UsedVariables_.begin() + UsedVariableCount_;
  if (std::find(UsedVariables_.begin(), used, variable) == used)
    UsedVariables_[UsedVariableCount_++] = static_cast<std::uint8_t>(variable);
  return static_cast<std::uint16_t>(VariableBase + variable);
}

// Equal constants share a register, so that equal operations on them are
// found equal below. Equal means the same bits: 0 and -0 stay apart.
std::uint16_t TPreparedPostfix::AddConstant(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::size_t k = 0;
  while (k < ConstantCount_ && std::bit_cast<std::uint64_t>(Constants_[k]) != bits) ++k;
  if (k == ConstantCount_) {
    if (Constants_.size() == ConstantCount_) Constants_.emplace_back();
    Constants_[ConstantCount_++] = value;
  }
  return static_cast<std::uint16_t>(ConstantBase + k);
}

// An operation already prepared on the same operands gives the same bits, and
// any failure it could meet would have ended the evaluation at its first
// occurrence: its register is used again instead of computing it twice.
//
// A step on constants alone is computed here once and becomes a constant,
// unless it fails: then it stays a step, so that its message or fault comes
// at evaluation, after whatever the caller did before it.
std::uint16_t TPreparedPostfix::AddStep(TStep step) {
  if (step.Left >= ConstantBase && step.Right >= ConstantBase && ConstantCount_ < PostfixSlots) {
    double value = 0.0;
    bool passed = false;
    try {
      passed = Apply(step, Constants_[step.Left - ConstantBase], Constants_[step.Right - ConstantBase], value);
    } catch (const TArithFault&) { passed = false; }
    if (passed) return AddConstant(value);
  }
  for (std::size_t i = 0; i < StepCount_; ++i) {
    const TStep& earlier = Steps_[i];
    if (earlier.Opcode == step.Opcode && earlier.Left == step.Left && earlier.Right == step.Right &&
        earlier.Count == step.Count)
      return earlier.Target;
  }
  step.Target = static_cast<std::uint16_t>(TemporaryBase + StepCount_);
  Steps_.push_back(step);
  ++StepCount_;
  return step.Target;
}

TPreparedPostfix::TOpcode TPreparedPostfix::OpcodeOf(unsigned char tag) {
  switch (tag) {
  case '+': return TOpcode::Add;
  case '-': return TOpcode::Subtract;
  case '*': return TOpcode::Multiply;
  case '/': return TOpcode::Divide;
  case '^': return TOpcode::Power;
  case Token::Negation: return TOpcode::Negate;
  case Token::Sin: return TOpcode::Sin;
  case Token::Cos: return TOpcode::Cos;
  case Token::Exp: return TOpcode::Exp;
  case Token::Ln: return TOpcode::Ln;
  case Token::ArcTan: return TOpcode::ArcTan;
  case Token::Tan: return TOpcode::Tan;
  case Token::Sqr: return TOpcode::Multiply; // x * x, rounded once
  case Token::Sqrt: return TOpcode::Sqrt;
  case Token::Abs: return TOpcode::Abs;
  case Token::ArcSin: return TOpcode::ArcSin;
  case Token::ArcCos: return TOpcode::ArcCos;
  default: return TOpcode::Factorial;
  }
}

std::uint16_t TPreparedPostfix::AddOperation(unsigned char tag, std::uint16_t left, std::uint16_t right) {
  std::int32_t n = 0;
  if (tag == '^' && left >= ConstantBase && right >= ConstantBase)
    return AddStep(TStep{TOpcode::Power, tag, 0, left, right, 0});
  const bool wholeExponent = tag == '^' && right >= ConstantBase && IsWholeInt32(Constants_[right - ConstantBase], n);
  if (!wholeExponent) return AddStep(TStep{OpcodeOf(tag), tag, 0, left, right, 0});
  if (n >= 0 && n <= UnrolledPowerLimit && StepCount_ + static_cast<std::size_t>(n) <= PostfixSlots)
    return AddPowerProducts(left, n);
  return AddStep(TStep{TOpcode::WholePower, tag, 0, left, left, n});
}

// IntPower(x, n) for 0 <= n: r = x, then r * x rounded, n - 1 times. Each
// product is an ordinary multiplication step, so a square shared by x^2 and
// x^3 is computed once. x^0 is the constant 1, x^1 is x.
std::uint16_t TPreparedPostfix::AddPowerProducts(std::uint16_t x, std::int32_t n) {
  if (n == 0) return AddConstant(1.0);
  std::uint16_t r = x;
  for (std::int32_t k = 1; k < n; ++k) r = AddStep(TStep{TOpcode::Multiply, '^', 0, r, x, 0});
  return r;
}

double TPreparedPostfix::Evaluate(const TVariables& vars, std::string& ErrorText) const {
  return Run<false>(vars, ErrorText, nullptr);
}

bool TPreparedPostfix::IsCostly(TOpcode opcode) {
  switch (opcode) {
  case TOpcode::Sin:
  case TOpcode::Cos:
  case TOpcode::Exp:
  case TOpcode::Ln:
  case TOpcode::ArcTan:
  case TOpcode::Tan:
  case TOpcode::Sqrt:
  case TOpcode::ArcSin:
  case TOpcode::ArcCos: return true;
  default: return false;
  }
}

template <bool Remember>
double TPreparedPostfix::Run(const TVariables& vars, std::string& ErrorText, TMemo* memo) const {
  using namespace Operations;
  if (!Evaluation::ClearUnlessCompileMessage(ErrorText)) return Evaluation::NoValue;
  double r[RegisterCount];
  // Only the variables the program reads, one at a time: a wide copy of the
  // record would wait for the caller's store of VarX to reach the cache.
  for (std::size_t i = 0; i < UsedVariableCount_; ++i) {
    const int variable = UsedVariables_[i];
    r[VariableBase + variable] = vars.*Evaluation::VariableFields[variable];
  }
  // A few constants as one fixed block, without a call to memcpy.
  if (ConstantCount_ <= SmallConstantPool)
    std::copy_n(Constants_.data(), SmallConstantPool, r + ConstantBase);
  else
    std::copy_n(Constants_.data(), ConstantCount_, r + ConstantBase);
  const TStep* const end = Steps_.data() + StepCount_;
  for (const TStep* step = Steps_.data(); step != end; ++step) {
    double& target = r[step->Target];
    const double& left = r[step->Left];
    const double& right = r[step->Right];
    [[maybe_unused]] TStepMemo* remembered = nullptr;
    if constexpr (Remember) {
      if (IsCostly(step->Opcode)) {
        remembered = &(*memo)[static_cast<std::size_t>(step - Steps_.data())];
        if (remembered->Operand == std::bit_cast<std::uint64_t>(left)) {
          target = remembered->Result;
          continue;
        }
      }
    }
    const bool passed = Apply(*step, left, right, target);
    if (!passed) [[unlikely]] {
      ErrorText = Evaluation::DomainMessage(step->Tag);
      return Evaluation::NoValue;
    }
    if constexpr (Remember) {
      if (remembered) *remembered = {std::bit_cast<std::uint64_t>(left), target};
    }
  }
  switch (Ending_) {
  case TEnding::Value: return r[Result_];
  case TEnding::Surplus: ErrorText = Messages::EvalBadExpression; return r[Result_];
  case TEnding::IllFormed: break;
  }
  ErrorText = Messages::EvalBadExpression;
  return Evaluation::NoValue;
}

template double TPreparedPostfix::Run<true>(const TVariables&, std::string&, TMemo*) const;
