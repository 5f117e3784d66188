#pragma once
// The evaluator's tag table, shared by the plain interpreter (evaluator.cpp)
// and the prepared form (prepared.cpp): what each tag reads, how many operands
// it takes, what it computes and which message its domain test gives.
#include <cstdint>
#include <string>

#include "engine/messages.h"
#include "engine/operations.h"
#include "engine/postfix.h"
#include "engine/variables.h"

namespace Evaluation {

// The variable tags in the order of their fields.
inline constexpr char VariableTags[] = "XYTRSZKN";
inline constexpr int VariableCount = 8;
inline constexpr double TVariables::*VariableFields[VariableCount] = {
    &TVariables::VarX,   &TVariables::VarY,   &TVariables::ParamT, &TVariables::ParamR,
    &TVariables::ParamS, &TVariables::ParamZ, &TVariables::ParamK, &TVariables::ParamN,
};

// Index into VariableFields, or -1 for a tag that is no variable.
inline int VariableIndex(unsigned char tag) {
  for (int i = 0; i < VariableCount; ++i)
    if (static_cast<unsigned char>(VariableTags[i]) == tag) return i;
  return -1;
}

// 2 for an operator, 1 for negation and the functions, 0 for every other tag.
inline int OperandCount(unsigned char tag) {
  if (tag == '+' || tag == '-' || tag == '*' || tag == '/' || tag == '^') return 2;
  return Token::IsNegationOrFunction(tag) ? 1 : 0;
}

// The message of a failed domain test of an operator or function tag.
inline const char* DomainMessage(unsigned char tag) {
  switch (tag) {
  case '/': return Messages::DivisionByZero;
  case '^': return Messages::BadPowerBase;
  case Token::Ln: return Messages::BadLogArgument;
  case Token::Tan: return Messages::UndefinedTangent;
  case Token::Sqrt: return Messages::NegativeSqrtArgument;
  case Token::ArcSin: return Messages::BadArcsinArgument;
  case Token::ArcCos: return Messages::BadArccosArgument;
  case Token::Fa: return Messages::BadFactorialArgument;
  default: return Messages::EvalBadExpression;
  }
}

// Computes the operation of an operator or function tag into result: a and b
// are the left and right operand of an operator, a alone the operand of a
// one-operand code. False when the domain test fails (result untouched) or the
// tag is none of these.
inline bool Apply(unsigned char tag, double a, double b, double& result) {
  using namespace Operations;
  switch (tag) {
  case '+': result = Add(a, b); return true;
  case '-': result = Subtract(a, b); return true;
  case '*': result = Multiply(a, b); return true;
  case '/': return Divide(a, b, result);
  case '^': return Power(a, b, result);
  case Token::Negation: result = Negate(a); return true;
  case Token::Sin: result = Sin(a); return true;
  case Token::Cos: result = Cos(a); return true;
  case Token::Exp: result = Exp(a); return true;
  case Token::Ln: return Ln(a, result);
  case Token::ArcTan: result = ArcTan(a); return true;
  case Token::Tan: return Tan(a, result);
  case Token::Sqr: result = Sqr(a); return true;
  case Token::Sqrt: return Sqrt(a, result);
  case Token::Abs: result = Abs(a); return true;
  case Token::ArcSin: return ArcSin(a, result);
  case Token::ArcCos: return ArcCos(a, result);
  case Token::Fa: return Factorial(a, result);
  default: return false;
  }
}

// The entry check: a compile message stays and nothing is to be computed
// (false); any other text is cleared (true).
inline bool ClearUnlessCompileMessage(std::string& ErrorText) {
  if (ErrorText.empty()) return true;
  if (ErrorText == Messages::BadExpression || ErrorText == Messages::BadNumber) return false;
  ErrorText.clear();
  return true;
}

// What a call returns together with a message (the caller ignores it).
inline constexpr double NoValue = 0.0;

} // namespace Evaluation
