#include "engine/row_program.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/compiler.h"
#include "engine/messages.h"
#include "engine/operations.h"
#include "random_programs.h"
#include "run_outcome.h"

namespace {

// The x side of a row as the scan forms it: three corners per cell (lower
// left, upper left, upper right), x moved by stored sums and differences.
std::vector<TVariables> XSide(double x1, double step, int cells, TVariables parameters = {}) {
  using Operations::Add, Operations::Subtract;
  std::vector<TVariables> corners;
  double x = x1;
  for (int cell = 0; cell < cells; ++cell) {
    TVariables corner = parameters;
    corner.VarX = x;
    corners.push_back(corner);
    corners.push_back(corner);
    corner.VarX = Add(x, step);
    corners.push_back(corner);
    x = Add(Subtract(corner.VarX, step), step);
  }
  return corners;
}

// VarY of a row as the scan fills it: the lower and upper y of each cell,
// up by step and back down until the two settle.
void FillRow(std::vector<TVariables>& corners, double y, double step) {
  using Operations::Add, Operations::Subtract;
  bool settled = false;
  double upper = 0.0;
  for (std::size_t i = 0; i < corners.size(); i += 3) {
    corners[i].VarY = y;
    if (!settled) {
      upper = Add(y, step);
      const double lower = Subtract(upper, step);
      settled = lower == y;
      y = lower;
    }
    corners[i + 1].VarY = upper;
    corners[i + 2].VarY = upper;
  }
}

TRunOutcome Many(const TPreparedPostfix& prepared, const std::vector<TVariables>& corners, std::string errorText = "") {
  return CaptureRun(corners.size(), errorText, [&](std::vector<double>& values, std::string& text) {
    return prepared.EvaluateMany(corners, values, text);
  });
}

TRunOutcome Row(const TRowProgram& rows, const std::vector<TVariables>& corners, std::string errorText = "") {
  return CaptureRun(corners.size(), errorText, [&](std::vector<double>& values, std::string& text) {
    return rows.EvaluateRow(corners, values, text);
  });
}

// A line of the scan: every distinct x of the corners at one y. EvaluateLine
// gives EvaluateMany's values at those points where every one passes, and
// false where any fails (or the program takes no lines).
void ExpectLineAgrees(const TPreparedPostfix& prepared, const TRowProgram& rows, const std::vector<TVariables>& corners,
                      double y) {
  std::vector<double> values(rows.LineLength());
  const bool passed = rows.EvaluateLine(y, values);
  if (!rows.TakesLines()) {
    EXPECT_FALSE(passed);
    return;
  }
  std::vector<TVariables> line(rows.LineLength());
  for (std::size_t i = 0; i < corners.size(); ++i) {
    line[rows.ColumnOf(i)] = corners[i];
    line[rows.ColumnOf(i)].VarY = y;
  }
  const TRunOutcome expected = Many(prepared, line);
  ASSERT_EQ(passed, expected.Message.empty() && !expected.Fault && expected.Calls == line.size()) << "at y " << y;
  if (!passed) return;
  for (std::size_t c = 0; c < line.size(); ++c)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(values[c]), expected.Values[c]) << "column " << c << " at y " << y;
}

