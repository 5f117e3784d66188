#include <gtest/gtest.h>

#include <string>

#include "engine/arith_fault.h"
#include "scan/redraw.h"
#include "scan_fixture.h"

namespace {

// "x-x" is 0 at every corner, so every scanned cell plots its pixel: the
// plotted pixels show exactly which cells the scan visited.
constexpr const char* Everywhere = "x-x";

TEST_F(ScanTest, DefaultsDrawAxesStripeAndCurve) {
  Host.Inputs = TPanelInputs{};
  Construction(Draw2D, EquationText, Host);
  EXPECT_EQ(Host.RowsFinished, 500);
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_TRUE(Draw2D.ErrorText.empty());
  EXPECT_EQ(EquationText, "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2");
  for (int row = 0; row < 500; ++row)
    for (int column = 0; column < 2; ++column)
      EXPECT_TRUE(Pixel(column, row) == MarkRed || Pixel(column, row) == CurveBlue) << column << "," << row;
  EXPECT_EQ(Pixel(100, 250), MarkRed) << "x axis";
  EXPECT_GT(Count(CurveBlue), 500);
}

TEST_F(ScanTest, WindowDecidesRowsAndCellsByRounding) {
  struct TCase {
    const char* Low;
    const char* High;
    int Rows;
  };
  for (const TCase c : {TCase{"-5", "5", 500}, TCase{"-2", "2", 499}}) {
    Draw2D.FillPlane(255, 255, 255);
    Host.RowsFinished = 0;
    Window(c.Low, c.High, c.Low, c.High);
    Start(Everywhere);
    EXPECT_EQ(Host.RowsFinished, c.Rows) << c.Low;
    EXPECT_EQ(Count(CurveBlue), c.Rows * c.Rows) << c.Low;
    EXPECT_EQ(Pixel(1, c.Rows - 1), CurveBlue);
    if (c.Rows < 500) {
      EXPECT_EQ(Pixel(0, 499), White) << "the stripe ends at the last row begun";
      EXPECT_EQ(Pixel(499, 0), White) << "the last column is never plotted";
    }
  }
}

TEST_F(ScanTest, NoZeroInWindowLeavesOnlyTheStripe) {
  Start("x^2+y^2+1");
  EXPECT_EQ(Count(MarkRed), 1000);
  EXPECT_EQ(Count(White), 500 * 500 - 1000);
}

TEST_F(ScanTest, ExactZeroCornerIsAChange) {
  // Integer corners: the cells left and right of x = 250 each meet a zero.
  Window("0", "500", "0", "500");
  Start("x-250");
  for (int row : {0, 123, 499}) {
    EXPECT_EQ(Pixel(249, row), CurveBlue);
    EXPECT_EQ(Pixel(250, row), CurveBlue);
    EXPECT_EQ(Pixel(248, row), White);
    EXPECT_EQ(Pixel(251, row), White);
  }
}

TEST_F(ScanTest, TinyPositiveValuesAreNoChange) {
  // 10^-200 at every corner: a double product would underflow to 0.
  Start("0." + std::string(199, '0') + "1");
  EXPECT_EQ(Count(CurveBlue), 0);
}

TEST_F(ScanTest, ReversedBoundsScanOneCellPerRowOrOneRow) {
  Window("5", "-5", "-5", "5");
  Start(Everywhere);
  EXPECT_EQ(Host.RowsFinished, 500);
  EXPECT_EQ(Count(CurveBlue), 500);
  EXPECT_EQ(Count(CurveBlue, 1), 0) << "only column 0, the pixel of XMin";

  Draw2D.FillPlane(255, 255, 255);
  Host.RowsFinished = 0;
  Window("-5", "5", "5", "-5");
  Start(Everywhere);
  EXPECT_EQ(Host.RowsFinished, 1);
}

// A window narrower than the doubles can step through: the plain scan's
// points stay put along that axis and its picture shows nothing true, which
// the result says; the certified picture draws the curve.
TEST_F(ScanTest, IndistinctPixelsAreSaid) {
  struct TCase {
    TWindow Window;
    bool Apart;
  };
  const TCase cases[] = {
      {{-5, 5, -5, 5}, true},
      {{1e15, 1e15 + 1, -5, 5}, false},
      {{-5, 5, -1e15 - 1, -1e15}, false},
      {{5, -5, 1e9, 1e9 + 1e-6}, false},
      {{1e15, 1e15 + 100, -5, 5}, true}, // the points move, if not by whole steps
      {{0, 1e-300, 0, 1e-300}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Window.XMin) + " .. " + std::to_string(c.Window.YMin));
    const TScanPlan plan = PrepareScan(Draw2D, TCurve{"x", CurveBlue, false}, c.Window);
    EXPECT_EQ(PixelsTellApart(plan), c.Apart);
  }
  TCurve curve{"x-1000000000000000.375", CurveBlue, false};
  const TWindow narrow{1e15, 1e15 + 1, -5, 5};
  EXPECT_TRUE(DrawCurve(Draw2D, curve, narrow).Indistinct);
  EXPECT_EQ(Count(CurveBlue), 0);
  curve.Mode = TDrawMode::Certified;
  EXPECT_FALSE(DrawCurve(Draw2D, curve, narrow).Indistinct);
  EXPECT_EQ(Count(CurveBlue), 500) << "column 187, all the way down";
}

