// Arbitrary bytes as an equation: normalize, compile, and evaluate at a few
// points, plain and prepared. Every outcome must be a finite value with an
// empty error text, exactly one of the system's messages, or one of the three
// arithmetic faults; the plain and the prepared evaluator must agree.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "arith_fault.h"
#include "compiler.h"
#include "evaluator.h"
#include "messages.h"
#include "normalizer.h"
#include "prepared.h"

namespace {

bool IsSystemMessage(const std::string& text) {
  for (const char* message :
       {Messages::BadExpression, Messages::BadNumber, Messages::EvalBadExpression, Messages::DivisionByZero,
        Messages::BadPowerBase, Messages::BadLogArgument, Messages::UndefinedTangent,
        Messages::NegativeSqrtArgument, Messages::BadArcsinArgument, Messages::BadArccosArgument,
        Messages::BadFactorialArgument})
    if (text == message) return true;
  return false;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

struct TOutcome {
  double Value = 0;
  std::string Error;
  int Fault = -1;
};

template <typename Evaluate> TOutcome Run(Evaluate evaluate) {
  TOutcome outcome;
  try {
    outcome.Value = evaluate(outcome.Error);
  } catch (const TArithFault& fault) {
    outcome.Fault = static_cast<int>(fault.Kind());
    Check(outcome.Error.empty());
  }
  if (outcome.Fault < 0) {
    if (outcome.Error.empty()) Check(std::isfinite(outcome.Value));
    else Check(IsSystemMessage(outcome.Error));
  }
  return outcome;
}

void CheckTokenString(const std::string& tokens) {
  if (tokens == Messages::BadExpression) return;
  for (unsigned char c : tokens)
    Check((c >= '0' && c <= '9') || std::strchr(".()+-*/^KNRSTXYZP", c) != nullptr ||
          Token::IsNegationOrFunction(c));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckTokenString(NormalizeExpression(text));

  std::string compileError = "left over";
  TPostfixProgram program{};
  try {
    program = CompilePostfix(text, compileError);
  } catch (const TArithFault& fault) {
    Check(fault.Kind() == TFaultKind::Overflow);
    Check(compileError == "left over");
    return 0;
  }
  Check(compileError.empty() || compileError == Messages::BadExpression || compileError == Messages::BadNumber);
  if (!compileError.empty()) return 0;

  const TPreparedPostfix prepared(program);
  const double points[][2] = {{0, 0}, {1.5, -2}, {-3, 1e-16}, {1e10, -1e-10}, {0.5, 1}};
  for (const auto& point : points) {
    TVariables vars;
    vars.VarX = point[0];
    vars.VarY = point[1];
    const TOutcome plain = Run([&](std::string& error) { return EvaluatePostfix(vars, program, error); });
    const TOutcome fast = Run([&](std::string& error) { return prepared.Evaluate(vars, error); });
    Check(plain.Fault == fast.Fault && plain.Error == fast.Error);
    if (plain.Fault < 0 && plain.Error.empty())
      Check(std::memcmp(&plain.Value, &fast.Value, sizeof(double)) == 0);
  }
  return 0;
}
