// Arbitrary bytes as an equation: normalize, compile, and evaluate at a few
// points, plain, prepared and as a row. Every outcome must be a finite value with an
// empty error text, exactly one of the system's messages, or one of the three
// arithmetic faults; the plain and the prepared evaluator must agree.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/arith_fault.h"
#include "engine/compiler.h"
#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/normalizer.h"
#include "engine/prepared.h"
#include "engine/row_program.h"

namespace {

bool IsSystemMessage(const std::string& text) {
  for (const char* message :
       {Messages::BadExpression, Messages::BadNumber, Messages::EvalBadExpression, Messages::DivisionByZero,
        Messages::BadPowerBase, Messages::BadLogArgument, Messages::UndefinedTangent, Messages::NegativeSqrtArgument,
        Messages::BadArcsinArgument, Messages::BadArccosArgument, Messages::BadFactorialArgument})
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

template <typename Evaluate>
TOutcome Run(Evaluate evaluate) {
  TOutcome outcome;
  try {
    outcome.Value = evaluate(outcome.Error);
  } catch (const TArithFault& fault) {
    outcome.Fault = static_cast<int>(fault.Kind());
    Check(outcome.Error.empty());
  }
  if (outcome.Fault < 0) {
    if (outcome.Error.empty())
      Check(std::isfinite(outcome.Value));
    else
      Check(IsSystemMessage(outcome.Error));
  }
  return outcome;
}

void CheckTokenString(const std::string& tokens) {
  if (tokens == Messages::BadExpression) return;
  for (const char ch : tokens) {
    const auto c = static_cast<unsigned char>(ch); // the codes lie above 127
    Check((c >= '0' && c <= '9') || std::strchr(".()+-*/^KNRSTXYZP", c) != nullptr || Token::IsNegationOrFunction(c));
  }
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
  const double coordinates[][2] = {{0, 0}, {1.5, -2}, {1.5, -2}, {-3, 1e-16}, {1e10, -1e-10}, {0.5, 1}};
  std::vector<TVariables> points;
  std::vector<TOutcome> outcomes;
  for (const auto& xy : coordinates) {
    TVariables vars;
    vars.VarX = xy[0];
    vars.VarY = xy[1];
    const TOutcome plain = Run([&](std::string& error) { return EvaluatePostfix(vars, program, error); });
    const TOutcome fast = Run([&](std::string& error) { return prepared.Evaluate(vars, error); });
    Check(plain.Fault == fast.Fault && plain.Error == fast.Error);
    if (plain.Fault < 0 && plain.Error.empty()) Check(std::memcmp(&plain.Value, &fast.Value, sizeof(double)) == 0);
    points.push_back(vars);
    outcomes.push_back(plain);
  }

  // All points in one call: the same as the calls one by one up to the first
  // failure.
  std::vector<double> values(points.size());
  std::string error;
  int fault = -1;
  std::size_t made = 0;
  try {
    made = prepared.EvaluateMany(points, values, error);
  } catch (const TArithFault& caught) { fault = static_cast<int>(caught.Kind()); }
  std::size_t first = 0;
  while (first < outcomes.size() && outcomes[first].Fault < 0 && outcomes[first].Error.empty()) ++first;
  if (first == outcomes.size()) {
    Check(fault < 0 && error.empty() && made == points.size());
  } else {
    Check(fault == outcomes[first].Fault && error == outcomes[first].Error);
    if (fault < 0) Check(made == first + 1);
  }
  for (std::size_t i = 0; i < first && fault < 0; ++i)
    Check(std::memcmp(&values[i], &outcomes[i].Value, sizeof(double)) == 0);

  // The same points as a row whose x side was given beforehand: the same as
  // all of them in one call.
  const TRowProgram row(prepared, points);
  std::vector<double> rowValues(points.size());
  std::string rowError;
  int rowFault = -1;
  std::size_t rowMade = 0;
  try {
    rowMade = row.EvaluateRow(points, rowValues, rowError);
  } catch (const TArithFault& caught) { rowFault = static_cast<int>(caught.Kind()); }
  Check(rowFault == fault && rowError == error);
  if (fault < 0) Check(rowMade == made);
  for (std::size_t i = 0; i < first && fault < 0; ++i)
    Check(std::memcmp(&rowValues[i], &values[i], sizeof(double)) == 0);

  // The points' distinct x at the first point's y, as a line: every point
  // passes and has EvaluateMany's value, or the line fails.
  if (row.TakesLines()) {
    const double y = points[0].VarY;
    std::vector<TVariables> line(row.LineLength());
    for (std::size_t i = 0; i < points.size(); ++i) {
      line[row.ColumnOf(i)] = points[i];
      line[row.ColumnOf(i)].VarY = y;
    }
    std::vector<double> lineValues(line.size()), expected(line.size());
    const bool passed = row.EvaluateLine(y, lineValues);
    std::string lineError;
    bool allPass = false;
    try {
      allPass = prepared.EvaluateMany(line, expected, lineError) == line.size() && lineError.empty();
    } catch (const TArithFault&) {}
    Check(passed == allPass);
    if (passed) Check(std::memcmp(lineValues.data(), expected.data(), line.size() * sizeof(double)) == 0);
  }
  return 0;
}
