/*
 * Checks, pixel by pixel, what TCanvas leaves on a small raster after LineTo and TextOut.
 * TSmallPlane joins a raster to its canvas; a test sets the canvas colours, draws, then reads the
 * raster back with PixelAt or as rows of characters from Picture. Colours must be set before the
 * drawing call, since they are not applied to pixels already written. Clipping is checked in two
 * ways: by comparing with the matching window of a larger raster, and by drawing at coordinates
 * near the ends of the int range.
 */
#include "plane/canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "plane/pixel_font.h"
#include "test_pictures.h"

namespace {

constexpr TRgb White{255, 255, 255};
constexpr TRgb Red{200, 0, 0};
constexpr TRgb Green{0, 160, 0};

// A small raster with its canvas, and the picture of what is not white:
// one string per row, '#' for the given ink colour, '?' for any other colour.
struct TSmallPlane {
  TRaster Raster;
  // Built from Raster, so it must stay declared after it: members are initialised in the order of
  // declaration.
  TCanvas Canvas{Raster};

  // The canvas is attached while the raster has no size yet. The size must be set before the fill,
  // which otherwise would have no pixels to paint.
  TSmallPlane(int width, int height, TRgb paper = White) {
    Raster.SetSize(width, height);
    FillRaster(Raster, paper);
  }

  std::vector<std::string> Picture(TRgb ink, TRgb paper = White) const {
    std::vector<std::string> rows;
    for (int row = 0; row < Raster.Height(); ++row) {
      std::string line;
      for (int column = 0; column < Raster.Width(); ++column) {
        const TRgb color = PixelAt(Raster, column, row);
        // Paper is tested first, so a pixel of the paper colour is '.' even if the ink is the same
        // colour. A '?' therefore never matches an expected row of '.' and '#', which exposes
        // stray colours.
        line += color == paper ? '.' : color == ink ? '#' : '?';
      }
      rows.push_back(line);
    }
    return rows;
  }
};

struct TLineCase {
  const char* Name;
  int X1, Y1, X2, Y2;
  std::vector<std::string> Picture;
};

// Lines on an 8 x 5 raster. The end point is never drawn; a tie between two
// rows (or columns) goes to the one nearer the start point.
TEST(CanvasLine, LightsThePixelsFromStartUpToEnd) {
  // In "shallow" the row rises by 1/3 per column: 0, 0.33, 0.67, 1, 1.33, 1.67 round to rows 0, 0,
  // 1, 1, 1, 2, and column 6 is left out as the end. In the two tie cases column 2 lies at height
  // 0.5: it goes to row 0 when starting from (0, 0) and to row 1 when starting from (4, 1), so a
  // line and its reverse may light different pixels.
  const TLineCase cases[] = {
      {"right", 1, 2, 5, 2, {"........", "........", ".####...", "........", "........"}},
      {"left", 5, 2, 1, 2, {"........", "........", "..####..", "........", "........"}},
      {"down", 3, 0, 3, 4, {"...#....", "...#....", "...#....", "...#....", "........"}},
      {"up", 3, 4, 3, 0, {"........", "...#....", "...#....", "...#....", "...#...."}},
      {"diagonal", 0, 0, 4, 4, {"#.......", ".#......", "..#.....", "...#....", "........"}},
      {"diagonal back", 4, 4, 0, 0, {"........", ".#......", "..#.....", "...#....", "....#..."}},
      {"anti-diagonal", 0, 4, 4, 0, {"........", "...#....", "..#.....", ".#......", "#......."}},
      {"shallow", 0, 0, 6, 2, {"##......", "..###...", ".....#..", "........", "........"}},
      {"tie forward", 0, 0, 4, 1, {"###.....", "...#....", "........", "........", "........"}},
      {"tie backward", 4, 1, 0, 0, {".#......", "..###...", "........", "........", "........"}},
      {"steep", 1, 0, 3, 5, {".#......", ".#......", "..#.....", "..#.....", "...#...."}},
      {"single pixel", 2, 3, 3, 3, {"........", "........", "........", "..#.....", "........"}},
      {"to itself", 2, 3, 2, 3, {"........", "........", "........", "........", "........"}},
      {"across the raster", -3, 1, 20, 1, {"........", "########", "........", "........", "........"}},
      {"off the raster", -3, -1, 20, -1, {"........", "........", "........", "........", "........"}},
  };
  for (const TLineCase& c : cases) {
    TSmallPlane plane(8, 5);
    plane.Canvas.PenColor = Red;
    plane.Canvas.MoveTo(c.X1, c.Y1);
    plane.Canvas.LineTo(c.X2, c.Y2);
    EXPECT_EQ(plane.Picture(Red), c.Picture) << c.Name;
    // The pen moves to the requested end even though that pixel is not drawn, and even if it is
    // off the raster, as with column 20 here. Clipping must not leave the pen at the clipped
    // point.
    EXPECT_EQ(plane.Canvas.PenX(), c.X2) << c.Name;
    EXPECT_EQ(plane.Canvas.PenY(), c.Y2) << c.Name;
  }
}

// Clipping must not change which pixels a line lights: the small raster
// shows exactly the window of the same line drawn on a large raster.
TEST(CanvasLine, ClippingKeepsThePixelsOfTheWholeLine) {
  // Shifts coordinates from -30..40 to 10..80, so the large raster of 120 x 120 holds each line
  // whole and never clips it. The small raster's 10 x 8 pixels match columns 40..49 and rows
  // 40..47 there.
  constexpr int Offset = 40;
  // The fixed seed repeats the same lines on each run with a given standard library, so a reported
  // failure can be reproduced.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> coordinate(-30, 40);
  for (int i = 0; i < 2000; ++i) {
    const int x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random), y2 = coordinate(random);
    TSmallPlane small(10, 8), large(120, 120);
    small.Canvas.MoveTo(x1, y1);
    small.Canvas.LineTo(x2, y2);
    large.Canvas.MoveTo(x1 + Offset, y1 + Offset);
    large.Canvas.LineTo(x2 + Offset, y2 + Offset);
    for (int row = 0; row < 8; ++row)
      for (int column = 0; column < 10; ++column)
        ASSERT_EQ(PixelAt(small.Raster, column, row), PixelAt(large.Raster, column + Offset, row + Offset))
            << "line (" << x1 << ',' << y1 << ")-(" << x2 << ',' << y2 << ") at (" << column << ',' << row << ')';
  }
}

