#include "plane/raster.h"

#include <algorithm>

#include "plane/allocation.h"

void TRaster::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width_ && height == Height_) return;

  const std::size_t bytesPerLine = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  // A fresh vector rather than resize(): the old pixels would be meaningless
  // in the new row layout, and the shrunk capacity is given back. A raster
  // that cannot be had leaves this one as it was.
  Bytes_ = NewBuffer<decltype(Bytes_)>(static_cast<std::size_t>(height), bytesPerLine, "the raster");
  Width_ = width;
  Height_ = height;
  BytesPerLine_ = bytesPerLine;
}
