// The scan evaluates a whole row at a time and replays a failing row cell by
// cell. Here it is held against the scan as defined, written out plainly one
// evaluation at a time: pictures, final state, messages and faults must agree.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "arith_fault.h"
#include "evaluator.h"
#include "extended.h"
#include "read_inputs.h"
#include "scan_fixture.h"

namespace {

struct TOutcome {
  std::vector<unsigned char> Pixels;
  double VarX = 0, VarY = 0;
  std::vector<std::string> Errors;
  std::optional<TFaultKind> Fault;
};

double Sum(double a, double b) { return StoreDouble(static_cast<long double>(a) + b); }
double Difference(double a, double b) { return StoreDouble(static_cast<long double>(a) - b); }

void OracleScan(TDraw2D& d, const TPanelInputs& inputs, std::vector<std::string>& errors) {
  std::string equation;
  if (!ReadInputs(inputs, d, equation)) return errors.push_back("Chybne cislo");
  d.SetWorld(d.XMin, d.XMax, d.YMin, d.YMax);
  if (inputs.ShowAxes) {
    d.DrawXAxis(d.XMin, d.XMax, 0, 200, 0, 0);
    d.DrawYAxis(d.YMin, d.YMax, 0, 200, 0, 0);
  }
  d.StepX = StoreDouble((static_cast<long double>(d.XMax) - d.XMin) / 500);
  d.StepY = StoreDouble((static_cast<long double>(d.YMax) - d.YMin) / 500);
  d.Vars.VarY = d.YMax;
  d.Postfix = d.CompilePostfix(equation, d.ErrorText);
  auto failed = [&](double& value) {
    value = EvaluatePostfix(d.Vars, d.Postfix, d.ErrorText);
    if (!d.ErrorText.empty()) errors.push_back(d.ErrorText);
    return !d.ErrorText.empty();
  };
  for (int row = 0; row < 500; ++row) {
    d.PutPixel(0, row, 200, 0, 0);
    d.PutPixel(1, row, 200, 0, 0);
    d.CurPoint.y = d.Vars.VarY;
    d.Vars.VarX = d.XMin;
    for (int cell = 0; cell < 500; ++cell) {
      double a, b, c;
      if (failed(a)) return;
      d.Vars.VarY = Sum(d.Vars.VarY, d.StepY);
      if (failed(b)) return;
      d.Vars.VarX = Sum(d.Vars.VarX, d.StepX);
      if (failed(c)) return;
      d.Vars.VarY = Difference(d.Vars.VarY, d.StepY);
      d.Vars.VarX = Difference(d.Vars.VarX, d.StepX);
      if (!(static_cast<long double>(a) * b > 0 && static_cast<long double>(b) * c > 0)) {
        d.CurPoint.x = d.Vars.VarX;
        d.PlotPoint(d.CurPoint, d.CurveRed, d.CurveGreen, d.CurveBlue);
      }
      d.Vars.VarX = Sum(d.Vars.VarX, d.StepX);
      if (!(static_cast<long double>(d.XMax) - d.StepX >= d.Vars.VarX)) break;
    }
    d.Vars.VarY = Difference(d.Vars.VarY, d.StepY);
    if (static_cast<long double>(d.YMin) + d.StepY > d.Vars.VarY) return;
  }
}

template <class TRun> TOutcome Outcome(TRun run) {
  TDraw2D d;
  d.SetPlaneSize(500, 500);
  d.FillPlane(255, 255, 255);
  d.CurveBlue = 200;
  TOutcome outcome;
  try {
    run(d, outcome.Errors);
  } catch (const TArithFault& fault) {
    outcome.Fault = fault.Kind();
  }
  const unsigned char* bits = d.Image1.ScanLine(0);
  outcome.Pixels.assign(bits, bits + 500 * d.Image1.BytesPerLine());
  outcome.VarX = d.Vars.VarX;
  outcome.VarY = d.Vars.VarY;
  return outcome;
}

TEST(ScanOracleTest, RowAtOnceScanMatchesTheDefinedScan) {
  struct TCase {
    const char* Equation;
    const char* X1;
    const char* X2;
    const char* Y1;
    const char* Y2;
  };
  const TCase cases[] = {
      {"((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", "-5", "5", "-5", "5"},
      {"x^3+y^3-6*x*y", "-2", "2", "-2", "2"},
      {"y-sin(x)", "-7", "3.3", "-1.25", "1.5"},
      {"x^2-y^2", "5", "-5", "-5", "5"},
      {"x*y-1", "-5", "5", "5", "-5"},
      {"1/(x-y)", "-5", "5", "-5", "5"},             // a message in mid-row
      {"sqrt(y)", "-3", "3", "-3", "3"},             // a message at a row's start
      {"ln(x+3)+y", "-3.1", "3", "-3", "3"},        // a message in the first row
      {"x^2+y^2-2", "-1e300", "1e300", "-1e300", "1e300"}, // an overflow fault
      {"exp(y*200)-x", "-5", "5", "-5", "5"},       // an overflow fault further down
      {"x-y", "1e15", "1.0000000000000001e15", "1e15", "1.0000000000000001e15"},
      {"sinx", "-5", "5", "-5", "5"},
      {"x+2^1024", "-5", "5", "-5", "5"},           // a constant that faults: row 0's marks, then the fault
      {"sqrt(x-1)*y", "5", "-5", "-5", "5"},        // a hoisted step on x fails in mid-row
      {"sin(x*y)-cos(x+y)", "-10", "10", "-10", "10"},
      {"y-sin(x)+1/(y-0.5)", "-5", "5", "-5", "5"}, // a hoisted step on y fails further down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Equation) + " over " + c.X1 + ".." + c.X2 + ", " + c.Y1 + ".." + c.Y2);
    TRecordingHost host;
    host.Inputs = {c.X1, c.X2, c.Y1, c.Y2, c.Equation, true};
    const TOutcome scan = Outcome([&](TDraw2D& d, std::vector<std::string>& errors) {
      std::string equation;
      try {
        Construction(d, equation, host);
      } catch (...) {
        errors = host.Errors;
        throw;
      }
      errors = host.Errors;
    });
    const TOutcome oracle =
        Outcome([&](TDraw2D& d, std::vector<std::string>& errors) { OracleScan(d, host.Inputs, errors); });
    EXPECT_EQ(scan.Errors, oracle.Errors);
    EXPECT_EQ(scan.Fault, oracle.Fault);
    EXPECT_EQ(std::memcmp(&scan.VarX, &oracle.VarX, sizeof(double)), 0) << scan.VarX << " " << oracle.VarX;
    EXPECT_EQ(std::memcmp(&scan.VarY, &oracle.VarY, sizeof(double)), 0) << scan.VarY << " " << oracle.VarY;
    EXPECT_TRUE(scan.Pixels == oracle.Pixels) << "pictures differ";
  }
}

} // namespace