// Lines across the whole 32-bit range end at once and light the pixels the
// rule gives; no intermediate result overflows (run under the sanitizers).
TEST(CanvasLine, FarAwayEndsAreClippedWithoutWalkingToThem) {
  // The spans here do not fit an int: from INT_MIN to INT_MAX is 2^32 - 1. In "from far to inside"
  // the end at column 3 is excluded as usual, leaving columns 0 to 2.
  const TLineCase cases[] = {
      {"long horizontal", -2000000000, 3, 2000000000, 3, {"......", "......", "......", "######", "......"}},
      {"long vertical", 2, INT_MIN, 2, INT_MAX, {"..#...", "..#...", "..#...", "..#...", "..#..."}},
      {"corner to corner", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"#.....", ".#....", "..#...", "...#..", "....#."}},
      {"corner to corner back", INT_MAX, INT_MAX, INT_MIN, INT_MIN, {"#.....", ".#....", "..#...", "...#..", "....#."}},
      // Rises by 4 over 2^32 columns: exactly 2 rows by the raster.
      {"nearly flat", INT_MIN, 0, INT_MAX, 4, {"......", "......", "######", "......", "......"}},
      {"passing by", INT_MIN, -1, INT_MAX, -1, {"......", "......", "......", "......", "......"}},
      {"from far to inside", INT_MIN, 2, 3, 2, {"......", "......", "###...", "......", "......"}},
  };
  for (const TLineCase& c : cases) {
    TSmallPlane plane(6, 5);
    plane.Canvas.PenColor = Red;
    plane.Canvas.MoveTo(c.X1, c.Y1);
    plane.Canvas.LineTo(c.X2, c.Y2);
    EXPECT_EQ(plane.Picture(Red), c.Picture) << c.Name;
  }
}

TEST(CanvasText, DigitsSitBelowTheTopLeftPoint) {
  // Green paper instead of white makes a filled text background visible: a pixel that is neither
  // green nor red would read as '?'.
  TSmallPlane plane(12, 13, Green);
  plane.Canvas.FontColor = Red;
  plane.Canvas.TextBackground = TTextBackground::Transparent;
  plane.Canvas.TextOut(1, 0, "-4");
  const std::vector<std::string> expected = {
      "............", "............", "............",
      "........#...", // the digit's top row is row 3 of the line
      ".......##...", "......#.#...", ".....#..#...",
      ".###.#####..", // the minus sign, 3 pixels wide, advances by 4
      "........#...", "........#...", "........#...", "............", "............",
  };
  EXPECT_EQ(plane.Picture(Red, Green), expected);
}

