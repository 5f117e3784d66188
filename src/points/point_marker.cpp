/*
 * Maps a box's centre to a raster pixel and tests offsets from it against a square marker; neither
 * step clips the square at the raster's edge.
 */
#include "points/point_marker.h"

#include <algorithm>
#include <cstdlib>

bool MarkerPixel(const TPointBox& box, const TPointWindow& window, int& column, int& row) {
  const Extended x = box.X.Lo + (box.X.Hi - box.X.Lo) / 2;
  const Extended y = box.Y.Lo + (box.Y.Hi - box.Y.Lo) / 2;
  const int width = window.Width, height = window.Height;
  const Extended c = (x - window.XMin) / (static_cast<Extended>(window.XMax) - window.XMin) * width;
  const Extended r = (window.YMax - y) / (static_cast<Extended>(window.YMax) - window.YMin) * height;
  // Written as a negation so that NaN fails too, before the integer casts.
  if (!(c >= 0 && c <= width && r >= 0 && r <= height)) return false;
  // At the right edge c equals width: 100 of 100 becomes column 99.
  column = std::min(static_cast<int>(c), width - 1);
  row = std::min(static_cast<int>(r), height - 1);
  return true;
}

bool MarkerCovers(bool proven, int dc, int dr, int radius) {
  if (std::abs(dc) > radius || std::abs(dr) > radius) return false;
  return proven || std::abs(dc) == radius || std::abs(dr) == radius;
}