TEST_F(ScanTest, EqualBoundsFaultBeforeAnythingIsDrawn) {
  for (const auto& [x2, y2] : {std::pair{"-5", "5"}, std::pair{"5", "-5"}}) {
    Window("-5", x2, "-5", y2);
    try {
      Start(Everywhere, true);
      FAIL() << "no fault";
    } catch (const TArithFault& fault) { EXPECT_EQ(fault.Kind(), TFaultKind::DivisionByZero); }
    EXPECT_EQ(Count(White), 500 * 500);
  }
}

// Zoomed in far from the origin, an axis whose line lies beyond 32 bits of
// pixels is left out without a fault; the other axis and the curve are drawn.
TEST_F(ScanTest, AxisBeyond32BitsIsLeftOutAndTheCurveDrawn) {
  struct TCase {
    const char *Y1, *Y2, *Equation;
    bool XAxis; // the x axis (row 250) shows
  } cases[] = {
      {"0.9999999", "1.0000001", "x-y", false}, // both axes over 2e9 pixels away
      {"-5", "5", "y-1", true},                 // only the y axis far off
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Equation);
    Draw2D.FillPlane(255, 255, 255);
    Host.RowsFinished = 0;
    Window("0.9999999", "1.0000001", c.Y1, c.Y2);
    EXPECT_NO_THROW(Start(c.Equation, true));
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_GE(Host.RowsFinished, 499) << "to the last row the steps reach";
    EXPECT_GT(Count(CurveBlue), 450) << "a line across the window";
    int redAbove = 0; // above the x axis's numbers, right of the stripe
    for (int row = 0; row < 245; ++row)
      for (int column = 2; column < 500; ++column) redAbove += Pixel(column, row) == MarkRed;
    EXPECT_EQ(redAbove, 0) << "no y axis";
    EXPECT_EQ(Pixel(100, 250), c.XAxis ? MarkRed : White);
  }
}

TEST_F(ScanTest, RefusedEquationShowsAfterRowZeroMarks) {
  for (const char* equation : {"sinx", "1..2", "", "x+"}) {
    Draw2D.FillPlane(255, 255, 255);
    Host.Errors.clear();
    Start(equation);
    ASSERT_EQ(Host.Errors.size(), 1u) << equation;
    EXPECT_EQ(Host.Errors[0], equation == std::string("1..2") ? "Chybne cislo" : "Chybny vyraz");
    EXPECT_EQ(Host.RowsFinished, 0);
    EXPECT_EQ(Pixel(0, 0), MarkRed);
    EXPECT_EQ(Pixel(1, 0), MarkRed);
    EXPECT_EQ(Count(White), 500 * 500 - 2);
  }
}

TEST_F(ScanTest, EvaluatorFailureKeepsTheRowsAbove) {
  Start("sqrt(y)");
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors[0], "Záporný argument odmocniny");
  // Row 250 starts at the y that 250 steps of 0.02 down from 5 leave, just
  // above 0: row 251 is the first that starts below 0.
  const int rows = Host.RowsFinished;
  EXPECT_EQ(rows, 251);
  EXPECT_EQ(Pixel(0, rows), MarkRed) << "the failing row was begun";
  EXPECT_EQ(Pixel(0, rows + 1), White);
  EXPECT_LT(Draw2D.Vars.VarY, 0.0) << "VarY holds the failing point";
}

TEST_F(ScanTest, BadBoundTextShowsBadNumberAndDrawsNothing) {
  Window("-5", "abc", "-5", "5");
  Start(Everywhere, true);
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(Host.Errors[0], "Chybne cislo");
  EXPECT_EQ(Count(White), 500 * 500);
}

TEST_F(ScanTest, SuccessiveStartsSuperimpose) {
  Start("x^2+y^2-2");
  const int circle = Count(CurveBlue);
  Draw2D.CurveRed = 0;
  Draw2D.CurveGreen = 150;
  Draw2D.CurveBlue = 0;
  Start("x-y-3");
  EXPECT_EQ(Count(CurveBlue), circle) << "the line lies apart from the circle";
  EXPECT_GT(Count({0, 150, 0}), 300);
}

TEST_F(ScanTest, ClearBetweenRowsKeepsOnlyLaterRows) {
  Host.AfterRow = [this](int rows) {
    if (rows == 100) Draw2D.FillPlane(255, 255, 255);
  };
  Start("x^2+y^2+1");
  EXPECT_EQ(Pixel(0, 99), White);
  EXPECT_EQ(Pixel(0, 100), MarkRed);
  EXPECT_EQ(Count(MarkRed), 2 * 400);
}

TEST_F(ScanTest, WindowsThatDefeatTheStepsStayFinite) {
  // Steps far below the spacing of doubles at the bounds: the sums do not
  // move, and only the cell and row bounds end the scan.
  Window("1e15", "1.0000000000000001e15", "1e15", "1.0000000000000001e15");
  Start("x-x+1");
  EXPECT_EQ(Host.RowsFinished, 500);
  EXPECT_TRUE(Host.Errors.empty());
  EXPECT_EQ(Count(MarkRed), 1000);
}

} // namespace
