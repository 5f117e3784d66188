#pragma once
// Helpers for pixel tests: reading pixels, building expected pictures, and a
// two-colour golden picture file (a binary Netpbm bitmap).
#include <optional>
#include <string>
#include <vector>

#include "plane/canvas.h"
#include "plane/raster.h"

TRgb PixelAt(const TRaster& raster, int column, int row);
void FillRaster(TRaster& raster, TRgb color);

// Describes the first few differing pixels, or is empty when both rasters
// have the same size and pixels (padding bytes are not compared).
std::string RasterDifference(const TRaster& actual, const TRaster& expected);

// A picture of two colours as one bit per pixel, 1 for the ink colour.
struct TBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<bool> Ink; // row by row from the top
};

// Fails (returns nothing) if the raster holds a colour other than the two.
std::optional<TBitmap> ToBitmap(const TRaster& raster, TRgb paper, TRgb ink);
// Binary Netpbm bitmap ("P4"): 1 bits are the ink.
bool WritePbm(const std::string& path, const TBitmap& bitmap);
std::optional<TBitmap> ReadPbm(const std::string& path);
