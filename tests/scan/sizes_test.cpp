// The scan and its axes follow the raster's size: cells = width, rows =
// height, and each axis on the pixel line where 0 maps.
#include <gtest/gtest.h>

#include "scan_fixture.h"

namespace {

TEST(SizesTest, AxesLieWhereZeroMapsOnEverySize) {
  struct TCase {
    int Width, Height;
    const char *X1, *X2, *Y1, *Y2;
    int AxisRow, AxisColumn;
  };
  const TCase cases[] = {
      {1, 1, "-5", "5", "-5", "5", 0, 0}, // 0.5 and 0.5 round to even
      {7, 5, "-5", "5", "-5", "5", 2, 4}, // row 2.5, column 3.5: halves to even
      {1000, 10, "-5", "5", "-1", "4", 8, 500},  {2000, 2000, "-10", "10", "-10", "10", 1000, 1000},
      {16384, 1, "-1", "3", "-2", "2", 0, 4096}, {1, 16384, "-2", "2", "-3", "1", 4096, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
    TDescribedPlane d;
    d.SetPlaneSize(c.Width, c.Height);
    d.FillPlane(255, 255, 255);
    TRecordingHost host;
    host.Inputs = {c.X1, c.X2, c.Y1, c.Y2, "x*x+y*y+1", true};
    std::string equation;
    Construction(d, equation, host);
    EXPECT_EQ(host.RowsFinished, c.Height);
    const auto red = [&](int column, int row) {
      const unsigned char* p = d.Image1.ScanLine(row) + 3 * column;
      return TRgb{p[2], p[1], p[0]} == MarkRed;
    };
    const auto redRow = [&](int row) {
      for (int column = 0; column < c.Width; ++column)
        if (!red(column, row)) return false;
      return true;
    };
    // The x axis spans the width; the y axis runs up from the bottom to
    // row 1, its top end, which maps to row 0, excluded as a line's end is.
    EXPECT_TRUE(redRow(c.AxisRow));
    for (int row = 1; row < c.Height; ++row) EXPECT_TRUE(red(c.AxisColumn, row)) << "row " << row;
    if (c.Width >= 1000) {
      if (c.AxisRow > 0) { EXPECT_FALSE(redRow(c.AxisRow - 1)); }
      if (c.AxisRow + 1 < c.Height) { EXPECT_FALSE(redRow(c.AxisRow + 1)); }
    }
  }
}

} // namespace
