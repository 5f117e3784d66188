#pragma once
// Moving the window of the plane: drag, wheel and pan as new windows, the
// rounding that keeps a zoomed window's bounds short, the test that a window
// can be drawn at all, and the bound texts that show it. Every text here is
// the same under every C locale.
#include <optional>
#include <string>

#include "scan/curve.h"

// The rectangle between two raster pixels, clipped to the raster: columns
// c0 < c1 and rows r0 < r1 of a width x height raster. Computed in double as
// x1 + (x2 - x1) * c / W and y2 - (y2 - y1) * r / H. Nothing for a drag shorter
// than 4 pixels both ways (a click).
std::optional<TWindow> DragZoom(const TWindow& window, int width, int height, int column0, int row0, int column1,
                                int row1);

// Zooms by `factor` (above 1 zooms in) about the world point under the raster
// position (column, row), which keeps its place on the raster.
TWindow ZoomAbout(const TWindow& window, int width, int height, double column, double row, double factor);

// Shifts the window so that the picture moves by (columns, rows) pixels:
// right and down for positive values.
TWindow PanBy(const TWindow& window, int width, int height, double columns, double rows);

// The window with each bound moved to the decimal of fewest significant
// digits (0 first) that lies within a tenth of a pixel of it, a pixel being
// the window's own width / width and height / height: a zoom then shows "0.8"
// where the exact product is 0.7999999999999998. A bound that has no such
// decimal, or a window whose pixel size is not a finite number above 0, keeps
// its bounds.
TWindow RoundWindow(const TWindow& window, int width, int height);

// The wheel's factor per notch.
inline constexpr double WheelZoomFactor = 1.25;

// Empty when the window can be drawn on a width x height raster, else a short
// reason: a bound or a size beyond the doubles, or steps so small against
// the bounds that the scan cannot move from one pixel to the next.
std::string WindowProblem(const TWindow& window, int width, int height);

// Which pair of bounds a Start's fault box comes from, when it comes from
// one: "x from equals x to", "x from is greater than x to", or the same of y;
// empty when both pairs rise.
std::string BoundOrderProblem(const TWindow& window);

// The shortest decimal text that ReadBound reads back to exactly this value.
std::string BoundText(double value);
