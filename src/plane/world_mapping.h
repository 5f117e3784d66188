#pragma once
// The world-to-pixel mapping as a value: the plane's four mapping fields, so
// that a scan on another thread maps its points exactly as the plane does.
#include <cstdint>

#include "engine/extended.h"

struct TWorldMapping {
  double ScaleX = 0.0, ScaleY = 0.0, ShiftX = 0.0, ShiftY = 0.0;

  // The pixel positions before rounding, formed in extended precision.
  long double ExactPixelX(double x) const { return static_cast<long double>(ScaleX) * x + ShiftX; }
  long double ExactPixelY(double y) const { return ShiftY - static_cast<long double>(ScaleY) * y; }
  // Rounded half to even; "Invalid floating point operation" outside 32 bits.
  std::int32_t PixelX(double x) const { return RoundToInt32(ExactPixelX(x)); }
  std::int32_t PixelY(double y) const { return RoundToInt32(ExactPixelY(y)); }
};
