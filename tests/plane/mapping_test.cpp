/*
 * Checks how TDraw2D maps a world window to pixels and how it writes to its raster. SetWorld turns
 * a window into scales and shifts, PixelX and PixelY apply and round them, and PlotPoint uses the
 * result to set a pixel, so the tests follow that order and end with FillPlane and PutPixel.
 * Results that cannot be represented are expected as a TArithFault of a given kind. The fixture
 * supplies a white 500 x 500 plane and counts repaint calls, a count that tests reset after their
 * own preparation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/arith_fault.h"
#include "engine/messages.h"
#include "plane/draw2d.h"
#include "test_pictures.h"

namespace {

constexpr TRgb White{255, 255, 255};

// The bounds may be reversed or equal: several cases depend on a negative scale or on a division
// by zero, so nothing here puts them in order.
struct TWindow {
  double XMin, XMax, YMin, YMax;
};

void SetWorld(TDraw2D& plane, const TWindow& w) { plane.SetWorld(w.XMin, w.XMax, w.YMin, w.YMax); }

class PlaneMapping : public ::testing::Test {
protected:
  void SetUp() override {
    Plane.OnRepaint = [this] { ++Repaints; };
    Plane.SetPlaneSize(500, 500);
    Plane.FillPlane(255, 255, 255);
    // Reset last, because FillPlane above calls OnRepaint; each test then starts counting from
    // zero.
    Repaints = 0;
  }

  int CountNotWhite() const {
    int count = 0;
    for (int row = 0; row < Plane.Image1.Height(); ++row)
      for (int column = 0; column < Plane.Image1.Width(); ++column)
        count += PixelAt(Plane.Image1, column, row) != White;
    return count;
  }

  TDraw2D Plane;
  int Repaints = 0;
};

// Uses a plain TEST, since the fixture would already have sized and filled the plane.
TEST(Plane, StartsWithEveryFieldZero) {
  const TDraw2D plane;
  EXPECT_EQ(plane.Image1.Width(), 0);
  EXPECT_EQ(plane.Image1.Height(), 0);
  for (double field : {plane.ScaleX, plane.ScaleY, plane.ShiftX, plane.ShiftY}) EXPECT_EQ(field, 0.0);
  EXPECT_EQ(plane.CurveRed + plane.CurveGreen + plane.CurveBlue, 0);
}

TEST_F(PlaneMapping, SetWorldStoresScalesAndShifts) {
  struct TCase {
    TWindow Window;
    double ScaleX, ScaleY, ShiftX, ShiftY;
  };
  // With 500 pixels each way, a scale is 500 / (max - min), ShiftX is -XMin * ScaleX and ShiftY is
  // YMax * ScaleY. For the last window, x gives 500 / 5 = 100 and -2.5 * 100 = -250, y gives 500 /
  // 10 = 50 and 9.5 * 50 = 475. These values are exact in a double, so EXPECT_EQ needs no
  // tolerance.
  const TCase cases[] = {
      {{-5, 5, -5, 5}, 50, 50, 250, 250},          {{5, -5, -5, 5}, -50, 50, 250, 250}, // reversed: mirrored, no error
      {{-5, 5, 5, -5}, 50, -50, 250, 250},         {{0, 10, 1, 2}, 50, 500, 0, 1000},
      {{2.5, 7.5, -0.5, 9.5}, 100, 50, -250, 475},
  };
  for (const TCase& c : cases) {
    SetWorld(Plane, c.Window);
    EXPECT_EQ(Plane.ScaleX, c.ScaleX);
    EXPECT_EQ(Plane.ScaleY, c.ScaleY);
    EXPECT_EQ(Plane.ShiftX, c.ShiftX);
    EXPECT_EQ(Plane.ShiftY, c.ShiftY);
  }
  // Far from the origin the shift is large but still exact: (1e9 + 1) * 500. The x scale, 500 / 3,
  // is not exact and is not compared.
  Plane.SetWorld(-1, 2, 1e9, 1e9 + 1);
  EXPECT_EQ(Plane.ShiftY, 500000000500.0);
}

TEST_F(PlaneMapping, PixelsRoundHalvesToEven) {
  struct TCase {
    TWindow Window;
    char Axis;
    double Value;
    int Pixel;
  };
  const TWindow standard{-5, 5, -5, 5};
  // A column is ShiftX + ScaleX * x and a row is ShiftY - ScaleY * y, as rows grow downwards. So x
  // = 0.25 gives 262.5, which rounds to 262, and x = 0.75 gives 287.5, which rounds to 288; y =
  // 0.25 gives 237.5 and row 238. At the lower limit, -2147483648.5 is a tie that goes to the even
  // INT_MIN and still fits.
  const TCase cases[] = {
      {standard, 'x', 0, 250},
      {standard, 'y', 0, 250},
      {standard, 'x', -5, 0},
      {standard, 'x', 5, 500},
      {standard, 'y', 5, 0},
      {standard, 'y', -5, 500},
      {standard, 'x', 0.25, 262},
      {standard, 'x', 0.75, 288},
      {standard, 'y', 0.25, 238},
      {standard, 'y', 0.75, 212},
      {standard, 'x', -0.25, 238},
      {standard, 'y', -0.25, 262},
      {standard, 'x', -100, -4750},
      {standard, 'y', 1e7, -499999750},
      {{5, -5, -5, 5}, 'x', 5, 0},
      {{5, -5, -5, 5}, 'x', -5, 500},
      {{5, -5, -5, 5}, 'x', 0.25, 238},
      // The largest values that still fit 32 bits.
      {{0, 500, 0, 500}, 'x', 2147483647.4, INT_MAX},
      {{0, 500, 0, 500}, 'x', -2147483648.5, INT_MIN},
  };
  for (const TCase& c : cases) {
    SetWorld(Plane, c.Window);
    const int pixel = c.Axis == 'x' ? Plane.PixelX(c.Value) : Plane.PixelY(c.Value);
    EXPECT_EQ(pixel, c.Pixel) << c.Axis << " = " << c.Value;
  }
}

TEST_F(PlaneMapping, PixelsOutside32BitsRaiseInvalidOperation) {
  struct TCase {
    TWindow Window;
    char Axis;
    double Value;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // The limit applies after rounding: 2147483647.5 is a tie whose even neighbour is 2147483648,
  // one above INT_MAX. In the first case row 0 of the world would lie at about 5e11.
  const TCase cases[] = {
      {{-5, 5, 1e9, 1e9 + 1}, 'y', 0}, // the x axis of a window far above the origin
      {{0, 500, 0, 500}, 'x', 2147483647.5}, {{0, 500, 0, 500}, 'x', -2147483649.0}, {{-5, 5, -5, 5}, 'x', 1e300},
      {{-5, 5, -5, 5}, 'y', -inf},           {{-5, 5, -5, 5}, 'x', std::nan("")},
  };
  for (const TCase& c : cases) {
    SetWorld(Plane, c.Window);
    // Caught by hand rather than with EXPECT_THROW, because the kind and the message of the fault
    // are checked too.
    try {
      (void)(c.Axis == 'x' ? Plane.PixelX(c.Value) : Plane.PixelY(c.Value));
      ADD_FAILURE() << "no fault for " << c.Axis << " = " << c.Value;
    } catch (const TArithFault& fault) {
      EXPECT_EQ(fault.Kind(), TFaultKind::InvalidOperation) << c.Axis << " = " << c.Value;
      EXPECT_STREQ(fault.what(), Messages::FaultInvalidOperation);
    }
  }
}

// The fields are stored one by one, so an empty y range leaves ScaleX new
// and the rest as they were.
TEST_F(PlaneMapping, EmptyRangeRaisesDivisionByZeroAfterTheFieldsBeforeIt) {
  struct TCase {
    TWindow Window;
    double ScaleX, ScaleY, ShiftX, ShiftY;
  };
  // Only the second window gets past the x scale: ScaleX becomes 500 / 10 = 50 before the y
  // division faults, and both shifts keep their old values because they are stored after the two
  // scales.
  const TCase cases[] = {
      {{0, 0, -5, 5}, 25, 25, 0, 500},
      {{-5, 5, 3, 3}, 50, 25, 0, 500},
      {{7, 7, 3, 3}, 25, 25, 0, 500},
  };
  for (const TCase& c : cases) {
    // Restores the known state 25, 25, 0, 500 before each case; without it the ScaleX of 50 left
    // by the second case would carry over into the third.
    Plane.SetWorld(0, 20, 0, 20);
    try {
      SetWorld(Plane, c.Window);
      ADD_FAILURE() << "no fault";
    } catch (const TArithFault& fault) {
      EXPECT_EQ(fault.Kind(), TFaultKind::DivisionByZero);
      EXPECT_STREQ(fault.what(), Messages::FaultDivisionByZero);
    }
    EXPECT_EQ(Plane.ScaleX, c.ScaleX);
    EXPECT_EQ(Plane.ScaleY, c.ScaleY);
    EXPECT_EQ(Plane.ShiftX, c.ShiftX);
    EXPECT_EQ(Plane.ShiftY, c.ShiftY);
  }
}

TEST_F(PlaneMapping, ScaleBeyondDoubleRangeRaisesOverflow) {
  try {
    // The width 1e-320 is tiny but not zero, so this is no division by zero: 500 / 1e-320 is about
    // 5e322, beyond the largest double of about 1.8e308.
    Plane.SetWorld(0, 1e-320, -5, 5);
    ADD_FAILURE() << "no fault";
  } catch (const TArithFault& fault) { EXPECT_EQ(fault.Kind(), TFaultKind::Overflow); }
}

TEST_F(PlaneMapping, PlotPointSetsOnlyPixelsOnTheRaster) {
  struct TCase {
    TWorldPoint Point;
    int Column, Row; // -1: nothing drawn
  };
  // The left and top edges of the window are on the raster, the right and bottom ones are not: x =
  // 5 maps to column 500, one past the last, while x = 4.98 maps to 499.
  const TCase cases[] = {
      {{-5, 5}, 0, 0},   {{0, 0}, 250, 250},  {{4.98, -4.98}, 499, 499}, {{0.25, 0.75}, 262, 212}, {{5, 0}, -1, -1},
      {{0, -5}, -1, -1}, {{-5.1, 0}, -1, -1}, {{0, 5.1}, -1, -1},        {{-1000, 1000}, -1, -1},
  };
  for (const TCase& c : cases) {
    Plane.FillPlane(255, 255, 255);
    Plane.SetWorld(-5, 5, -5, 5);
    // FillPlane has just raised the count; from here on it shows that PlotPoint itself does not
    // repaint.
    Repaints = 0;
    Plane.PlotPoint(c.Point, 0, 0, 200);
    SCOPED_TRACE(::testing::Message() << "point (" << c.Point.x << ", " << c.Point.y << ")");
    if (c.Column < 0) {
      EXPECT_EQ(CountNotWhite(), 0);
    } else {
      EXPECT_EQ(CountNotWhite(), 1);
      EXPECT_EQ(PixelAt(Plane.Image1, c.Column, c.Row), (TRgb{0, 0, 200}));
    }
    EXPECT_EQ(Repaints, 0);
  }
}

// Both positions are computed even when the first is already off the raster.
TEST_F(PlaneMapping, PlotPointFaultsOnEitherCoordinate) {
  Plane.SetWorld(-5, 5, -5, 5);
  EXPECT_THROW(Plane.PlotPoint({1e300, 0}, 0, 0, 200), TArithFault);
  // Here x maps to column -49750, which is off the raster but fits an int, so the fault can only
  // come from y.
  EXPECT_THROW(Plane.PlotPoint({-1000, 1e300}, 0, 0, 200), TArithFault);
}

TEST_F(PlaneMapping, FillPlaneWritesBlueGreenRedThenRepaints) {
  Plane.FillPlane(200, 0, 0);
  EXPECT_EQ(Repaints, 1);
  for (int row = 0; row < 500; ++row) {
    const std::uint8_t* bytes = Plane.Image1.ScanLine(row);
    for (int i = 0; i < 1500; i += 3) {
      ASSERT_EQ(bytes[i], 0) << row;
      ASSERT_EQ(bytes[i + 1], 0) << row;
      ASSERT_EQ(bytes[i + 2], 200) << row;
    }
  }
}

TEST_F(PlaneMapping, FillPlaneLeavesRowPaddingAlone) {
  Plane.SetPlaneSize(3, 2);
  Plane.FillPlane(1, 2, 3);
  // Three pixels take 9 bytes and rows are padded to a multiple of 4, hence 12 bytes per row. The
  // colour has no zero component, so a fill running into the padding would show.
  const std::vector<std::uint8_t> expected = {3, 2, 1, 3, 2, 1, 3, 2, 1, 0, 0, 0, 3, 2, 1, 3, 2, 1, 3, 2, 1, 0, 0, 0};
  EXPECT_EQ(std::vector<std::uint8_t>(Plane.Image1.Bits(), Plane.Image1.Bits() + 24), expected);
}

TEST_F(PlaneMapping, FillPlaneOfAnEmptyRasterStillRepaints) {
  Plane.SetPlaneSize(0, 500);
  Plane.FillPlane(1, 2, 3);
  // The resize and the fill together call OnRepaint once.
  EXPECT_EQ(Repaints, 1);
}

TEST_F(PlaneMapping, PutPixelWritesInsideAndIgnoresAnythingElse) {
  Plane.PutPixel(499, 0, 10, 20, 30);
  const std::uint8_t* pixel = Plane.Image1.ScanLine(0) + 3 * 499;
  EXPECT_EQ(pixel[0], 30);
  EXPECT_EQ(pixel[1], 20);
  EXPECT_EQ(pixel[2], 10);

  // Taken after the valid write, so that pixel is part of the reference. The whole buffer is
  // compared because rows of 1500 bytes have no padding: an unchecked column 500 would land in a
  // neighbouring row.
  const std::vector<std::uint8_t> before(Plane.Image1.Bits(), Plane.Image1.Bits() + 500 * 1500);
  for (const auto& [column, row] : {std::pair{-1, 0},
                                    {500, 0},
                                    {0, -1},
                                    {0, 500},
                                    {INT_MIN, INT_MIN},
                                    {INT_MAX, INT_MAX},
                                    {INT_MAX, 0},
                                    {0, INT_MIN}})
    Plane.PutPixel(column, row, 1, 2, 3);
  EXPECT_EQ(std::memcmp(before.data(), Plane.Image1.Bits(), before.size()), 0);
  EXPECT_EQ(Repaints, 0);
}

} // namespace
