#pragma once
// The plane's raster: 24 bits per pixel, rows from top to bottom, a pixel's
// bytes in the order blue, green, red. Each row is padded to a multiple of four
// bytes, so a 24-bit image object of the GUI can show the bytes in place.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "plane/large_pages.h"

class TRaster {
public:
  // Resizes the raster. The memory is reallocated only when the size changes,
  // and then every byte starts as 0 (black pixels, zero padding). A negative
  // width or height counts as 0. A raster too large for memory throws
  // TOutOfMemory (allocation.h) and leaves the raster as it was.
  void SetSize(int width, int height);

  int Width() const { return Width_; }
  int Height() const { return Height_; }
  // Bytes from the start of one row to the start of the next.
  std::size_t BytesPerLine() const { return BytesPerLine_; }

  // The first byte of a row; the row must lie in 0 .. Height() - 1.
  std::uint8_t* ScanLine(int row) { return Bytes_.data() + static_cast<std::size_t>(row) * BytesPerLine_; }
  const std::uint8_t* ScanLine(int row) const { return Bytes_.data() + static_cast<std::size_t>(row) * BytesPerLine_; }

  // All rows, top row first; nullptr for an empty raster.
  std::uint8_t* Bits() { return Bytes_.empty() ? nullptr : Bytes_.data(); }
  const std::uint8_t* Bits() const { return Bytes_.empty() ? nullptr : Bytes_.data(); }

  bool Contains(std::int64_t column, std::int64_t row) const {
    return column >= 0 && column < Width_ && row >= 0 && row < Height_;
  }

private:
  int Width_ = 0;
  int Height_ = 0;
  std::size_t BytesPerLine_ = 0;
  // In large pages: the first touch of a picture's rows is most of a small
  // picture's time otherwise.
  std::vector<std::uint8_t, TLargePageAllocator<std::uint8_t>> Bytes_;
};
