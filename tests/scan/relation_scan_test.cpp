// Relations drawn: A = B exactly as (A)-(B), and regions held against the
// exact geometry of each pixel's closed box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "scan/certified_scan.h"
#include "scan/redraw.h"
#include "scan_fixture.h"

namespace {

TCurve CurveOf(const std::string& equation, TDrawMode mode, bool axes = true) {
  TCurve curve{equation, CurveBlue, axes};
  curve.Mode = mode;
  return curve;
}

class RelationScanTest : public ScanTest {
protected:
  // The picture, message and end point of one curve on a fresh plane.
  struct TDrawn {
    std::string Raster;
    TScanResult Result;
  };
  TDrawn Draw(const TCurve& curve, const TWindow& window = {}) {
    Draw2D.FillPlane(255, 255, 255);
    TDrawn drawn;
    drawn.Result = DrawCurve(Draw2D, curve, window);
    for (int row = 0; row < 500; ++row)
      drawn.Raster.append(reinterpret_cast<const char*>(Draw2D.Image1.ScanLine(row)), 3 * 500);
    return drawn;
  }

  void ExpectSame(const TDrawn& a, const TDrawn& b) {
    EXPECT_TRUE(a.Raster == b.Raster);
    EXPECT_EQ(a.Result.End, b.Result.End);
    EXPECT_EQ(a.Result.Message, b.Result.Message);
    EXPECT_EQ(a.Result.Vars.VarX, b.Result.Vars.VarX);
    EXPECT_EQ(a.Result.Vars.VarY, b.Result.Vars.VarY);
    EXPECT_EQ(a.Result.RowsBegun, b.Result.RowsBegun);
  }
};

// Pixel for pixel, with the same message and the same failing point, in
// both modes; blanks change nothing.
TEST_F(RelationScanTest, TwoSidesDrawExactlyAsTheirDifference) {
  const std::pair<const char*, const char*> pairs[] = {
      {"y = sin(x)", "(y)-(sin(x))"}, {"x^2 + y^2 = 4", "(x^2+y^2)-(4)"},
      {"y = x - 1", "(y)-(x-1)"},     {"y = ln(x)", "(y)-(ln(x))"}, // the described scan stops at x <= 0
      {"y*x = 1", "(y*x)-(1)"},       {"x2 = y", "(x2)-(y)"},       // "Chybný výraz"
      {"x ^^ 2 = y", "x^^2"},                                       // "Chybny vyraz"
      {"x^2 + y^2 - 2", "x^2+y^2-2"}, {"\tsin (x) - y ", "sin(x)-y"},
  };
  for (const TDrawMode mode : {TDrawMode::SignChange, TDrawMode::Certified})
    for (const auto& [typed, difference] : pairs) {
      SCOPED_TRACE(typed);
      ExpectSame(Draw(CurveOf(typed, mode)), Draw(CurveOf(difference, mode)));
    }
}

TEST(RegionColour, IsThreeQuartersToWhiteRoundedDown) {
  EXPECT_EQ(RegionColour({0, 0, 200}), (TRgb{191, 191, 241}));
  EXPECT_EQ(RegionColour({255, 1, 254}), (TRgb{255, 191, 254}));
}

// A region pixel is (c + 3 * below) / 4: axes and earlier regions show
// through, while a curve-colour pixel covers what is below.
TEST_F(RelationScanTest, RegionsLetWhatLiesBelowShowThrough) {
  constexpr TRgb Green{0, 150, 0};
  Draw2D.FillPlane(255, 255, 255);
  DrawCurve(Draw2D, CurveOf("x^2 + y^2 < 4", TDrawMode::Region), {});
  TCurve right = CurveOf("x > 0", TDrawMode::Region, false);
  right.Colour = Green;
  DrawCurve(Draw2D, right, {});
  EXPECT_EQ(Shaded(CurveBlue, {200, 0, 0}), (TRgb{150, 0, 50}));
  EXPECT_EQ(Pixel(225, 250), (TRgb{150, 0, 50})) << "the red x axis under the disk";
  EXPECT_EQ(Pixel(210, 230), RegionColour(CurveBlue));
  EXPECT_EQ(Pixel(300, 230), Shaded(Green, RegionColour(CurveBlue))) << "the disk under x > 0";
  EXPECT_EQ(Pixel(300, 100), RegionColour(Green));
  // The edge x = 0 of the second region is drawn over the disk and the y axis as it is.
  for (int row : {100, 240, 300}) {
    const TRgb edge = Pixel(250, row);
    EXPECT_TRUE(edge == Green || edge == PossibleColour(Green)) << row;
  }
}

// The Certified choice does not change a relation, a strict sign draws what
// the non-strict one draws, and A < B what B > A draws.
TEST_F(RelationScanTest, EveryWayOfWritingARegionDrawsTheSame) {
  const TDrawn disk = Draw(CurveOf("x^2 + y^2 < 4", TDrawMode::Region));
  EXPECT_GT(Count(RegionColour(CurveBlue)), 0);
  for (const char* text : {"x^2+y^2<=4", "x^2 + y^2 \xE2\x89\xA4 4", "4 > x^2+y^2", "4 >= x^2+y^2"})
    for (const TDrawMode mode : {TDrawMode::SignChange, TDrawMode::Certified, TDrawMode::Region}) {
      SCOPED_TRACE(text);
      ExpectSame(Draw(CurveOf(text, mode)), disk);
    }
}

// No progress marks and no evaluator message: only a faulty text has one.
TEST_F(RelationScanTest, RegionsEndWithTheMessagesOfTheTextOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"y < ln(x)", ""},
      {"1/x > 0", ""},
      {"x^^2 < 4", "Chybny vyraz"},
      {"x2 < y", "Chybný výraz"},
      {"x < 1..2", "Chybne cislo"},
      {"x < < 2", "Chybny vyraz"},
      {"x < y < 2", ""},
      {"x < y && y < 2 || !(x > 1)", ""},
      {"x && y < 1", "Chybny vyraz"},
      {"x < 1 ||", "Chybny vyraz"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    const TDrawn drawn = Draw(CurveOf(text, TDrawMode::SignChange, false));
    EXPECT_EQ(drawn.Result.Message, message);
    EXPECT_EQ(Count(MarkRed), 0);
  }
}