// Each equation over windows whose rows meet its failures in the middle of a
// row, at a row's start, in the hoisted steps on X or on Y alone, or in a
// constant that fails everywhere; every row must give what EvaluateMany gives.
TEST(RowProgram, AgreesWithEvaluateManyRowByRow) {
  const char* const equations[] = {"((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2",
                                   "x^3+y^3-6*x*y",
                                   "y-sin(x)",
                                   "x^2+y^2-2",
                                   "x^2-y^2-2",
                                   "x^2-y^2",
                                   "1/(x-y)",
                                   "sqrt(y)+x",
                                   "ln(x)*y",
                                   "y-1/x",
                                   "x+2^1024",
                                   "exp(y*200)-x",
                                   "x^1000+y^1000-1",
                                   "y-x^1025-x^1027",
                                   "(x*y)^1024-1",
                                   "(x-y)^(0-1024)",
                                   "x^(0-20)+y",
                                   "sin(x*y)-cos(x+y)",
                                   "t*x+y-t",
                                   "x-0.99999967^2147483647",
                                   "2",
                                   "y",
                                   "x",
                                   "x^y",
                                   "tan(y)+arcsin(x)",
                                   "fa(x+5)-y",
                                   "abs(x)-(-y)"};
  struct TWindow {
    double X1, StepX, Y1, StepY;
    int Cells, Rows;
  } windows[] = {{-5, 0.02, 5, 0.02, 500, 16},
                 {-1.5, 0.003, 1.2, 0.0075, 400, 16},
                 {-1e200, 4e197, 1e200, 4e197, 500, 10},
                 {0.999, 1e-6, 1.0001, 1e-6, 200, 20},
                 {-3, 0.5, 3, 0.5, 12, 12}};
  for (const char* equation : equations) {
    std::string errorText;
    const TPreparedPostfix prepared(CompilePostfix(equation, errorText));
    ASSERT_EQ(errorText, "") << equation;
    for (const TWindow& w : windows) {
      std::vector<TVariables> corners = XSide(w.X1, w.StepX, w.Cells, {.ParamT = 0.25});
      const TRowProgram rows(prepared, corners);
      double y = w.Y1;
      for (int row = 0; row < w.Rows; ++row, y = Operations::Subtract(y, w.StepY)) {
        FillRow(corners, y, w.StepY);
        ASSERT_EQ(Row(rows, corners), Many(prepared, corners)) << equation << " from " << w.X1 << ", row " << row;
        SCOPED_TRACE(std::string(equation) + ", row " + std::to_string(row));
        ExpectLineAgrees(prepared, rows, corners, y);
      }
    }
  }
}

// Random programs, ill-formed ones included, over random rows of corners.
TEST(RowProgram, AgreesWithEvaluateManyOnRandomPrograms) {
  TRandomPrograms random(4711);
  int failures = 0;
  for (int trial = 0; trial < 6000; ++trial) {
    const TPreparedPostfix prepared(random.Program());
    TVariables parameters;
    parameters.ParamT = random.Value();
    const double step = random.Pick(3) == 0 ? random.Value() : 0.125;
    std::vector<TVariables> corners = XSide(random.Value(), step, 1 + static_cast<int>(random.Pick(70)), parameters);
    const TRowProgram rows(prepared, corners);
    for (int row = 0; row < 3; ++row) {
      FillRow(corners, random.Value(), random.Pick(2) == 0 ? step : 1e-3);
      const TRunOutcome expected = Many(prepared, corners);
      ASSERT_EQ(Row(rows, corners), expected) << "trial " << trial << ", row " << row;
      SCOPED_TRACE("trial " + std::to_string(trial) + ", row " + std::to_string(row));
      ExpectLineAgrees(prepared, rows, corners, corners[1].VarY);
      failures += !expected.Message.empty() || expected.Fault.has_value();
    }
  }
  EXPECT_GT(failures, 1000); // the rows do fail, in many places
}

// Beyond the scan's own rows: the entry check of the first call, corners
// whose parameters differ, a row of another length, fewer values than
// corners, and corners whose y is different at every one.
TEST(RowProgram, AgreesOnUnusualCalls) {
  std::string errorText;
  const TPreparedPostfix prepared(CompilePostfix("x*y-t+sin(x)", errorText));
  std::vector<TVariables> corners = XSide(-2, 0.1, 40);
  FillRow(corners, 1.0, 0.1);
  const TRowProgram rows(prepared, corners);
  for (const char* onEntry : {Messages::BadExpression, Messages::BadNumber, Messages::DivisionByZero})
    EXPECT_EQ(Row(rows, corners, onEntry), Many(prepared, corners, onEntry)) << onEntry;

  std::vector<TVariables> mixed = corners;
  mixed[7].ParamT = 3.0;
  const TRowProgram mixedRows(prepared, mixed);
  EXPECT_EQ(Row(mixedRows, mixed), Many(prepared, mixed));

  const std::vector<TVariables> shorter(corners.begin(), corners.begin() + 30);
  EXPECT_EQ(Row(rows, shorter), Many(prepared, shorter));

  std::vector<double> values(50, 0.0), expected(50, 0.0);
  EXPECT_EQ(rows.EvaluateRow(corners, values, errorText), 50u);
  prepared.EvaluateMany(std::span(corners).first(50), expected, errorText);
  EXPECT_EQ(values, expected);

  for (std::size_t i = 0; i < corners.size(); ++i) corners[i].VarY = 0.001 * static_cast<double>(i);
  EXPECT_EQ(Row(rows, corners), Many(prepared, corners));
}

} // namespace
