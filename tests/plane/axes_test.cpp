#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/arith_fault.h"
#include "plane/axis_ticks.h"
#include "plane/draw2d.h"
#include "test_pictures.h"

namespace {

constexpr TRgb White{255, 255, 255};
constexpr TRgb AxisRed{200, 0, 0};

struct TRange {
  double Low, High;
};

TEST(AxisTicks, StepIsTheFirstNearPowerOfTenHeldThreeTimes) {
  struct TCase {
    TRange Range;
    double Step;
    int Exponent;
  };
  const TCase cases[] = {
      {{-5, 5}, 1.0000000000000004, 0},                                            // 30 tenths of 1e30
      {{0, 10}, 1.0000000000000004, 0},                                            // 10 / 10.000000000000004 < 3
      {{2.5, 7.5}, 1.0000000000000004, 0}, {{-1.5, 1.5}, 0.10000000000000005, -1}, // 3 / 1.0000000000000004 < 3
      {{1, 2}, 0.10000000000000005, -1},   {{0, 4e30}, 1e30, 30},                  // found at once
      {{-1e300, 1e300}, 1e30, 30},
  };
  for (const TCase& c : cases) {
    const TTickStep tick = FindTickStep(c.Range.Low, c.Range.High);
    EXPECT_EQ(tick.Step, c.Step) << c.Range.Low << ".." << c.Range.High;
    EXPECT_EQ(tick.Exponent, c.Exponent) << c.Range.Low << ".." << c.Range.High;
  }
  // Not quite powers of ten: each tenth is an extended product rounded to
  // double, and the rounding errors add up.
  double step = 1e30;
  for (int pass = 1; pass <= 31; ++pass) {
    step = static_cast<double>(step * 0.1L);
    if (pass == 30) { EXPECT_EQ(FindTickStep(-5, 5).Step, step); }
    if (pass == 31) { EXPECT_EQ(FindTickStep(-1.5, 1.5).Step, step); }
  }
  EXPECT_NE(FindTickStep(-5, 5).Step, 1.0);
}

TEST(AxisTicks, StepSearchFaultsOnAnEmptyOrReversedRange) {
  struct TCase {
    TRange Range;
    TFaultKind Kind;
  };
  const TCase cases[] = {
      {{5, -5}, TFaultKind::DivisionByZero}, // the step shrinks to 0 first
      {{1e-300, -1e300}, TFaultKind::DivisionByZero},
      {{3, 3}, TFaultKind::InvalidOperation}, // 0 / 0
  };
  for (const TCase& c : cases) {
    try {
      FindTickStep(c.Range.Low, c.Range.High);
      ADD_FAILURE() << "no fault for " << c.Range.Low << ".." << c.Range.High;
    } catch (const TArithFault& fault) { EXPECT_EQ(fault.Kind(), c.Kind) << c.Range.Low << ".." << c.Range.High; }
  }
}

TEST(AxisTicks, IndicesRunFromTheFirstTickToBeforeTheLastMultiple) {
  struct TCase {
    TRange Range;
    std::int64_t First, Last;
  };
  const TCase cases[] = {
      {{-5, 5}, -4, 3}, // -5 * step < -5 and 5 * step > 5
      {{-1.5, 1.5}, -14, 13},
      {{0, 10}, 1, 8},      // no tick 0 when low = 0
      {{2.5, 7.5}, 2, 6},   // the first tick lies below low
      {{-0.5, 9.5}, -1, 8}, // at most -1 for a negative low
      {{1, 2}, 9, 18},
      {{-0.5, 3}, -1, 1},
      {{1e6, 1e6 + 10}, 999999, 1000008},
      {{1e9, 1e9 + 1}, 9999999999, 10000000008}, // beyond 32 bits, still exact
      {{-1e300, 1e300}, -TickIndexBound, TickIndexBound - 1},
  };
  for (const TCase& c : cases) {
    const TTickStep tick = FindTickStep(c.Range.Low, c.Range.High);
    const TTickIndices ticks = FindTickIndices(c.Range.Low, c.Range.High, tick.Step);
    EXPECT_EQ(ticks.First, c.First) << c.Range.Low << ".." << c.Range.High;
    EXPECT_EQ(ticks.Last, c.Last) << c.Range.Low << ".." << c.Range.High;
  }
}

enum class TAxis { X, Y };

struct TTick {
  std::int64_t Number;
  int Along; // the tick's column on the x axis, its row on the y axis
};

// The described picture of one axis on a white 500 x 500 raster, built from
// the table of places: the line from the low end's pixel up to the high end's
// (excluded), marks from 3 pixels before the axis to 2 after, the numbers,
// and the note at the high end. The low end of an x axis is at column 0, the
// high end at column 500; on a y axis they are rows 500 and 0, so the line
// leaves out row 0.
TRaster ExpectedAxis(TAxis axis, int across, const std::vector<TTick>& ticks, const std::string& exponent) {
  const int lineStart = axis == TAxis::X ? 0 : 500, noteAlong = axis == TAxis::X ? 500 : 0;
  TRaster raster;
  raster.SetSize(500, 500);
  FillRaster(raster, White);
  TCanvas canvas(raster);
  canvas.FontColor = AxisRed;
  canvas.TextBackground = TTextBackground::Transparent;
  const auto put = [&](int along, int acrossPixel) {
    const int column = axis == TAxis::X ? along : acrossPixel, row = axis == TAxis::X ? acrossPixel : along;
    if (raster.Contains(column, row)) {
      std::uint8_t* pixel = raster.ScanLine(row) + 3 * column;
      pixel[0] = AxisRed.Blue, pixel[1] = AxisRed.Green, pixel[2] = AxisRed.Red;
    }
  };
  for (int along = lineStart; along != noteAlong; along += lineStart < noteAlong ? 1 : -1) put(along, across);
  for (const TTick& tick : ticks) {
    for (int offset = -3; offset < 3; ++offset) put(tick.Along, across + offset);
    if (axis == TAxis::X)
      canvas.TextOut(tick.Along + 3, across + 5, std::to_string(tick.Number));
    else
      canvas.TextOut(across - 25, tick.Along - 15, std::to_string(tick.Number));
  }
  if (axis == TAxis::X) {
    canvas.TextOut(noteAlong - 40, across + 5, "*10");
    canvas.TextOut(noteAlong - 20, across + 1, exponent);
  } else {
    canvas.TextOut(across + 5, noteAlong + 10, "*10");
    canvas.TextOut(across + 25, noteAlong + 3, exponent);
  }
  return raster;
}

// Ticks numbered first .. last at the pixel round(origin + k * pixelsPerTick).
std::vector<TTick> TickRun(std::int64_t first, std::int64_t last, double origin, double pixelsPerTick) {
  std::vector<TTick> ticks;
  for (std::int64_t k = first; k <= last; ++k)
    ticks.push_back({k, static_cast<int>(std::lround(origin + static_cast<double>(k) * pixelsPerTick))});
  return ticks;
}

struct TAxisCase {
  const char* Name;
  TAxis Axis;
  TRange Range;      // of the drawn axis
  TRange OtherRange; // of the other coordinate
  int Across;        // the axis's row (x axis) or column (y axis)
  std::vector<TTick> Ticks;
  std::string Exponent;
};

void PrintTo(const TAxisCase& c, std::ostream* out) { *out << c.Name; }

class AxisPictures : public ::testing::TestWithParam<TAxisCase> {};

TEST_P(AxisPictures, MatchTheTableOfPlaces) {
  const TAxisCase& c = GetParam();
  TDraw2D plane;
  plane.SetPlaneSize(500, 500);
  plane.FillPlane(255, 255, 255);
  if (c.Axis == TAxis::X) {
    plane.SetWorld(c.Range.Low, c.Range.High, c.OtherRange.Low, c.OtherRange.High);
    plane.DrawXAxis(c.Range.Low, c.Range.High, 0, 200, 0, 0);
  } else {
    plane.SetWorld(c.OtherRange.Low, c.OtherRange.High, c.Range.Low, c.Range.High);
    plane.DrawYAxis(c.Range.Low, c.Range.High, 0, 200, 0, 0);
  }
  EXPECT_EQ(RasterDifference(plane.Image1, ExpectedAxis(c.Axis, c.Across, c.Ticks, c.Exponent)), "");
}

const TRange Standard{-5, 5};

INSTANTIATE_TEST_SUITE_P(
    Windows, AxisPictures,
    ::testing::Values(
        TAxisCase{"x_minus5_to_5", TAxis::X, Standard, Standard, 250, TickRun(-4, 3, 250, 50), "0"},
        TAxisCase{"y_minus5_to_5", TAxis::Y, Standard, Standard, 250, TickRun(-4, 3, 250, -50), "0"},
        TAxisCase{"x_minus1_5_to_1_5", TAxis::X, {-1.5, 1.5}, Standard, 250, TickRun(-14, 13, 250, 50.0 / 3), "-1"},
        TAxisCase{"y_minus1_5_to_1_5", TAxis::Y, {-1.5, 1.5}, Standard, 250, TickRun(-14, 13, 250, -50.0 / 3), "-1"},
        TAxisCase{"x_0_to_10", TAxis::X, {0, 10}, Standard, 250, TickRun(1, 8, 0, 50), "0"},
        TAxisCase{"x_2_5_to_7_5", TAxis::X, {2.5, 7.5}, Standard, 250, TickRun(2, 6, -250, 100), "0"},
        TAxisCase{"x_minus0_5_to_9_5", TAxis::X, {-0.5, 9.5}, Standard, 250, TickRun(-1, 8, 25, 50), "0"},
        // The axis at row 1000, below the raster: nothing shows.
        TAxisCase{"x_below_y_1_to_2", TAxis::X, Standard, {1, 2}, 1000, {}, "0"},
        // Ticks counted far from 0 are found directly.
        TAxisCase{"x_1e6", TAxis::X, {1e6, 1e6 + 10}, Standard, 250, TickRun(999999, 1000008, -50e6, 50), "0"},
        // Indices stay within 32 bits: tick 2147483648 (column 400) is left out ...
        TAxisCase{"x_top_of_32_bits",
                  TAxis::X,
                  {2147483640, 2147483650},
                  Standard,
                  250,
                  TickRun(2147483639, 2147483647, -107374182000.0, 50),
                  "0"},
        // ... and so is tick -2147483649 (column 50).
        TAxisCase{"x_bottom_of_32_bits",
                  TAxis::X,
                  {-2147483650, -2147483640},
                  Standard,
                  250,
                  TickRun(-2147483648, -2147483641, 107374182500.0, 50),
                  "0"},
        // Every tick index lies beyond 32 bits: the line and the note remain.
        TAxisCase{"x_1e9", TAxis::X, {1e9, 1e9 + 1}, Standard, 250, {}, "-1"},
        TAxisCase{"y_1e9", TAxis::Y, {1e9, 1e9 + 1}, Standard, 250, {}, "-1"}),
    [](const ::testing::TestParamInfo<TAxisCase>& test) { return std::string(test.param.Name); });

TEST(Axes, ReversedRangeDrawsTheLineThenFaults) {
  TDraw2D plane;
  plane.SetPlaneSize(500, 500);
  plane.FillPlane(255, 255, 255);
  plane.SetWorld(5, -5, -5, 5);
  try {
    plane.DrawXAxis(5, -5, 0, 200, 0, 0);
    ADD_FAILURE() << "no fault";
  } catch (const TArithFault& fault) { EXPECT_EQ(fault.Kind(), TFaultKind::DivisionByZero); }
  TRaster lineOnly;
  lineOnly.SetSize(500, 500);
  FillRaster(lineOnly, White);
  for (int column = 0; column < 500; ++column) {
    std::uint8_t* pixel = lineOnly.ScanLine(250) + 3 * column;
    pixel[0] = 0, pixel[1] = 0, pixel[2] = 200;
  }
  EXPECT_EQ(RasterDifference(plane.Image1, lineOnly), "");
}

// An axis whose line lies beyond 32 bits of pixels is left out without a
// fault; the other axis is drawn as ever.
TEST(Axes, AxisLineBeyond32BitsIsLeftOut) {
  TRaster white;
  white.SetSize(500, 500);
  FillRaster(white, White);
  // A y range of 500/512 makes 512 rows per unit: the x axis lies at row
  // 512 * (y to), exactly. The y axis lies far off in these windows.
  const double span = 500.0 / 512;
  const auto below = [&](double high) { return TRange{high - span, high}; };
  const TRange far{1e9, 1e9 + 1};
  struct TCase {
    const char* Name;
    TRange X, Y;
    TRaster Picture;
  } cases[] = {
      {"x axis at row 5e11", Standard, {1e9, 1e9 + 1}, ExpectedAxis(TAxis::Y, 250, {}, "-1")},
      {"y axis at column -5e11", {1e9, 1e9 + 1}, Standard, ExpectedAxis(TAxis::X, 250, {}, "-1")},
      {"both near (1, 1)", {0.9999999, 1.0000001}, {0.9999999, 1.0000001}, white},
      {"x axis at row 2^31", far, below(4194304), white},
      {"x axis at row -2^31 - 1", far, below(-4194304 - 1.0 / 512), white},
      // Just within 32 bits: drawn, off the raster.
      {"x axis at row 2^31 - 1", far, below(4194304 - 1.0 / 512), white},
      {"x axis at row -2^31", far, below(-4194304), white},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDraw2D plane;
    plane.SetPlaneSize(500, 500);
    plane.FillPlane(255, 255, 255);
    plane.SetWorld(c.X.Low, c.X.High, c.Y.Low, c.Y.High);
    EXPECT_NO_THROW(plane.DrawXAxis(c.X.Low, c.X.High, 0, 200, 0, 0));
    EXPECT_NO_THROW(plane.DrawYAxis(c.Y.Low, c.Y.High, 0, 200, 0, 0));
    EXPECT_EQ(RasterDifference(plane.Image1, c.Picture), "");
  }
}

// An axis left out still needs a range that holds its ticks.
TEST(Axes, AxisLeftOutStillFaultsOnAReversedRange) {
  TDraw2D plane;
  plane.SetPlaneSize(500, 500);
  plane.FillPlane(255, 255, 255);
  plane.SetWorld(5, -5, 1e9, 1e9 + 1);
  try {
    plane.DrawXAxis(5, -5, 0, 200, 0, 0);
    ADD_FAILURE() << "no fault";
  } catch (const TArithFault& fault) { EXPECT_EQ(fault.Kind(), TFaultKind::DivisionByZero); }
}

// A window so wide that the 32-bit indices all fall on one pixel ends in
// useful time, with the marks on the axis.
TEST(Axes, HugeRangeEnds) {
  TDraw2D plane;
  plane.SetPlaneSize(500, 500);
  plane.FillPlane(255, 255, 255);
  plane.SetWorld(-1e300, 1e300, -5, 5);
  plane.DrawXAxis(-1e300, 1e300, 0, 200, 0, 0);
  EXPECT_EQ(PixelAt(plane.Image1, 250, 247), AxisRed);
  EXPECT_EQ(PixelAt(plane.Image1, 250, 253), White);
}

// Both axes of the start-up window, compared with a picture checked by eye
// against the table of places. On a mismatch the drawn picture is written to
// the working directory for inspection.
TEST(Axes, GoldenPictureOfTheStandardWindow) {
  TDraw2D plane;
  plane.SetPlaneSize(500, 500);
  plane.FillPlane(255, 255, 255);
  plane.SetWorld(-5, 5, -5, 5);
  plane.DrawXAxis(-5, 5, 0, 200, 0, 0);
  plane.DrawYAxis(-5, 5, 0, 200, 0, 0);

  const std::optional<TBitmap> drawn = ToBitmap(plane.Image1, White, AxisRed);
  ASSERT_TRUE(drawn) << "colours other than white and the axis red";
  const std::optional<TBitmap> golden = ReadPbm(std::string(PLANE_TEST_DATA) + "/axes_minus5_to_5.pbm");
  const bool same =
      golden && golden->Width == drawn->Width && golden->Height == drawn->Height && golden->Ink == drawn->Ink;
  if (!same) WritePbm("axes_minus5_to_5.actual.pbm", *drawn);
  ASSERT_TRUE(golden) << "golden picture missing";
  EXPECT_TRUE(same) << "differs from the golden picture; see axes_minus5_to_5.actual.pbm";
}

} // namespace

