/*
 * Pins down the memory layout and resizing behaviour of TRaster, and how NewBuffer reports sizes
 * it cannot deliver. Each test builds its own raster, resizes it and then inspects the raw bytes
 * through ScanLine and Bits, so no state passes between tests.
 */
#include "plane/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "plane/allocation.h"

namespace {

TEST(Raster, RowsArePaddedToFourBytes) {
  struct TCase {
    int Width;
    std::size_t BytesPerLine;
  };
  // A pixel takes three bytes and a row is rounded up to a multiple of four: width 501 needs 1503
  // bytes and gets 1504, while 500 needs exactly 1500.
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
  // This is the last byte of the last row, as 500 pixels fill bytes 0 to 1499 without padding.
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
  // Rows are now 12 bytes, 9 for pixels and 3 of padding, so all 24 bytes must be zero, padding
  // included.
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

// A raster beyond memory is one typed error, a std::bad_alloc that says what
// it could not have, and the raster stays as it was.
TEST(Raster, TooLargeIsOneTypedErrorAndKeepsTheOld) {
  TRaster raster;
  raster.SetSize(5, 3);
  raster.ScanLine(2)[14] = 9;
  try {
    // The padded row is 6442450944 bytes, and times INT_MAX rows that still fits in 64 bits, so
    // the message can give the exact size.
    raster.SetSize(INT_MAX, INT_MAX);
    FAIL() << "no error";
  } catch (const TOutOfMemory& error) {
    EXPECT_EQ(std::string(error.what()), "not enough memory for the raster (13835058048839712768 bytes)");
  }
  EXPECT_EQ(raster.Width(), 5);
  EXPECT_EQ(raster.Height(), 3);
  EXPECT_EQ(raster.ScanLine(2)[14], 9);
}

TEST(Allocation, SizeThatOverflowsIsRefused) {
  const struct {
    std::size_t Rows, PerRow;
  } cases[] = {{SIZE_MAX, 2}, {2, SIZE_MAX}, {SIZE_MAX / 2, 3}, {SIZE_MAX / 8 + 1, 1}};
  // In the last case the element count fits, but 2^61 elements of 8 bytes make 2^64 bytes, one
  // more than SIZE_MAX.
  for (const auto& c : cases) {
    try {
      NewBuffer<std::vector<std::uint64_t>>(c.Rows, c.PerRow, "the test's buffer");
      ADD_FAILURE() << c.Rows << " x " << c.PerRow << ": no error";
    } catch (const std::bad_alloc& error) {
      EXPECT_EQ(std::string(error.what()), "not enough memory for the test's buffer (its size overflows)");
    }
  }
  EXPECT_EQ(NewBuffer<std::string>(2, 3, "a text"), std::string(6, '\0'));
}

} // namespace