// Every character the axes write has a glyph of its own, within 5 columns of
// the 8 glyph rows of its line.
TEST(CanvasText, EveryAxisCharacterHasADistinctGlyph) {
  const std::string characters = "0123456789-*";
  // Pictures in the order of the characters, so the same index finds both the glyph and the
  // character named in a failure message. Each is drawn at the same point on a raster of the same
  // size, which makes whole pictures comparable.
  std::vector<std::vector<std::string>> glyphs;
  for (char character : characters) {
    TSmallPlane plane(9, 15);
    plane.Canvas.FontColor = Red;
    plane.Canvas.TextBackground = TTextBackground::Transparent;
    plane.Canvas.TextOut(2, 1, std::string(1, character));
    const std::vector<std::string> picture = plane.Picture(Red);
    int ink = 0;
    for (std::size_t row = 0; row < 15; ++row)
      for (std::size_t column = 0; column < 9; ++column) {
        if (picture[row][column] != '#') continue;
        ++ink;
        EXPECT_TRUE(column >= 2 && column < 7 && row >= 1 + FontGlyphTop && row < 1 + FontGlyphTop + FontGlyphRows)
            << "'" << character << "' at (" << column << ',' << row << ')';
      }
    // A blank glyph would pass the position check, having no ink to test, and could still differ
    // from the others, so ink is counted separately.
    EXPECT_GT(ink, 0) << "'" << character << "'";
    for (std::size_t other = 0; other < glyphs.size(); ++other)
      EXPECT_NE(glyphs[other], picture) << "'" << character << "' looks like '" << characters[other] << "'";
    // Stored only after the comparison, so a glyph is not compared with itself; the 12 characters
    // give 66 pairs.
    glyphs.push_back(picture);
  }
}

// TextBackground is not set here, so the test also fixes opaque as the default.
TEST(CanvasText, OpaqueBackgroundFillsTheTextBoxWithTheBrush) {
  TSmallPlane plane(16, 15, Green);
  plane.Canvas.FontColor = Red;
  plane.Canvas.BrushColor = White;
  plane.Canvas.TextOut(1, 1, "11");
  const std::vector<std::string> picture = plane.Picture(Red, Green);
  for (int row = 0; row < 15; ++row)
    for (int column = 0; column < 16; ++column) {
      // Two digits of 6 columns each, starting at column 1, end before column 13; the line is 13
      // rows high, from row 1 to row 13.
      const bool inBox = column >= 1 && column < 13 && row >= 1 && row < 14;
      const TRgb color = PixelAt(plane.Raster, column, row);
      if (!inBox)
        EXPECT_EQ(color, Green) << column << ',' << row;
      else
        EXPECT_TRUE(color == White || color == Red) << column << ',' << row;
    }
  // Row 4 is the digits' top row, 3 below the text's origin. The ink of the two digits is 6
  // columns apart, at 3 and 9, and each '?' is white brush on the green plane.
  EXPECT_EQ(picture[4], ".??#?????#???...");
}

TEST(CanvasText, TextIsClippedAtEveryEdge) {
  TSmallPlane whole(20, 20), clipped(5, 6);
  for (TSmallPlane* plane : {&whole, &clipped}) {
    plane->Canvas.FontColor = Red;
    plane->Canvas.TextBackground = TTextBackground::Transparent;
  }
  whole.Canvas.TextOut(7, 7, "*10");
  clipped.Canvas.TextOut(-3, -4, "*10");
  // The two origins differ by (10, 11), so pixel (0, 0) of the clipped raster matches (10, 11) of
  // the whole one. That window lies inside the text box, so text is cut off at all four sides.
  for (int row = 0; row < 6; ++row)
    for (int column = 0; column < 5; ++column)
      EXPECT_EQ(PixelAt(clipped.Raster, column, row), PixelAt(whole.Raster, column + 10, row + 11));
  // Adding a text width or height to such origins can exceed an int, so clipping has to cope
  // without overflow. The element type is deduced from the first entry, which is why only that one
  // spells out std::pair.
  for (const auto& [x, y] : {std::pair{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {INT_MAX - 3, 0}, {0, INT_MIN}}) {
    TSmallPlane far(5, 5);
    far.Canvas.TextOut(x, y, "-2147483648");
    EXPECT_EQ(far.Picture(Red), std::vector<std::string>(5, ".....")) << x << ',' << y;
  }
}

} // namespace
