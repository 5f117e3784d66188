#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/arith_fault.h"
#include "plane/draw2d.h"
#include "plane/graph_paper.h"
#include "plane/paper_ticks.h"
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

TEST(PaperTicks, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
  const std::pair<long double, TPaperStep> cases[] = {
      {0.3L, {5, -1}},        {1, {1, 0}},          {1.0001L, {2, 0}},  {0.06L, {1, -1}}, {19, {2, 1}},
      {1.2e-301L, {2, -301}}, {2.4e307L, {5, 307}}, {5e307L, {5, 307}},
  };
  for (const auto& [least, step] : cases) EXPECT_EQ(StepAtLeast(least), step) << static_cast<double>(least);
  EXPECT_EQ(NextStep({5, -1}), (TPaperStep{1, 0}));
}

// Labels are exact, in one notation per axis, and count from an offset where
// the window lies far from 0; each tick's value is the double nearest the
// offset plus its label.
TEST(PaperTicks, ExactLabelsAndOffsets) {
  struct TCase {
    double Low, High;
    TPaperStep Step;
    const char* Offset;
    std::vector<std::string> Labels;
  };
  const TCase cases[] = {
      {-2, 2, {5, -1}, "", {"-2", "-1.5", "-1", "-0.5", "0", "0.5", "1", "1.5", "2"}},
      {-0.0013, 0.0017, {5, -4}, "", {"-1e-3", "-5e-4", "0", "5e-4", "1e-3", "1.5e-3"}},
      {123456.1, 123457.3, {5, -1}, "", {"123456.5", "123457"}},
      {0, 1e-300, {5, -301}, "", {"0", "5e-301", "1e-300"}},
      {-1.7976931348623157e308, 1.7976931348623157e308, {1, 308}, "", {"-1e308", "0", "1e308"}},
      {1e15, 1e15 + 1, {5, -1}, "+1e15", {"0", "0.5", "1"}},
      {-1e15 - 1, -1e15, {5, -1}, "-1e15", {"-1", "-0.5", "0"}},
      {123456789.5, 123456790.75, {5, -1}, "+123456790", {"-0.5", "0", "0.5"}},
      {1e32, 1.5e32, {2, 31}, "", {"1e32", "1.2e32", "1.4e32"}},
      {1e300, 1e300 + 4e285, {2, 285}, "+1e300", {"0", "2e285", "4e285"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Low) + ".." + std::to_string(c.High));
    const TPaperTicks ticks = PaperTicks(c.Low, c.High, c.Step);
    EXPECT_EQ(ticks.Offset, c.Offset);
    std::vector<std::string> labels;
    for (const TPaperTick& tick : ticks.Ticks) labels.push_back(tick.Label);
    EXPECT_EQ(labels, c.Labels);
  }
  // 1e15 + 0.5 and 123456790 - 0.5 are doubles; 1e300 + 2e285 is not.
  EXPECT_EQ(PaperTicks(1e15, 1e15 + 1, {5, -1}).Ticks.at(1).Value, 1e15 + 0.5);
  EXPECT_EQ(PaperTicks(123456789.5, 123456790.75, {5, -1}).Ticks.at(0).Value, 123456789.5);
  EXPECT_EQ(PaperTicks(1e300, 1e300 + 4e285, {2, 285}).Ticks.at(1).Value, 1.000000000000002e300);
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
  const TPaper paper(600, 600, -5, 5, -5, 5);
  for (int i : {12, 120, 582}) {
    EXPECT_EQ(paper.At(300, i), Red) << "y axis, row " << i;
    EXPECT_EQ(paper.At(i, 300), Red) << "x axis, column " << i;
  }
  // Ticks every unit, 60 pixels apart: grid lines at columns and rows 0, 60, ..., 540.
  EXPECT_EQ(paper.At(180, 570), GridColour);
  EXPECT_EQ(paper.At(30, 180), GridColour);
  EXPECT_EQ(paper.At(0, 450), GridColour);
  EXPECT_EQ(paper.At(210, 570), White);
  // A tick mark across the x axis at x = 2 (column 420), 3 pixels each way.
  EXPECT_EQ(paper.At(420, 297), Red);
  EXPECT_EQ(paper.At(420, 302), Red);
  // No "*10" note, and nothing but the three colours.
  for (int row = 0; row < 600; ++row)
    for (int column = 0; column < 600; ++column) {
      const TRgb pixel = paper.At(column, row);
      ASSERT_TRUE(pixel == White || pixel == Red || pixel == GridColour) << column << "," << row;
    }
}

TEST(GraphPaper, RulersAlongTheEdgesWhenTheOriginIsOutside) {
  const TPaper paper(120, 200, 1, 2, 3, 4);
  for (int column : {10, 60, 119}) EXPECT_EQ(paper.At(column, 199), Red) << column;
  for (int row : {0, 40, 198}) EXPECT_EQ(paper.At(0, row), Red) << row;
  // Ticks every 0.5: x = 1.5 at column 60 has a grid line and a tick mark above the ruler.
  EXPECT_EQ(paper.At(60, 10), GridColour);
  EXPECT_EQ(paper.At(60, 196), Red);
  // The last tick (x = 2, at column 120) is numbered inside the raster, above the ruler.
  EXPECT_GT(paper.CountIn(Red, 114, 180, 120, 198), 0);
  // The numbers stand beside the rulers: above the bottom one, right of the
  // left one (y = 3.5 at row 100).
  EXPECT_GT(paper.CountIn(Red, 5, 90, 30, 110), 0);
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
  const TPaper paper(600, 600, -5, 5, -5, 5, [](TDraw2D& plane) { plane.PutPixel(180, 570, 0, 0, 200); });
  EXPECT_EQ(paper.At(180, 570), Blue);
  EXPECT_EQ(paper.At(180, 569), GridColour);
}

