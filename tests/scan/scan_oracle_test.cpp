// The scan evaluates a whole row at a time, hoists what depends on x or y
// alone, computes rows ahead on several threads and replays a failing row cell
// by cell. Here it is held against the scan as defined, written out plainly one
// evaluation at a time on a raster of any size: pictures, finished rows, final
// state, messages and faults must agree.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "engine/arith_fault.h"
#include "engine/compiler.h"
#include "engine/evaluator.h"
#include "engine/extended.h"
#include "reference/construction.h"
#include "scan/read_inputs.h"
#include "scan_fixture.h"

namespace {

struct TSize {
  int Width = 500, Height = 500;
};

struct TOutcome {
  std::vector<unsigned char> Pixels;
  double VarX = 0, VarY = 0;
  TWorldPoint CurPoint;
  int RowsFinished = 0;
  std::vector<std::string> Errors;
  std::optional<TFaultKind> Fault;
};

double Sum(double a, double b) { return StoreDouble(static_cast<long double>(a) + b); }
double Difference(double a, double b) { return StoreDouble(static_cast<long double>(a) - b); }

void OracleScan(TDescribedPlane& d, const TPanelInputs& inputs, std::vector<std::string>& errors, int& rowsFinished) {
  const int width = d.Image1.Width(), height = d.Image1.Height();
  std::string equation;
  if (!ReadInputs(inputs, d, equation)) return errors.push_back("Chybne cislo");
  d.SetWorld(d.XMin, d.XMax, d.YMin, d.YMax);
  if (inputs.ShowAxes) {
    d.DrawXAxis(d.XMin, d.XMax, 0, 200, 0, 0);
    d.DrawYAxis(d.YMin, d.YMax, 0, 200, 0, 0);
  }
  d.StepX = StoreDouble((static_cast<long double>(d.XMax) - d.XMin) / width);
  d.StepY = StoreDouble((static_cast<long double>(d.YMax) - d.YMin) / height);
  d.Vars.VarY = d.YMax;
  d.Postfix = CompilePostfix(equation, d.ErrorText);
  auto failed = [&](double& value) {
    value = EvaluatePostfix(d.Vars, d.Postfix, d.ErrorText);
    if (!d.ErrorText.empty()) errors.push_back(d.ErrorText);
    return !d.ErrorText.empty();
  };
  for (int row = 0; row < height; ++row) {
    d.PutPixel(0, row, 200, 0, 0);
    d.PutPixel(1, row, 200, 0, 0);
    d.CurPoint.y = d.Vars.VarY;
    d.Vars.VarX = d.XMin;
    for (int cell = 0; cell < width; ++cell) {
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
    ++rowsFinished;
    d.Vars.VarY = Difference(d.Vars.VarY, d.StepY);
    if (static_cast<long double>(d.YMin) + d.StepY > d.Vars.VarY) return;
  }
}

template <class TRun>
TOutcome Outcome(TSize size, TRun run) {
  TDescribedPlane d;
  d.SetPlaneSize(size.Width, size.Height);
  d.FillPlane(255, 255, 255);
  d.CurveBlue = 200;
  TOutcome outcome;
  try {
    run(d, outcome);
  } catch (const TArithFault& fault) { outcome.Fault = fault.Kind(); }
  const unsigned char* bits = d.Image1.ScanLine(0);
  outcome.Pixels.assign(bits, bits + static_cast<std::size_t>(size.Height) * d.Image1.BytesPerLine());
  outcome.VarX = d.Vars.VarX;
  outcome.VarY = d.Vars.VarY;
  outcome.CurPoint = d.CurPoint;
  return outcome;
}

TOutcome Oracle(const TPanelInputs& inputs, TSize size) {
  return Outcome(size, [&](TDescribedPlane& d, TOutcome& outcome) {
    OracleScan(d, inputs, outcome.Errors, outcome.RowsFinished);
  });
}

TOutcome Scan(const TPanelInputs& inputs, TSize size, int threads) {
  return Outcome(size, [&](TDescribedPlane& d, TOutcome& outcome) {
    TRecordingHost host;
    host.Inputs = inputs;
    std::string equation;
    struct TCopy {
      TRecordingHost& Host;
      TOutcome& Outcome;
      ~TCopy() {
        Outcome.Errors = Host.Errors;
        Outcome.RowsFinished = Host.RowsFinished;
      }
    } copy{host, outcome};
    Construction(d, equation, host, threads);
  });
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

void ExpectSame(const TOutcome& scan, const TOutcome& oracle) {
  EXPECT_EQ(scan.Errors, oracle.Errors);
  EXPECT_EQ(scan.Fault, oracle.Fault);
  EXPECT_EQ(scan.RowsFinished, oracle.RowsFinished);
  EXPECT_TRUE(SameBits(scan.VarX, oracle.VarX)) << scan.VarX << " " << oracle.VarX;
  EXPECT_TRUE(SameBits(scan.VarY, oracle.VarY)) << scan.VarY << " " << oracle.VarY;
  EXPECT_TRUE(SameBits(scan.CurPoint.x, oracle.CurPoint.x)) << scan.CurPoint.x << " " << oracle.CurPoint.x;
  EXPECT_TRUE(SameBits(scan.CurPoint.y, oracle.CurPoint.y)) << scan.CurPoint.y << " " << oracle.CurPoint.y;
  EXPECT_TRUE(scan.Pixels == oracle.Pixels) << "pictures differ";
}

struct TCase {
  const char* Equation;
  const char* X1;
  const char* X2;
  const char* Y1;
  const char* Y2;
  bool Axes = true;
};

const TCase Cases[] = {
    {"((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", "-5", "5", "-5", "5"},
    {"x^3+y^3-6*x*y", "-2", "2", "-2", "2"},
    {"y-sin(x)", "-7", "3.3", "-1.25", "1.5"},
    {"x^2-y^2", "5", "-5", "-5", "5"},
    {"x*y-1", "-5", "5", "5", "-5"},
    {"1/(x-y)", "-5", "5", "-5", "5"},                   // a message in mid-row
    {"sqrt(y)", "-3", "3", "-3", "3"},                   // a message at a row's start, rows above and below
    {"ln(x+3)+y", "-3.1", "3", "-3", "3"},               // a message in the first row
    {"x^2+y^2-2", "-1e300", "1e300", "-1e300", "1e300"}, // an overflow fault
    {"exp(y*200)-x", "-5", "5", "-5", "5"},              // an overflow fault further down
    {"x-y", "1e15", "1.0000000000000001e15", "1e15", "1.0000000000000001e15"},
    {"sinx", "-5", "5", "-5", "5"},
    {"x+2^1024", "-5", "5", "-5", "5"},    // a constant that faults: row 0's marks, then the fault
    {"sqrt(x-1)*y", "5", "-5", "-5", "5"}, // a hoisted step on x fails in mid-row
    {"sin(x*y)-cos(x+y)", "-10", "10", "-10", "10"},
    {"y-sin(x)+1/(y-0.5)", "-5", "5", "-5", "5"},                // a hoisted step on y fails further down
    {"sqrt(x*x+y)", "-5", "5", "-5", "5"},                       // a message in mid-row, mid-picture
    {"exp(710-y*y*1000000-x*x)", "-5", "5", "-5", "5"},          // an overflow fault in mid-row, mid-picture
    {"x*x+y-0.0001", "-5", "5", "-1", "0.00000000000000000001"}, // row 0's lower y moves after its first cell
    {"x*y+y", "-5", "5", "-5", "-0"}, // a -0 top: row 0 comes back to +0 after its first cell
    // Steps below half the spacing of doubles: every cell at one x.
    {"y-x+1000000000000000", "1000000000000000", "1000000000000001", "-5", "5", false},
};

std::string Describe(const TCase& c, TSize size, int threads) {
  return std::string(c.Equation) + " over " + c.X1 + ".." + c.X2 + ", " + c.Y1 + ".." + c.Y2 + " on " +
         std::to_string(size.Width) + "x" + std::to_string(size.Height) + ", " + std::to_string(threads) + " threads";
}

TEST(ScanOracleTest, RowAtOnceScanMatchesTheDefinedScan) {
  for (const TCase& c : Cases) {
    const TPanelInputs inputs{c.X1, c.X2, c.Y1, c.Y2, c.Equation, c.Axes};
    const TOutcome oracle = Oracle(inputs, {});
    for (const int threads : {1, 2, 4}) {
      SCOPED_TRACE(Describe(c, {}, threads));
      ExpectSame(Scan(inputs, {}, threads), oracle);
    }
  }
}

TEST(ScanOracleTest, EverySizeMatchesTheDefinedScan) {
  for (const TSize size :
       {TSize{1, 1}, TSize{7, 5}, TSize{1000, 10}, TSize{3, 400}, TSize{16384, 1}, TSize{1, 16384}}) {
    for (const TCase& c : Cases) {
      const TPanelInputs inputs{c.X1, c.X2, c.Y1, c.Y2, c.Equation, c.Axes};
      const TOutcome oracle = Oracle(inputs, size);
      for (const int threads : {1, 3}) {
        SCOPED_TRACE(Describe(c, size, threads));
        ExpectSame(Scan(inputs, size, threads), oracle);
      }
    }
  }
}

TEST(ScanOracleTest, LargePictureMatchesTheDefinedScan) {
  const TSize size{2000, 2000};
  for (const TCase& c : {TCase{"x^3+y^3-6*x*y", "-5", "5", "-5", "5"},
                         TCase{"exp(700)/y+x", "-5", "5", "-5", "5"}}) { // overflows in the row at y = 0
    const TPanelInputs inputs{c.X1, c.X2, c.Y1, c.Y2, c.Equation, c.Axes};
    SCOPED_TRACE(Describe(c, size, 2));
    ExpectSame(Scan(inputs, size, 2), Oracle(inputs, size));
  }
}

} // namespace
