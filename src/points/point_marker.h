#pragma once
// Where a point's marker goes on a raster over the window, and how it looks:
// both programs draw the same square, filled when the point is proven.
#include "points/point_search.h"

// Apart from the curves, axes and marks.
inline constexpr unsigned char MarkerRed = 240, MarkerGreen = 120, MarkerBlue = 0;
// Pixels at scale 1: a marker is 7 pixels wide.
inline constexpr int MarkerRadius = 3;

// The pixel of the window's raster under the centre of the box; false when
// the centre lies outside the raster.
bool MarkerPixel(const TPointBox& box, const TPointWindow& window, int& column, int& row);

// Whether the pixel dc, dr from a marker's centre belongs to it: every pixel
// of the square for a proven point, its edge for an unproven one.
bool MarkerCovers(bool proven, int dc, int dr, int radius = MarkerRadius);