// What graph paper writes and where its grid lines stand.
class TPaperSeen : public TCanvasListener {
public:
  struct TText {
    int X, Y;
    std::string Text;
  };
  std::vector<TText> Texts;
  std::vector<int> Columns, Rows; // of the grid lines, in the order drawn
  void Line(const TCanvas&, int, int, int, int) override {}
  void Text(const TCanvas&, int x, int y, std::string_view text) override {
    Texts.push_back({x, y, std::string(text)});
  }
  void GridLine(int fromX, int fromY, int toX, int, TRgb) override {
    if (fromX == toX)
      Columns.push_back(fromX);
    else
      Rows.push_back(fromY);
  }
};

// Least distance between neighbours; a large number for fewer than two.
int LeastGap(std::vector<int> lines) {
  std::sort(lines.begin(), lines.end());
  int least = 1 << 30;
  for (std::size_t i = 1; i < lines.size(); ++i) least = std::min(least, lines[i] - lines[i - 1]);
  return least;
}

// On windows from 1e-300 to 1e308 wide, near 0 and far from it, on small and
// large rasters: every axis has ticks, 60 pixels apart or more, the same on
// both axes where their scales agree, and no text touches another.
TEST(GraphPaper, TicksAndLabelsAtAnyWindow) {
  struct TCase {
    double X1, X2, Y1, Y2;
    int Width, Height, Scale;
  };
  const TCase cases[] = {
      {-2, 2, -1.5, 1.5, 800, 600, 1},
      {-5, 5, -5, 5, 500, 500, 1},
      {-5, 5, -5, 5, 500, 500, 2},
      {-0.0013, 0.0017, -1, 1, 500, 500, 1},
      {123456.1, 123457.3, -1e-3, 1e-3, 500, 400, 1},
      {0, 1e-300, 0, 1e-300, 500, 500, 1},
      {-3e-300, 1e-300, 2e-300, 2.5e-300, 300, 700, 1},
      {1e15, 1e15 + 1, -1e15 - 1, -1e15, 500, 500, 1},
      {1e12, 1e12 + 1, 0, 2, 500, 1000, 2},
      {-1e32, 1e32, -1e32, 1e32, 500, 500, 1},
      {1e32, 1.5e32, -2e32, -1.99e32, 640, 480, 1},
      {-1e308, 1e308, -1.7e308, 1.7e308, 500, 500, 1},
      {1.7e308, 1.79e308, 1e300, 1e300 + 1e290, 1000, 300, 1},
      {-123456789.5, -123456788.25, 0.0011, 0.00111, 500, 500, 1},
      {9.999e-5, 1.0001e-4, 12345678, 12345679, 500, 500, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.X1) + ".." + std::to_string(c.X2) + " x " + std::to_string(c.Y1) + ".." +
                 std::to_string(c.Y2) + " at " + std::to_string(c.Width) + "x" + std::to_string(c.Height) + "*" +
                 std::to_string(c.Scale));
    TDraw2D plane;
    plane.SetPlaneSize(c.Width * c.Scale, c.Height * c.Scale);
    plane.FillPlane(255, 255, 255);
    plane.MarkScale = c.Scale;
    plane.SetWorld(c.X1, c.X2, c.Y1, c.Y2);
    TPaperSeen seen;
    plane.Canvas.Listener = &seen;
    DrawGraphPaper(plane, c.X1, c.X2, c.Y1, c.Y2, Red);

    EXPECT_GE(seen.Columns.size(), 2u);
    EXPECT_GE(seen.Rows.size(), 2u);
    const int gapX = LeastGap(seen.Columns), gapY = LeastGap(seen.Rows);
    EXPECT_GE(gapX, 59 * c.Scale);
    EXPECT_GE(gapY, 59 * c.Scale);
    if (std::fabs(plane.ScaleX - plane.ScaleY) < 1e-9 * std::fabs(plane.ScaleX)) {
      EXPECT_NEAR(gapX, gapY, 1) << "equal aspect, one step";
    }
    EXPECT_GE(seen.Texts.size(), 4u);
    for (std::size_t i = 0; i < seen.Texts.size(); ++i)
      for (std::size_t j = 0; j < i; ++j) {
        const TPaperSeen::TText &a = seen.Texts[i], &b = seen.Texts[j];
        // The cells of the glyphs' rows.
        const bool apart = a.X + TCanvas::TextWidth(a.Text) * c.Scale <= b.X ||
                           b.X + TCanvas::TextWidth(b.Text) * c.Scale <= a.X ||
                           a.Y + 11 * c.Scale <= b.Y + 3 * c.Scale || b.Y + 11 * c.Scale <= a.Y + 3 * c.Scale;
        EXPECT_TRUE(apart) << "'" << a.Text << "' at " << a.X << "," << a.Y << " over '" << b.Text << "' at " << b.X
                           << "," << b.Y;
      }
  }
}

TEST(GraphPaper, ReversedRangeFaultsAsTheDescribedAxesDo) {
  TDraw2D plane;
  plane.SetPlaneSize(20, 20);
  plane.SetWorld(5, -5, -5, 5);
  EXPECT_THROW(DrawGraphPaper(plane, 5, -5, -5, 5, Red), TArithFault);
}

} // namespace
