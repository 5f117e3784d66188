#include "raster.h"

#include <gtest/gtest.h>

namespace {

TEST(Raster, RowsArePaddedToFourBytes) {
  struct TCase {
    int Width;
    std::size_t BytesPerLine;
  };
  const TCase cases[] = {{0, 0}, {1, 4}, {3, 12}, {4, 12}, {5, 16}, {500, 1500}, {501, 1504}};
  for (const TCase& c : cases) {
    TRaster raster;
    raster.SetSize(c.Width, 2);
    EXPECT_EQ(raster.BytesPerLine(), c.BytesPerLine) << "width " << c.Width;
    if (c.Width > 0) {
      EXPECT_EQ(raster.ScanLine(1) - raster.ScanLine(0), static_cast<std::ptrdiff_t>(c.BytesPerLine));
    }
  }
}

TEST(Raster, RowsRunTopToBottomFromBits) {
  TRaster raster;
  raster.SetSize(5, 3);
  EXPECT_EQ(raster.ScanLine(0), raster.Bits());
  EXPECT_EQ(raster.ScanLine(2), raster.Bits() + 2 * 16);
}

TEST(Raster, SameSizeKeepsMemoryAndPixels) {
  TRaster raster;
  raster.SetSize(500, 500);
  const std::uint8_t* bits = raster.Bits();
  raster.ScanLine(499)[1499] = 77;
  raster.SetSize(500, 500);
  EXPECT_EQ(raster.Bits(), bits);
  EXPECT_EQ(raster.ScanLine(499)[1499], 77);
}

TEST(Raster, NewSizeStartsBlack) {
  TRaster raster;
  raster.SetSize(2, 2);
  raster.ScanLine(0)[0] = 255;
  raster.SetSize(3, 2);
  for (std::size_t i = 0; i < raster.BytesPerLine() * 2; ++i) EXPECT_EQ(raster.Bits()[i], 0) << i;
}

TEST(Raster, NegativeOrZeroSizeIsEmpty) {
  TRaster raster;
  raster.SetSize(-3, 10);
  EXPECT_EQ(raster.Width(), 0);
  EXPECT_EQ(raster.Height(), 10);
  raster.SetSize(4, -1);
  EXPECT_EQ(raster.Height(), 0);
  EXPECT_EQ(raster.Bits(), nullptr);
  EXPECT_FALSE(raster.Contains(0, 0));
}

} // namespace
