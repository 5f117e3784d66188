/*
 * Checks the window arithmetic around a scan: bounds written as text and read back, zooming by
 * drag and wheel, rounding, panning and refusing windows. These tests call free functions on plain
 * TWindow values and need no plane. The last two use the ScanTest fixture: one stops a running
 * scan through a stop token, the other compares a redrawn curve list with separate Starts, byte
 * for byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "scan/read_inputs.h"
#include "scan/redraw.h"
#include "scan/view.h"
#include "scan_fixture.h"

namespace {

// Compares bit patterns because == takes -0.0 and 0.0 as equal, and the "-0" case has to keep its
// sign.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(BoundTextTest, ReadsBackToTheSameDoubleAndIsShortest) {
  struct TCase {
    double Value;
    const char* Shortest; // nullptr: only the round trip is checked
  };
  const TCase cases[] = {
      {-5.0, "-5"},
      {0.1, "0.1"},
      {-0.0, "-0"},
      {1e-5, "1e-05"},
      {2.5e300, "2.5e+300"},
      {1.0 / 3.0, nullptr},
      {-5.0 + 10.0 * 137 / 500, nullptr},
      {std::numeric_limits<double>::max(), nullptr},
      {std::numeric_limits<double>::denorm_min(), nullptr},
      {std::nextafter(1.0, 2.0), nullptr},
      {123456.789, "123456.789"},
      {-10.0, "-10"},
      {1500.0, "1500"},
      {1e22, "1e+22"},
      {0.30000000000000004, "0.30000000000000004"},
  };
  for (const TCase& c : cases) {
    const std::string text = BoundText(c.Value);
    const std::optional<long double> read = ReadBound(text);
    ASSERT_TRUE(read.has_value()) << text;
    // ReadBound yields a long double, so the value is narrowed before the comparison; the round
    // trip is promised for the double only.
    EXPECT_TRUE(SameBits(static_cast<double>(*read), c.Value)) << text;
    if (c.Shortest) { EXPECT_EQ(text, c.Shortest); }
  }
  // Many zoom results: each reads back exactly.
  for (int i = 0; i < 2000; ++i) {
    // Mixes signs, divisors 1 to 7 and powers of ten from -20 to 19, so the values have long
    // fractions at many magnitudes; i = 1000 gives zero.
    const double value = (i - 1000) * 0.0137 / (i % 7 + 1) * std::pow(10.0, i % 40 - 20);
    const std::optional<long double> read = ReadBound(BoundText(value));
    ASSERT_TRUE(read && SameBits(static_cast<double>(*read), value)) << BoundText(value);
  }
}

TEST(ViewTest, DragZoomTakesThePixelRectangleInDouble) {
  const TWindow window{-5, 5, -5, 5};
  // The drag runs from column 300, row 400 up and left to column 100, row 150, so the corners must
  // be put in order. Columns 100 and 300 map to -5 + 10 * 100 / 500 = -3 and to 1; rows count
  // downwards, so row 150 is the top, 5 - 3 = 2, and row 400 the bottom, -3.
  const std::optional<TWindow> zoomed = DragZoom(window, 500, 500, 300, 400, 100, 150);
  ASSERT_TRUE(zoomed);
  EXPECT_EQ(*zoomed, (TWindow{-3, 1, -3, 2}));

  // Clipped to the raster; a drag shorter than 4 pixels both ways is a click.
  EXPECT_EQ(DragZoom(window, 500, 500, -20, -20, 250, 250), (TWindow{-5, 0, 0, 5}));
  EXPECT_FALSE(DragZoom(window, 500, 500, 10, 10, 13, 13));
  // Four pixels in one direction are enough, here 4 wide and 1 high, but a rectangle without any
  // height is refused even at that width.
  EXPECT_TRUE(DragZoom(window, 500, 500, 10, 10, 14, 11));
  EXPECT_FALSE(DragZoom(window, 500, 500, 10, 10, 14, 10)) << "no height";
  EXPECT_FALSE(DragZoom(window, 500, 500, -50, 10, -10, 300)) << "wholly left of the raster";
}

TEST(ViewTest, WheelZoomKeepsThePointUnderTheCursor) {
  const TWindow window{-5, 5, -2, 7};
  for (const double factor : {WheelZoomFactor, 1 / WheelZoomFactor, std::pow(WheelZoomFactor, 3)}) {
    const TWindow zoomed = ZoomAbout(window, 500, 400, 123, 321, factor);
    // The world point at column 123, row 321 of a 500 by 400 raster: x = -5 + 10 * 123 / 500 =
    // -2.54 in the starting window. It may move only by rounding, while the width becomes 10 /
    // factor.
    auto x = [](const TWindow& w) { return w.XMin + (w.XMax - w.XMin) * 123 / 500; };
    auto y = [](const TWindow& w) { return w.YMax - (w.YMax - w.YMin) * 321 / 400; };
    EXPECT_NEAR(x(zoomed), x(window), 1e-14);
    EXPECT_NEAR(y(zoomed), y(window), 1e-14);
    EXPECT_NEAR(zoomed.XMax - zoomed.XMin, 10 / factor, 1e-13);
  }
}

// Zoomed bounds are moved to short decimals, never by more than a tenth of the
// new window's pixel.
TEST(ViewTest, RoundWindowTakesTheShortestDecimalWithinATenthOfAPixel) {
  struct TCase {
    TWindow Exact;
    TWindow Rounded;
  };
  const double eps = std::numeric_limits<double>::epsilon();
  // The tolerance comes from the window's own width. In the first case it is 1.8 / 500 / 10 =
  // 0.00036, ample for -0.8; in the sixth it is about 2e-15, still more than the 3 * eps (about
  // 6.7e-16) by which the lower bound misses 1.
  const TCase cases[] = {
      {{-5 + 10.0 * 210 / 500, 1, -3, 2}, {-0.8, 1, -3, 2}}, // -0.7999999999999998
      {{0.1 + 0.2, 1.3, 0, 1}, {0.3, 1.3, 0, 1}},            // 0.30000000000000004
      {{-1e-17, 1, -1, 1}, {0, 1, -1, 1}},                   // noise about 0 is 0
      {{0.12345, 0.12355, 2, 3}, {0.12345, 0.12355, 2, 3}},  // a pixel of 2e-7: no shorter
      {{1.00003, 1.00103, 1, 2}, {1.00003, 1.00103, 1, 2}},
      {{1 + 3 * eps, 1 + 1e-11, 0, 1}, {1, 1.00000000001, 0, 1}},
      {{-1.7976931348623157e308, 0, 0, 1}, {-1.79769e308, 0, 0, 1}},                    // not the infinite -1.8e308
      {{-1.7976931348623157e308, 1e308, 0, 1}, {-1.7976931348623157e308, 1e308, 0, 1}}, // no finite pixel
  };
  for (const TCase& c : cases) {
    const TWindow rounded = RoundWindow(c.Exact, 500, 500);
    EXPECT_EQ(rounded, c.Rounded) << BoundText(rounded.XMin) << " " << BoundText(rounded.XMax) << " "
                                  << BoundText(rounded.YMin) << " " << BoundText(rounded.YMax);
  }
  // Many wheel zooms: each bound within a tenth of a pixel, and short.
  TWindow window{-5, 5, -5, 5};
  for (int notch = 0; notch < 60; ++notch) {
    const TWindow exact = ZoomAbout(window, 500, 400, 137 + notch, 362 - notch, WheelZoomFactor);
    const TWindow rounded = RoundWindow(exact, 500, 400);
    // A tenth of a pixel is the width over 500 * 10 and the height over 400 * 10.
    const double tenthX = (exact.XMax - exact.XMin) / 5000, tenthY = (exact.YMax - exact.YMin) / 4000;
    EXPECT_LE(std::fabs(rounded.XMin - exact.XMin), tenthX);
    EXPECT_LE(std::fabs(rounded.XMax - exact.XMax), tenthX);
    EXPECT_LE(std::fabs(rounded.YMin - exact.YMin), tenthY);
    EXPECT_LE(std::fabs(rounded.YMax - exact.YMax), tenthY);
    EXPECT_LE(BoundText(rounded.XMin).size(), 12u) << BoundText(rounded.XMin);
    // The next notch starts from the rounded window, so the bounds must stay short through
    // repeated rounding, not just after one zoom.
    window = rounded;
  }
}

TEST(ViewTest, PanMovesThePictureByPixels) {
  // Moving the picture 50 columns right brings in smaller x, by 10 * 50 / 500 = 1; moving it 25
  // rows up brings in smaller y, by 0.5.
  EXPECT_EQ(PanBy({-5, 5, -5, 5}, 500, 500, 50, -25), (TWindow{-6, 4, -5.5, 4.5}));
}

TEST(ViewTest, WindowsThatCannotBeDrawnAreNamed) {
  const double huge = std::numeric_limits<double>::max();
  struct TCase {
    TWindow Window;
    bool Drawable;
  };
  // Reversed bounds are drawable, equal or infinite ones are not, nor is a width that overflows.
  // Steps must also be distinguishable: over 1 to 1 + 1e-13 a cell is 2e-16 wide, less than the
  // 2.2e-16 between doubles just above 1, while 1e-12 gives 2e-15, about nine such spacings.
  const TCase cases[] = {
      {{-5, 5, -5, 5}, true},
      {{5, -5, -5, 5}, true},
      {{1e-300, 2e-300, -1, 1}, true},
      {{1e15, 1e15 + 0.1, -5, 5}, false},
      {{1, 1, -5, 5}, false},
      {{-huge, huge, -5, 5}, false},
      {{-5, 5, 0, std::numeric_limits<double>::infinity()}, false},
      {{1, 1 + 1e-13, -5, 5}, false},
      {{1, 1 + 1e-12, -5, 5}, true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(WindowProblem(c.Window, 500, 500).empty(), c.Drawable)
        << c.Window.XMin << " " << c.Window.XMax << " " << c.Window.YMin << " " << c.Window.YMax;
}

// A sink that asks the scan to stop after some rows.
class TStoppingSink : public TRowSink {
public:
  TStoppingSink(std::stop_source& source, int after) : Source(source), After(after) {}
  void Row(const TRowMarks& marks) override {
    Rows.push_back(marks.Row);
    // The request is made inside the tenth Row call, so the test shows that this row is kept and
    // no eleventh one is delivered. The sink holds the source by reference, so the source has to
    // outlive it.
    if (static_cast<int>(Rows.size()) == After) Source.request_stop();
  }
  std::vector<int> Rows;

private:
  std::stop_source& Source;
  int After;
};

TEST_F(ScanTest, StopEndsTheScanBetweenRows) {
  const TScanPlan plan = PrepareScan(Draw2D, TCurve{"x^2+y^2-4"}, TWindow{});
  std::stop_source source;
  TStoppingSink sink(source, 10);
  const TScanResult result = RunScan(plan, sink, source.get_token());
  EXPECT_EQ(result.End, TScanEnd::Stopped);
  EXPECT_EQ(sink.Rows, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The curve list drawn again equals its Starts run one after the other on a
// white plane, parameters and colours included.
TEST_F(ScanTest, CurveListDrawsAsItsStartsDid) {
  TCurve circle{"x^2+y^2-4"};
  TCurve line{"x-y-1", {0, 150, 0}, false};
  TCurve failing{"sqrt(y)", {200, 0, 200}};
  const TWindow window{-3, 3, -2, 4};
  TDraw2D listed;
  listed.SetPlaneSize(500, 500);
  DrawCurveList(listed, {circle, failing, line}, window);

  // The bounds are set once for all three Starts, since Start replaces only the equation and the
  // axes choice.
  Window("-3", "3", "-2", "4");
  for (const TCurve& curve : {circle, failing, line}) {
    Draw2D.CurveRed = curve.Colour.Red;
    Draw2D.CurveGreen = curve.Colour.Green;
    Draw2D.CurveBlue = curve.Colour.Blue;
    Start(curve.Equation, curve.ShowAxes);
  }
  // Only sqrt(y) reports an error, once the rows pass below y = 0. Its partial picture stays, and
  // the line after it must still be drawn in both runs.
  ASSERT_EQ(Host.Errors.size(), 1u);
  EXPECT_EQ(std::memcmp(listed.Image1.Bits(), Draw2D.Image1.Bits(), 500 * Draw2D.Image1.BytesPerLine()), 0);
}

} // namespace
