// The shapes a vector picture is made of: a cell's crossing, segments joined
// into polylines, pixels merged into rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <utility>

#include "vector/cell_crossing.h"
#include "vector/pixel_rects.h"
#include "vector/polyline_join.h"

namespace {

// The tolerance is absolute and per axis, enough for rounding in coordinates of the small sizes
// used here.
bool Near(const TVectorPoint& a, const TVectorPoint& b) {
  return std::abs(a.X - b.X) < 1e-12 && std::abs(a.Y - b.Y) < 1e-12;
}

// The same segment, either way round.
bool SameSegment(const TSquareSegment& s, TVectorPoint a, TVectorPoint b) {
  return (Near(s.From, a) && Near(s.To, b)) || (Near(s.From, b) && Near(s.To, a));
}

TEST(CellCrossingTest, SegmentsInThePixelSquare) {
  // The two ends of the range of double: sums of Big overflow, and half of Least rounds to 0, so a
  // crossing computed carelessly from either would be lost or misplaced.
  constexpr double Big = std::numeric_limits<double>::max(), Least = std::numeric_limits<double>::denorm_min();
  struct TCase {
    const char* Name;
    // Values at three corners; y grows downwards, so in the square below the upper left corner is
    // (10, 20) and the lower left (10, 21). They fix a plane whose fourth corner is LowerLeft +
    // UpperRight - UpperLeft. For -3, 1, -1 the top edge falls from 1 to -1 and is 0 at x = 10.5,
    // while the left edge falls from 1 to -3 and is 0 a quarter of the way down, at y = 20.25.
    double LowerLeft, UpperLeft, UpperRight;
    bool Segment;
    TVectorPoint A, B; // in the square of column 10, row 20
  };
  // With 0, 1, 1 the fourth corner is 0 too, so the whole bottom edge is the segment. With 0, 1, 2
  // the fourth is 1, the plane meets the square in a single point, and no segment is expected; all
  // zeros give no line either.
  const TCase cases[] = {
      {"level across", -1, 1, 1, true, {10, 20.5}, {11, 20.5}},
      {"upright", 1, 1, -1, true, {10.5, 20}, {10.5, 21}},
      {"quarter of the top", -3, 1, -1, true, {10.5, 20}, {10, 20.25}},
      {"along the bottom edge", 0, 1, 1, true, {10, 21}, {11, 21}},
      {"the diagonal", 0, 1, 0, true, {11, 20}, {10, 21}},
      {"beyond the doubles at the fourth corner", Big, -Big, Big, true, {10.5, 20}, {10, 20.5}},
      {"the least values", -Least, Least, Least, true, {10, 20.5}, {11, 20.5}},
      {"a corner touches 0", 0, 1, 2, false, {}, {}},
      {"all at 0", 0, 0, 0, false, {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::optional<TSquareSegment> segment = CellCrossing({10, 20, c.LowerLeft, c.UpperLeft, c.UpperRight});
    ASSERT_EQ(segment.has_value(), c.Segment);
    if (!segment) continue;
    EXPECT_EQ(segment->Column, 10);
    EXPECT_EQ(segment->Row, 20);
    EXPECT_TRUE(SameSegment(*segment, c.A, c.B))
        << segment->From.X << "," << segment->From.Y << " " << segment->To.X << "," << segment->To.Y;
  }
}

// Any values with a sign change have a segment, and a segment's ends lie on
// the square's border, where the plane through the corners is 0.
TEST(CellCrossingTest, EndsOnTheBorderWhereThePlaneIsZero) {
  // The fixed seed repeats the same values on every run with the same library, so a failure can be
  // reproduced.
  std::mt19937_64 random(19);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (int i = 0; i < 20000; ++i) {
    const double lowerLeft = value(random), upperLeft = value(random), upperRight = value(random);
    // A segment is demanded only when the three values are not all of one sign. With lower left
    // 0.3, upper left 0.9 and upper right 0.2 the fourth corner is -0.4, so a segment is possible
    // although all three are positive; if one is returned, its ends are still checked.
    const bool oneSign =
        (lowerLeft > 0 && upperLeft > 0 && upperRight > 0) || (lowerLeft < 0 && upperLeft < 0 && upperRight < 0);
    const std::optional<TSquareSegment> segment = CellCrossing({-3, 7, lowerLeft, upperLeft, upperRight});
    // Without a change the plane may still cross the square's lower right.
    if (!oneSign) { ASSERT_TRUE(segment.has_value()); }
    if (!segment) continue;
    for (const TVectorPoint& p : {segment->From, segment->To}) {
      // The border test below compares with 0 and 1 exactly, so an end must have one coordinate
      // precisely on an edge, not merely near it.
      const double u = p.X + 3, w = p.Y - 7; // right of and below the top-left corner
      ASSERT_TRUE(u >= 0 && u <= 1 && w >= 0 && w <= 1);
      ASSERT_TRUE(u == 0 || u == 1 || w == 0 || w == 1) << "on the border";
      // The plane starts from the top-left value and adds the change along each edge; at u = w = 1
      // it gives the fourth corner's value.
      const double plane = upperLeft + (upperRight - upperLeft) * u + (lowerLeft - upperLeft) * w;
      ASSERT_NEAR(plane, 0.0, 1e-12);
    }
  }
}

TSquareSegment Segment(int column, int row, TVectorPoint from, TVectorPoint to) { return {column, row, from, to}; }

// Ends of different pixels join when both lie on the pixels' shared border, and the two points
// become one at their middle. Pieces a diagonal step apart are bridged instead, which keeps both
// points.
TEST(PolylineJoinTest, EndsOnASharedBorderJoinHalfwayNearestFirst) {
  struct TCase {
    const char* Name;
    std::vector<TSquareSegment> Segments;
    std::vector<std::vector<TVectorPoint>> Lines; // in the order of the result, each either way round
    std::vector<bool> Closed;
  };
  // On the edge x = 1, ends at 0.4 and 0.6 meet at 0.5. Of the ends at 0.2, 0.3 and 0.9, the first
  // two are 0.1 apart and meet at 0.25, which leaves 0.9 free. The bridged dots lie about 1.41
  // apart and get one bridge, since a second between their other ends would make a false loop; the
  // dots left apart are about 2.83 away from each other.
  const std::vector<TCase> cases = {
      {"along a row, meeting halfway on the edges",
       {Segment(0, 0, {0, 0.5}, {1, 0.4}), Segment(2, 0, {3, 0.5}, {2, 0.5}), Segment(1, 0, {1, 0.6}, {2, 0.5})},
       {{{0, 0.5}, {1, 0.5}, {2, 0.5}, {3, 0.5}}},
       {false}},
      {"a loop around a corner point",
       {Segment(0, 0, {1, 0.5}, {0.5, 1}), Segment(1, 0, {1, 0.5}, {1.5, 1}), Segment(1, 1, {1.5, 1}, {1, 1.5}),
        Segment(0, 1, {0.5, 1}, {1, 1.5})},
       {{{1, 0.5}, {0.5, 1}, {1, 1.5}, {1.5, 1}}},
       {true}},
      {"squares touching at a corner join there",
       {Segment(0, 0, {0, 0.5}, {1, 1}), Segment(1, 1, {1, 1}, {2, 1.5})},
       {{{0, 0.5}, {1, 1}, {2, 1.5}}},
       {false}},
      {"an end off the shared border stays free",
       {Segment(0, 0, {0, 0.5}, {0.5, 1}), Segment(1, 0, {1, 0.5}, {2, 0.5})},
       {{{0, 0.5}, {0.5, 1}}, {{1, 0.5}, {2, 0.5}}},
       {false, false}},
      {"pieces a diagonal step apart are bridged",
       {Segment(1, 0, {1.375, 0}, {1, 0.5}), Segment(0, 1, {0.5, 1}, {0, 1.5})},
       {{{1.375, 0}, {1, 0.5}, {0.5, 1}, {0, 1.5}}},
       {false}},
      {"a loop closes over bridges",
       {Segment(1, 0, {1.2, 1}, {1.8, 1}), Segment(2, 1, {2, 1.2}, {2, 1.8}), Segment(1, 2, {1.8, 2}, {1.2, 2}),
        Segment(0, 1, {1, 1.8}, {1, 1.2})},
       {{{1.2, 1}, {1.8, 1}, {2, 1.2}, {2, 1.8}, {1.8, 2}, {1.2, 2}, {1, 1.8}, {1, 1.2}}},
       {true}},
      {"dots at pixel corners a diagonal apart are bridged, not looped",
       {Segment(1, 0, {1, 1}, {1, 1.001}), Segment(0, 1, {0, 2}, {0.001, 2})},
       {{{1, 1}, {1, 1.001}, {0.001, 2}, {0, 2}}},
       {false}},
      {"a dot bridges to a free end of a long piece",
       {Segment(0, 0, {0, 0.5}, {0.5, 1}), Segment(1, 1, {1, 1.5}, {1.001, 1.5})},
       {{{0, 0.5}, {0.5, 1}, {1, 1.5}, {1.001, 1.5}}},
       {false}},
      {"dots farther apart stay apart",
       {Segment(1, 0, {2, 0}, {2, 0.001}), Segment(0, 1, {0, 2}, {0.001, 2})},
       {{{2, 0}, {2, 0.001}}, {{0, 2}, {0.001, 2}}},
       {false, false}},
      {"three ends on one edge: the nearest two join",
       {Segment(0, 0, {0, 0}, {1, 0.2}), Segment(1, 0, {1, 0.3}, {2, 0}), Segment(1, 0, {1, 0.9}, {2, 1})},
       {{{0, 0}, {1, 0.25}, {2, 0}}, {{1, 0.9}, {2, 1}}},
       {false, false}},
      {"two cells on one pixel do not join",
       {Segment(0, 0, {0, 0.5}, {1, 0.5}), Segment(0, 0, {1, 0.5}, {0, 0.6})},
       {{{0, 0.5}, {1, 0.5}}, {{1, 0.5}, {0, 0.6}}},
       {false, false}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TPolyline> lines = JoinSegments(c.Segments);
    // The size must match before the loop indexes the expected lines by the result's positions.
    ASSERT_EQ(lines.size(), c.Lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].Closed, c.Closed[i]);
      std::vector<TVectorPoint> points = lines[i].Points;
      ASSERT_EQ(points.size(), c.Lines[i].size());
      // An open line may come back from either end, so it is turned round when its first point is
      // not the expected one.
      if (!Near(points[0], c.Lines[i][0]) && !c.Closed[i]) std::reverse(points.begin(), points.end());
      if (c.Closed[i]) { // any start, either way round
        const auto start = std::find_if(points.begin(), points.end(), [&](auto p) { return Near(p, c.Lines[i][0]); });
        ASSERT_NE(start, points.end());
        std::rotate(points.begin(), start, points.end());
        // Reversing all but the first point flips the direction and keeps the start: A, B, C, D
        // becomes A, D, C, B.
        if (!Near(points[1], c.Lines[i][1])) std::reverse(points.begin() + 1, points.end());
      }
      for (std::size_t k = 0; k < points.size(); ++k)
        EXPECT_TRUE(Near(points[k], c.Lines[i][k])) << "point " << k << ": " << points[k].X << "," << points[k].Y;
    }
  }
}

TEST(PolylineJoinTest, SimplifyDropsOnlyPointsNearTheLineOfTheirNeighbours) {
  struct TCase {
    const char* Name;
    std::vector<TVectorPoint> Points, Kept;
  };
  const std::vector<TCase> cases = {
      {"a straight run", {{0, 0}, {1, 0.5}, {2, 1}, {3, 1.5}}, {{0, 0}, {3, 1.5}}},
      {"a corner stays", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
      {"a step within the tolerance", {{0, 0}, {1, 0.05}, {2, 0}}, {{0, 0}, {2, 0}}},
      {"a step beyond it", {{0, 0}, {1, 0.07}, {2, 0}}, {{0, 0}, {1, 0.07}, {2, 0}}},
      {"two points", {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case is marked closed, so the check below also shows that Simplify leaves the flag
    // alone; the first and last points are kept even then.
    TPolyline line{c.Points, true};
    // The tolerance is 0.0625, so a middle point 0.05 off the line of its neighbours goes and one
    // 0.07 off stays.
    Simplify(line, 1.0 / 16);
    EXPECT_TRUE(line.Closed);
    // Exact comparison: the points kept are the input's own, not moved ones.
    EXPECT_EQ(line.Points, c.Kept);
  }
}

constexpr TRgb Blue{0, 0, 200}, Pale{127, 127, 227}, Red{200, 0, 0};

TEST(PixelRectsTest, RunsAlongRowsThenDownRows) {
  struct TCase {
    const char* Name;
    std::vector<TPixelMark> Pixels;
    std::vector<TPixelRect> Rects;
  };
  // A rectangle is left, top, width, height, colour. Runs are formed within rows first, and runs
  // merge downwards only if they match in left edge, width and colour. The L therefore splits into
  // its 1-wide and 2-wide rows rather than into a column and a single pixel. Pixels may come in
  // any order, as the block shows, while the order of the rectangles is part of the check.
  const std::vector<TCase> cases = {
      {"a block",
       {{0, 0, Blue}, {1, 0, Blue}, {2, 0, Blue}, {2, 1, Blue}, {0, 1, Blue}, {1, 1, Blue}},
       {{0, 0, 3, 2, Blue}}},
      {"two colours side by side",
       {{0, 0, Blue}, {1, 0, Pale}, {0, 1, Blue}, {1, 1, Pale}},
       {{0, 0, 1, 2, Blue}, {1, 0, 1, 2, Pale}}},
      {"an L", {{0, 0, Blue}, {0, 1, Blue}, {1, 1, Blue}}, {{0, 0, 1, 1, Blue}, {0, 1, 2, 1, Blue}}},
      {"a gap between rows", {{4, 0, Blue}, {4, 2, Blue}}, {{4, 0, 1, 1, Blue}, {4, 2, 1, 1, Blue}}},
      {"a pixel given twice keeps the later colour",
       {{0, 0, Blue}, {1, 0, Blue}, {0, 0, Pale}},
       {{0, 0, 1, 1, Pale}, {1, 0, 1, 1, Blue}}},
      {"nothing", {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(MergePixels(c.Pixels), c.Rects);
  }
}

// Random pixels in three colours: the rectangles cover each pixel exactly
// once, in its colour, and nothing else.
TEST(PixelRectsTest, CoverEqualsThePixels) {
  std::mt19937 random(16);
  std::map<std::pair<int, int>, TRgb> expected;
  std::vector<TPixelMark> pixels;
  const TRgb colours[] = {Blue, Pale, Red};
  // 3000 draws over 40 by 40 = 1600 positions must repeat at least 1400 times, so pixels given
  // twice are well exercised.
  for (int i = 0; i < 3000; ++i) {
    const int column = static_cast<int>(random() % 40), row = static_cast<int>(random() % 40);
    const TRgb colour = colours[random() % 3];
    pixels.push_back({column, row, colour});
    // Assignment overwrites, so the last colour drawn for a position is the one expected.
    expected[{column, row}] = colour;
  }
  std::map<std::pair<int, int>, TRgb> covered;
  const std::vector<TPixelRect> rects = MergePixels(pixels);
  // emplace refuses a key already present, so an overlap between rectangles fails at once, even in
  // the same colour.
  for (const TPixelRect& rect : rects)
    for (int row = rect.Top; row < rect.Top + rect.Height; ++row)
      for (int column = rect.Left; column < rect.Left + rect.Width; ++column)
        ASSERT_TRUE(covered.emplace(std::make_pair(column, row), rect.Colour).second) << "covered twice";
  // The sizes alone give a readable count on failure; the full comparison that follows checks
  // positions and colours.
  EXPECT_EQ(covered.size(), expected.size());
  EXPECT_TRUE(covered == expected);
}

} // namespace