namespace {

// The axes of a window over a side x side raster at a mark scale.
TRaster AxesAt(double low, double high, int side, int scale) {
  TDraw2D plane;
  plane.SetPlaneSize(side, side);
  plane.FillPlane(255, 255, 255);
  plane.MarkScale = scale;
  plane.SetWorld(low, high, low, high);
  plane.DrawXAxis(low, high, 0, 200, 0, 0);
  plane.DrawYAxis(low, high, 0, 200, 0, 0);
  return plane.Image1;
}

// Each pixel as a scale x scale block.
TRaster BlownUp(const TRaster& raster, int scale) {
  TRaster big;
  big.SetSize(raster.Width() * scale, raster.Height() * scale);
  for (int row = 0; row < big.Height(); ++row)
    for (int column = 0; column < big.Width(); ++column)
      std::copy_n(raster.ScanLine(row / scale) + 3 * (column / scale), 3, big.ScanLine(row) + 3 * column);
  return big;
}

} // namespace

// Where every tick and the axes' lines fall on whole pixels at both sizes,
// the axes at mark scale s on s times the raster are those of scale 1 blown
// up: lines s pixels thick, each font pixel an s x s block.
TEST(Axes, ScaledMarksAreTheUnscaledOnesBlownUp) {
  struct TCase {
    TRange Range;
    int Side;
  };
  const TCase cases[] = {{{-5, 5}, 200}, {{-2.5, 2.5}, 200}, {{-1, 3}, 160}, {{-40, 10}, 250}};
  for (const TCase& c : cases)
    for (const int scale : {2, 3}) {
      const TRaster small = AxesAt(c.Range.Low, c.Range.High, c.Side, 1);
      EXPECT_EQ(RasterDifference(AxesAt(c.Range.Low, c.Range.High, c.Side * scale, scale), BlownUp(small, scale)), "")
          << c.Range.Low << ".." << c.Range.High << " at scale " << scale;
    }
}

// Opaque texts fill their scaled cell; the font pixels are blocks.
TEST(Canvas, ScaledTextIsTheUnscaledOneBlownUp) {
  TRaster small, big;
  small.SetSize(40, 20);
  big.SetSize(80, 40);
  FillRaster(small, {0, 0, 255});
  FillRaster(big, {0, 0, 255});
  TCanvas one(small), two(big);
  two.TextScale = 2;
  one.TextOut(3, 2, "-1*7");
  two.TextOut(6, 4, "-1*7");
  EXPECT_EQ(RasterDifference(big, BlownUp(small, 2)), "");
}
