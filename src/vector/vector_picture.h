#pragma once
// A picture as shapes instead of pixels: what each Start added to the plane,
// in the order it was drawn, in the raster's coordinates (one unit per pixel,
// x to the right, y downwards, the raster's top-left corner at 0, 0).
#include <string>
#include <variant>
#include <vector>

#include "plane/canvas.h"

struct TVectorPoint {
  double X = 0.0;
  double Y = 0.0;
  friend bool operator==(const TVectorPoint&, const TVectorPoint&) = default;
};

// A one-pixel line: the stroke from the centre of its first pixel to the
// centre of its last, with square ends, so that a horizontal or vertical line
// covers exactly the raster's pixels of it.
struct TVectorLine {
  TVectorPoint From, To;
  TRgb Colour;
};

// A text with the top-left corner of its line at X, Y, where the pixel font
// puts it. Opaque: its cells are first filled with Brush.
struct TVectorText {
  int X = 0, Y = 0;
  std::string Text;
  TRgb Colour;
  bool Opaque = false;
  TRgb Brush;
};

using TAxisMark = std::variant<TVectorLine, TVectorText>;

// A curve's path through its cells; Closed when it returns to its start.
struct TPolyline {
  std::vector<TVectorPoint> Points;
  bool Closed = false;
};

// Whole pixels: Width x Height of them from column Left, row Top. A shading
// rectangle lays its colour over what is below at a quarter's opacity, as a
// region's pixels shade the raster.
struct TPixelRect {
  int Left = 0, Top = 0, Width = 1, Height = 1;
  TRgb Colour;
  bool Shade = false;
  friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

// What one Start drew: its axes first, then its curve.
struct TVectorLayer {
  std::vector<TAxisMark> Axes;
  TRgb CurveColour;
  std::vector<TPolyline> Polylines; // sign change: stroked 1 unit wide in CurveColour
  std::vector<TPixelRect> Squares;  // sign change: marked cells without a crossing, merged, in CurveColour
  std::vector<TPixelRect> Rects;    // certified and region pixels, in their own colours
};

struct TVectorPicture {
  int Width = 0, Height = 0;
  // Graph paper's grid lines of every layer, each once: the raster sets them
  // only on white pixels, so they lie under all the layers.
  std::vector<TVectorLine> Grid;
  std::vector<TVectorLayer> Layers;
};
