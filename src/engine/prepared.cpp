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
  case Token::Sqr: return TOpcode::Square;
  case Token::Sqrt: return TOpcode::Sqrt;
  case Token::Abs: return TOpcode::Abs;
  case Token::ArcSin: return TOpcode::ArcSin;
  case Token::ArcCos: return TOpcode::ArcCos;
  default: return TOpcode::Factorial;
  }
}

// IntPower(x, 2) is x * x rounded once, and IntPower(x, 3) that times x
// rounded again: the same bits as the general loop.
TPreparedPostfix::TOpcode TPreparedPostfix::WholePowerOpcode(std::int32_t n) {
  if (n == 2) return TOpcode::Square;
  if (n == 3) return TOpcode::Cube;
  return TOpcode::WholePower;
}

void TPreparedPostfix::EmitOperation(unsigned char tag, int operands, std::array<std::uint16_t, PostfixSlots>& stack,
                                     int& depth) {
  depth -= operands;
  TStep step;
  step.Opcode = OpcodeOf(tag);
  step.Tag = tag;
  step.Target = static_cast<std::uint16_t>(TemporaryBase + depth);
  step.Left = stack[depth];
  step.Right = operands == 2 ? stack[depth + 1] : step.Left;
  const bool constantExponent = tag == '^' && step.Right >= ConstantBase;
  if (constantExponent && IsWholeInt32(Constants_[step.Right - ConstantBase], step.Count)) {
    step.Opcode = WholePowerOpcode(step.Count);
    step.Right = step.Left;
  }
  Emit(step);
  stack[depth++] = step.Target;
}

double TPreparedPostfix::Evaluate(const TVariables& vars, std::string& ErrorText) const {
  using namespace Operations;
  if (!Evaluation::ClearUnlessCompileMessage(ErrorText)) return Evaluation::NoValue;
  double r[RegisterCount];
  for (int i = 0; i < Evaluation::VariableCount; ++i) r[VariableBase + i] = vars.*Evaluation::VariableFields[i];
  for (int i = 0; i < ConstantCount_; ++i) r[ConstantBase + i] = Constants_[i];
  const TStep* const end = Steps_.data() + StepCount_;
  for (const TStep* step = Steps_.data(); step != end; ++step) {
    double& target = r[step->Target];
    const double& left = r[step->Left];
    const double& right = r[step->Right];
    bool passed = true;
    switch (step->Opcode) {
    case TOpcode::Add: target = Add(left, right); break;
    case TOpcode::Subtract: target = Subtract(left, right); break;
    case TOpcode::Multiply: target = Multiply(left, right); break;
    case TOpcode::Divide: passed = Divide(left, right, target); break;
    case TOpcode::Power: passed = Power(left, right, target); break;
    case TOpcode::Square: target = Sqr(left); break;
    case TOpcode::Cube: target = Multiply(Sqr(left), left); break;
    case TOpcode::WholePower: passed = WholePower(left, step->Count, target); break;
    case TOpcode::Negate: target = Negate(left); break;
    case TOpcode::Sin: target = Sin(left); break;
    case TOpcode::Cos: target = Cos(left); break;
    case TOpcode::Exp: target = Exp(left); break;
    case TOpcode::Ln: passed = Ln(left, target); break;
    case TOpcode::ArcTan: target = ArcTan(left); break;
    case TOpcode::Tan: passed = Tan(left, target); break;
    case TOpcode::Sqrt: passed = Sqrt(left, target); break;
    case TOpcode::Abs: target = Abs(left); break;
    case TOpcode::ArcSin: passed = ArcSin(left, target); break;
    case TOpcode::ArcCos: passed = ArcCos(left, target); break;
    case TOpcode::Factorial: passed = Factorial(left, target); break;
    }
    if (!passed) [[unlikely]] {
      ErrorText = Evaluation::DomainMessage(step->Tag);
      return Evaluation::NoValue;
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
