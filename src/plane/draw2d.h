#pragma once
// The plotting plane: the one shared state record of the system, its raster,
// the world-to-pixel mapping, and drawing of pixels, segments and axes.
#include <cstdint>
#include <functional>
#include <string>

#include "canvas.h"
#include "postfix.h"
#include "raster.h"
#include "variables.h"

struct TWorldPoint {
  double x = 0.0;
  double y = 0.0;
};

class TDraw2D {
public:
  // --- the raster and its drawing surface ---
  TRaster Image1;                    // its Width() and Height() bound every loop
  TCanvas Canvas{Image1};            // pen, font, MoveTo/LineTo/TextOut, clipped
  std::function<void()> OnRepaint;   // set by whoever shows the raster
  void Repaint() const { if (OnRepaint) OnRepaint(); }

  // --- the mapping ---
  double ScaleX = 0.0, ScaleY = 0.0, ShiftX = 0.0, ShiftY = 0.0;

  // --- the state the tracing shares ---
  TWorldPoint CurPoint;
  double XMin = 0.0, XMax = 0.0, YMin = 0.0, YMax = 0.0;
  TVariables Vars;                   // VarX, VarY and the six parameters (always 0)
  double StepX = 0.0, StepY = 0.0;
  std::uint8_t CurveRed = 0, CurveGreen = 0, CurveBlue = 0;
  TPostfixProgram Postfix{};
  std::string ErrorText;

  // Compiles through the engine; reads and writes no field.
  TPostfixProgram CompilePostfix(std::string text, std::string& errorText) const;

  // ScaleX, ScaleY, ShiftX, ShiftY in this order, in extended precision. An
  // empty range raises "Floating point division by zero" at its division, the
  // fields before it already set. A reversed range mirrors.
  void SetWorld(double xMin, double xMax, double yMin, double yMax);
  // Rounded half to even; "Invalid floating point operation" outside 32 bits.
  std::int32_t PixelX(double x) const;
  std::int32_t PixelY(double y) const;
  // The same positions before the rounding, in extended precision; no fault.
  long double ExactPixelX(double x) const;
  long double ExactPixelY(double y) const;

  void SetPlaneSize(int width, int height);
  // Fills every pixel, then repaints.
  void FillPlane(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Writes one pixel; a position outside the raster is ignored. No repaint.
  void PutPixel(int column, int row, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Plots the pixel of a world point if it lies on the raster; else nothing.
  void PlotPoint(const TWorldPoint& point, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  void DrawSegment(const TWorldPoint& first, const TWorldPoint& second,
                   std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void DrawHSegment(double x1, double x2, double y, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void DrawVSegment(double y1, double y2, double x, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  // Axis line, ticks, tick numbers and the "*10" note. high < low raises
  // "Floating point division by zero" after the line is drawn.
  void DrawXAxis(double low, double high, double position, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  void DrawYAxis(double low, double high, double position, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
};
