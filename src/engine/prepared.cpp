#include "prepared.h"

#include <cmath>
#include <limits>

#include "evaluation.h"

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
// used and every result gets the register of its stack position.
TPreparedPostfix::TPreparedPostfix(const TPostfixProgram& program) {
  using namespace Evaluation;
  std::array<std::uint16_t, PostfixSlots> stack{};
  int depth = 0;
  for (const TPostfixSlot& slot : program) {
    const unsigned char tag = slot.Tag;
    if (tag == Token::End) {
      if (depth == 0) return; // Ending_ stays IllFormed
      Ending_ = depth == 1 ? TEnding::Value : TEnding::Surplus;
      Result_ = stack[depth - 1];
      return;
    }
    if (tag == Token::Number && std::isfinite(slot.Value)) {
      stack[depth++] = AddConstant(slot.Value);
      continue;
    }
    if (const int variable = VariableIndex(tag); variable >= 0) {
      stack[depth++] = static_cast<std::uint16_t>(VariableBase + variable);
      continue;
    }
    const int operands = OperandCount(tag);
    if (operands == 0 || depth < operands) return; // the steps so far run, then "Chybný výraz"
    EmitOperation(tag, operands, stack, depth);
  }
}

std::uint16_t TPreparedPostfix::AddConstant(double value) {
  Constants_[ConstantCount_] = value;
  return static_cast<std::uint16_t>(ConstantBase + ConstantCount_++);
}

void TPreparedPostfix::EmitOperation(unsigned char tag, int operands, std::array<std::uint16_t, PostfixSlots>& stack,
                                     int& depth) {
  depth -= operands;
  TStep step;
  step.Code = tag;
  step.Target = static_cast<std::uint16_t>(TemporaryBase + depth);
  step.Left = stack[depth];
  step.Right = operands == 2 ? stack[depth + 1] : step.Left;
  const bool constantExponent = tag == '^' && step.Right >= ConstantBase;
  if (constantExponent && IsWholeInt32(Constants_[step.Right - ConstantBase], step.Count)) {
    step.Code = Evaluation::WholePowerCode;
    step.Right = step.Left;
  }
  Emit(step);
  stack[depth++] = step.Target;
}

double TPreparedPostfix::Evaluate(const TVariables& vars, std::string& ErrorText) const {
  using namespace Evaluation;
  if (!ClearUnlessCompileMessage(ErrorText)) return NoValue;
  double registers[RegisterCount];
  for (int i = 0; i < VariableCount; ++i) registers[VariableBase + i] = vars.*VariableFields[i];
  for (int i = 0; i < ConstantCount_; ++i) registers[ConstantBase + i] = Constants_[i];
  for (int i = 0; i < StepCount_; ++i) {
    const TStep& step = Steps_[i];
    if (!Apply(step.Code, registers[step.Left], registers[step.Right], step.Count, registers[step.Target]))
        [[unlikely]] {
      ErrorText = DomainMessage(step.Code);
      return NoValue;
    }
  }
  switch (Ending_) {
  case TEnding::Value: return registers[Result_];
  case TEnding::Surplus: ErrorText = Messages::EvalBadExpression; return registers[Result_];
  case TEnding::IllFormed: break;
  }
  ErrorText = Messages::EvalBadExpression;
  return NoValue;
}
