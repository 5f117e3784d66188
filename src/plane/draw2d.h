#pragma once
// The plotting plane: its raster, the world-to-pixel mapping, and drawing of
// pixels, segments and axes.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/postfix.h"
#include "engine/variables.h"
#include "plane/canvas.h"
#include "plane/raster.h"
#include "plane/world_mapping.h"

struct TWorldPoint {
  double x = 0.0;
  double y = 0.0;
};

class TDraw2D {
public:
  // --- the raster and its drawing surface ---
  TRaster Image1;                  // its Width() and Height() bound every loop
  TCanvas Canvas{Image1};          // pen, font, MoveTo/LineTo/TextOut, clipped
  std::function<void()> OnRepaint; // set by whoever shows the raster
  void Repaint() const {
    if (OnRepaint) OnRepaint();
  }

  // The axes' marks and texts at this many times their size (a raster of a
  // high-DPI screen): lines this many pixels thick, each font pixel a block.
  // 1 draws them as described.
  int MarkScale = 1;

  // --- the mapping ---
  double ScaleX = 0.0, ScaleY = 0.0, ShiftX = 0.0, ShiftY = 0.0;
  TWorldMapping Mapping() const { return {ScaleX, ScaleY, ShiftX, ShiftY}; }

  // The next curve's colour, which the panel keeps here. The rest of the
  // state a Start leaves on the plane as described (the window, the steps,
  // the variables, the program and its message) is kept by the described
  // Start of the tests (tests/scan/reference): the programs draw from a scan
  // plan (scan/scan.h) and need none of it.
  std::uint8_t CurveRed = 0, CurveGreen = 0, CurveBlue = 0;

  // ScaleX, ScaleY, ShiftX, ShiftY in this order, in extended precision. An
  // empty range raises "Floating point division by zero" at its division, the
  // fields before it already set. A scale beyond the double range raises
  // "Floating point overflow". A reversed range mirrors.
  void SetWorld(double xMin, double xMax, double yMin, double yMax);
  // Rounded half to even; "Invalid floating point operation" outside 32 bits.
  std::int32_t PixelX(double x) const;
  std::int32_t PixelY(double y) const;
  // The same positions before the rounding, in extended precision; no fault.
  long double ExactPixelX(double x) const;
  long double ExactPixelY(double y) const;

  // Sizes the raster (a negative size counts as 0); the new pixels are black
  // until FillPlane. The raster's bytes may move: whoever shows them wraps
  // Image1.Bits() anew after this call.
  void SetPlaneSize(int width, int height);
  // Fills every pixel, then repaints.
  void FillPlane(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Writes one pixel; a position outside the raster is ignored. No repaint.
  void PutPixel(int column, int row, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Plots the pixel of a world point if it lies on the raster; else nothing.
  // Both pixel positions are computed first, so either may raise its fault.
  void PlotPoint(const TWorldPoint& point, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  // A one-pixel line in the given colour, which becomes the canvas's pen
  // colour; the second point's pixel is excluded and the line
  // is clipped to the raster. A point whose pixel lies outside 32 bits raises
  // "Invalid floating point operation". No repaint.
  void DrawSegment(const TWorldPoint& first, const TWorldPoint& second, std::uint8_t red, std::uint8_t green,
                   std::uint8_t blue);
  void DrawHSegment(double x1, double x2, double y, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void DrawVSegment(double y1, double y2, double x, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Axis line, ticks, tick numbers and the "*10" note. high < low raises
  // "Floating point division by zero" after the line is drawn (high = low:
  // "Invalid floating point operation"). An axis whose line lies at a pixel
  // outside 32 bits cannot show: nothing of it is drawn and its position
  // raises nothing (the range still faults as above). Ticks that cannot reach
  // the raster or whose index lies outside 32 bits are not drawn, nor more
  // than 65536 ticks, so every window ends at once. No repaint.
  void DrawXAxis(double low, double high, double position, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void DrawYAxis(double low, double high, double position, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};
