#include "engine/evaluator.h"

#include <array>
#include <cmath>

#include "engine/evaluation.h"

// The plain interpreter: one pass over the slots with a stack of doubles. It
// is the reference the prepared form (prepared.h) is tested against, so it
// stays a direct reading of the tag table.
double EvaluatePostfix(const TVariables& vars, const TPostfixProgram& program, std::string& ErrorText) {
  using namespace Evaluation;
  if (!ClearUnlessCompileMessage(ErrorText)) return NoValue;
  std::array<double, PostfixSlots> stack;
  std::size_t depth = 0;
  for (const TPostfixSlot& slot : program) {
    const unsigned char tag = slot.Tag;
    if (tag == Token::End) {
      if (depth == 1) return stack[0];
      ErrorText = Messages::EvalBadExpression;
      return depth == 0 ? NoValue : stack[depth - 1];
    }
    if (tag == Token::Number && std::isfinite(slot.Value)) {
      stack[depth++] = slot.Value;
      continue;
    }
    if (const int variable = VariableIndex(tag); variable >= 0) {
      stack[depth++] = vars.*VariableFields[variable];
      continue;
    }
    const auto operands = static_cast<std::size_t>(OperandCount(tag)); // 0 to 2
    if (operands == 0 || depth < operands) break; // unknown tag, missing operand, non-finite constant
    depth -= operands;
    const double left = stack[depth];
    const double right = operands == 2 ? stack[depth + 1] : left;
    if (!Apply(tag, left, right, stack[depth])) {
      ErrorText = DomainMessage(tag);
      return NoValue;
    }
    ++depth;
  }
  // An ill-formed program, or 256 slots without an end tag.
  ErrorText = Messages::EvalBadExpression;
  return NoValue;
}

double IntPower(double x, std::int32_t n) { return Operations::IntPower(x, n); }
