#include <gtest/gtest.h>

#include <string>

#include "engine/arith_fault.h"
#include "plane/draw2d.h"
#include "plane/graph_paper.h"
#include "plane/tick_label.h"
#include "test_pictures.h"

namespace {

constexpr TRgb White{255, 255, 255};
constexpr TRgb Red{200, 0, 0};
constexpr TRgb Blue{0, 0, 200};

TEST(TickLabel, ShorterOfPlainDecimalAndENotation) {
  struct TCase {
    long long K;
    int Exponent;
    const char* Text;
  };
  const TCase cases[] = {
      {13, -1, "1.3"}, {-25, -2, "-0.25"}, {1, -7, "1e-7"},    {0, 0, "0"},
      {0, -5, "0"},    {20, 0, "20"},      {300, 0, "300"},    {1000, 0, "1e3"},
      {10, -1, "1"},   {-3, 0, "-3"},      {5, -1, "0.5"},     {5, -2, "0.05"},
      {5, -3, "5e-3"}, {5, -4, "5e-4"},    {15, -5, "1.5e-4"}, {12, 5, "1.2e6"},
      {7, 30, "7e30"}, {-1, 30, "-1e30"},  {123, -2, "1.23"},  {100000000000001, -1, "10000000000000.1"},
  };
  for (const TCase& c : cases) EXPECT_EQ(TickLabel(c.K, c.Exponent), c.Text) << c.K << "e" << c.Exponent;
}

// A white plane of the given size over the window, with graph paper on it.
struct TPaper {
  TDraw2D Plane;
  TPaper(int width, int height, double x1, double x2, double y1, double y2, void (*before)(TDraw2D&) = nullptr) {
    Plane.SetPlaneSize(width, height);
    Plane.FillPlane(255, 255, 255);
    Plane.SetWorld(x1, x2, y1, y2);
    if (before) before(Plane);
    DrawGraphPaper(Plane, x1, x2, y1, y2, Red);
  }
  TRgb At(int column, int row) const { return PixelAt(Plane.Image1, column, row); }
  int CountIn(TRgb colour, int left, int top, int right, int bottom) const {
    int count = 0;
    for (int row = top; row < bottom; ++row)
      for (int column = left; column < right; ++column) count += At(column, row) == colour;
    return count;
  }
};

TEST(GraphPaper, AxesThroughTheOriginWithAGridAtEveryTick) {
  const TPaper paper(100, 100, -5, 5, -5, 5);
  for (int i : {2, 20, 97}) {
    EXPECT_EQ(paper.At(50, i), Red) << "y axis, row " << i;
    EXPECT_EQ(paper.At(i, 50), Red) << "x axis, column " << i;
  }
  // Ticks every unit: grid lines at columns and rows 0, 10, ..., 90.
  EXPECT_EQ(paper.At(30, 95), GridColour);
  EXPECT_EQ(paper.At(5, 30), GridColour);
  EXPECT_EQ(paper.At(0, 75), GridColour);
  EXPECT_EQ(paper.At(35, 95), White);
  // A tick mark across the x axis at x = 2 (column 70), 3 pixels each way.
  EXPECT_EQ(paper.At(70, 47), Red);
  EXPECT_EQ(paper.At(70, 52), Red);
  // No "*10" note, and nothing but the three colours.
  for (int row = 0; row < 100; ++row)
    for (int column = 0; column < 100; ++column) {
      const TRgb pixel = paper.At(column, row);
      ASSERT_TRUE(pixel == White || pixel == Red || pixel == GridColour) << column << "," << row;
    }
}

TEST(GraphPaper, RulersAlongTheEdgesWhenTheOriginIsOutside) {
  const TPaper paper(120, 100, 1, 2, 3, 4);
  for (int column : {10, 60, 119}) EXPECT_EQ(paper.At(column, 99), Red) << column;
  for (int row : {0, 40, 98}) EXPECT_EQ(paper.At(0, row), Red) << row;
  // Ticks every 0.1: x = 1.5 at column 60 has a grid line and a tick mark above the ruler.
  EXPECT_EQ(paper.At(60, 10), GridColour);
  EXPECT_EQ(paper.At(60, 96), Red);
  // The last tick (x = 2, at column 120) is numbered inside the raster, above the ruler.
  EXPECT_GT(paper.CountIn(Red, 114, 80, 120, 98), 0);
  // The numbers stand beside the rulers: above the bottom one, right of the left one.
  EXPECT_GT(paper.CountIn(Red, 5, 30, 30, 70), 0);
}

TEST(GraphPaper, EachAxisChoosesItsLineOnItsOwn) {
  // y = 0 is on the raster, x = 0 is not: the x axis runs through row 50,
  // the y axis is the left ruler.
  const TPaper paper(100, 100, 3, 7, -5, 5);
  EXPECT_EQ(paper.At(80, 50), Red);
  EXPECT_EQ(paper.At(0, 20), Red);
  EXPECT_NE(paper.At(80, 99), Red);
}

TEST(GraphPaper, GridStaysUnderWhatIsAlreadyDrawn) {
  const TPaper paper(100, 100, -5, 5, -5, 5, [](TDraw2D& plane) { plane.PutPixel(30, 95, 0, 0, 200); });
  EXPECT_EQ(paper.At(30, 95), Blue);
  EXPECT_EQ(paper.At(30, 94), GridColour);
}

TEST(GraphPaper, TicksTooFineForTheirIndicesDrawOnlyTheRulers) {
  const TPaper paper(50, 50, 1e17, 1e17 + 160, 1e17, 1e17 + 160);
  EXPECT_EQ(paper.At(25, 49), Red);
  EXPECT_EQ(paper.At(0, 25), Red);
  EXPECT_EQ(paper.CountIn(GridColour, 0, 0, 50, 50), 0);
}

TEST(GraphPaper, ReversedRangeFaultsAsTheDescribedAxesDo) {
  TDraw2D plane;
  plane.SetPlaneSize(20, 20);
  plane.SetWorld(5, -5, -5, 5);
  EXPECT_THROW(DrawGraphPaper(plane, 5, -5, -5, 5, Red), TArithFault);
}

} // namespace