// What a pixel's closed box is, for a region known exactly: the relation
// holds on all of it, on none of it, or on part (the boundary meets it).
enum class TTruth { Inside, Outside, Boundary, Unsure };

struct TExactRegion {
  const char* Text;
  TWindow Window;
  std::function<TTruth(long double x0, long double x1, long double y0, long double y1)> Truth;
};

// Boxes within a rounding margin of the boundary are not held to an answer.
constexpr long double Margin = 1e-9L;

TTruth Classify(long double least, long double most) {
  if (most < -Margin) return TTruth::Inside;
  if (least > Margin) return TTruth::Outside;
  if (least < -Margin && most > Margin) return TTruth::Boundary;
  return TTruth::Unsure;
}

// x^2 + y^2 - 4 over the box: least at the point nearest the origin, most at
// the farthest corner.
TTruth Disk(long double x0, long double x1, long double y0, long double y1) {
  const auto nearest = [](long double a, long double b) { return a > 0 ? a : b < 0 ? -b : 0.0L; };
  const long double nx = nearest(x0, x1), ny = nearest(y0, y1);
  const long double fx = std::max(std::fabs(x0), std::fabs(x1)), fy = std::max(std::fabs(y0), std::fabs(y1));
  return Classify(nx * nx + ny * ny - 4, fx * fx + fy * fy - 4);
}

// 1 - x - 2y < 0, the half-plane above the line: linear, so its extremes lie
// at corners.
TTruth HalfPlane(long double x0, long double x1, long double y0, long double y1) {
  return Classify(1 - x1 - 2 * y1, 1 - x0 - 2 * y0);
}

// 1/x > 0: the right half; a box reaching x = 0 holds no point of it on its
// left and is met by the boundary on its right.
TTruth RightOfPole(long double x0, long double x1, long double, long double) {
  if (x0 > Margin) return TTruth::Inside;
  if (x1 <= 0) return TTruth::Outside;
  if (x0 < -Margin || x0 == 0) return TTruth::Boundary;
  return TTruth::Unsure;
}

TEST_F(RelationScanTest, RegionsFollowTheExactGeometry) {
  const TWindow offset{-3.1, 2.9, -2.7, 3.3}; // no pixel edge on the axes
  const TExactRegion regions[] = {
      {"x^2 + y^2 < 4", {}, Disk},        {"x^2+y^2<4", offset, Disk},  {"x + 2*y > 1", {}, HalfPlane},
      {"1 - x < 2*y", offset, HalfPlane}, {"1/x > 0", {}, RightOfPole}, {"1/x > 0", offset, RightOfPole},
  };
  const TRgb region = RegionColour(CurveBlue), possible = PossibleColour(CurveBlue);
  for (const TExactRegion& r : regions) {
    SCOPED_TRACE(std::string(r.Text) + " over x " + std::to_string(r.Window.XMin));
    Draw(CurveOf(r.Text, TDrawMode::Region, false), r.Window);
    int inside = 0, boundary = 0;
    for (int row = 0; row < 500; ++row)
      for (int column = 0; column < 500; ++column) {
        const long double xs = r.Window.XMax - static_cast<long double>(r.Window.XMin);
        const long double ys = r.Window.YMax - static_cast<long double>(r.Window.YMin);
        const TTruth truth = r.Truth(r.Window.XMin + xs * column / 500, r.Window.XMin + xs * (column + 1) / 500,
                                     r.Window.YMax - ys * (row + 1) / 500, r.Window.YMax - ys * row / 500);
        const TRgb pixel = Pixel(column, row);
        switch (truth) {
        case TTruth::Inside:
          ++inside;
          ASSERT_EQ(pixel, region) << column << ", " << row;
          break;
        case TTruth::Outside: ASSERT_EQ(pixel, White) << column << ", " << row; break;
        case TTruth::Boundary:
          ++boundary;
          ASSERT_TRUE(pixel == CurveBlue || pixel == possible) << column << ", " << row;
          break;
        case TTruth::Unsure: break;
        }
      }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(boundary, 400);
  }
}

// No line at the pole: 1/x has no zero, so nothing is drawn in the curve
// colour; y < sqrt(x) shades nothing left of the y axis.
TEST_F(RelationScanTest, PolesAndDomainsDrawNoFalseCurve) {
  Draw(CurveOf("1/x > 0", TDrawMode::Region, false), {-3.1, 2.9, -3, 3});
  EXPECT_EQ(Count(CurveBlue), 0);
  Draw(CurveOf("y < sqrt(x)", TDrawMode::Region, false));
  for (int row = 0; row < 500; ++row)
    for (int column = 0; column < 249; ++column) ASSERT_EQ(Pixel(column, row), White) << column << ", " << row;
  EXPECT_GT(Count(RegionColour(CurveBlue), 251), 250 * 200);
}

} // namespace
