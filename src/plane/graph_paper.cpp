#include "plane/graph_paper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/extended.h"
#include "plane/axis_ticks.h"
#include "plane/draw2d.h"
#include "plane/pixel_font.h"
#include "plane/tick_label.h"

namespace {

// Tick indices beyond this cannot be told apart from their neighbours in a
// double's 53 bits, so their positions would not be distinct.
constexpr long double LargestIndex = 4503599627370496.0L; // 2^52

// Texts stand this far from their line: as the described axes' numbers do,
// clear of the tick marks.
constexpr int TickHalfLength = 3;
constexpr int NumberGap = 5;
// The glyphs fill rows FontGlyphTop .. FontGlyphTop + FontGlyphRows - 1 of a text line.
constexpr int GlyphBottom = FontGlyphTop + FontGlyphRows - 1;

struct TTick {
  int Pixel = 0; // column of an x tick, row of a y tick
  std::string Label;
};

// The double nearest the value a label writes exactly.
double NominalValue(const std::string& label) {
  double value = 0;
  std::from_chars(label.data(), label.data() + label.size(), value);
  return value;
}

// Every tick k * 10^Exponent whose value, read from its label, lies within
// low .. high, with the pixel it maps to.
std::vector<TTick> PaperTicks(double low, double high, bool horizontal, const TWorldMapping& mapping) {
  const TTickStep tick = FindTickStep(low, high); // raises for an empty or reversed range
  // The step is 10^Exponent only nearly; one index more on each side finds
  // every tick whose value lies in the window.
  const long double first = std::ceil(static_cast<long double>(low) / tick.Step) - 1;
  const long double last = std::floor(static_cast<long double>(high) / tick.Step) + 1;
  std::vector<TTick> ticks;
  if (!(last - first < MaxPaperTicks) || std::fabs(first) > LargestIndex || std::fabs(last) > LargestIndex)
    return ticks;
  for (long double k = first; k <= last; ++k) {
    std::string label = TickLabel(static_cast<std::int64_t>(k), tick.Exponent);
    const double value = NominalValue(label);
    if (value < low || value > high) continue;
    const long double exact = horizontal ? mapping.ExactPixelX(value) : mapping.ExactPixelY(value);
    ticks.push_back({static_cast<int>(std::nearbyint(exact)), std::move(label)});
  }
  return ticks;
}

// The axis line's pixel (row of the x axis, column of the y axis) where the
// origin's line falls on the raster; else the ruler's.
int LinePixel(long double exact, int length, int ruler) {
  const long double nearest = std::nearbyint(exact);
  return nearest >= 0 && nearest < length ? static_cast<int>(nearest) : ruler;
}

void SetIfWhite(TRaster& raster, int column, int row) {
  if (!raster.Contains(column, row)) return;
  std::uint8_t* pixel = raster.ScanLine(row) + 3 * static_cast<std::size_t>(column);
  if (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255) return;
  pixel[0] = GridColour.Blue;
  pixel[1] = GridColour.Green;
  pixel[2] = GridColour.Red;
}

// The grid into the raster, and each of its lines on the raster to the
// canvas's listener, for pictures that keep them as lines.
void DrawGrid(TRaster& raster, TCanvasListener* listener, const std::vector<TTick>& xTicks,
              const std::vector<TTick>& yTicks) {
  const int width = raster.Width(), height = raster.Height();
  for (const TTick& tick : xTicks) {
    for (int row = 0; row < height; ++row) SetIfWhite(raster, tick.Pixel, row);
    if (listener && tick.Pixel >= 0 && tick.Pixel < width)
      listener->GridLine(tick.Pixel, 0, tick.Pixel, height, GridColour);
  }
  for (const TTick& tick : yTicks) {
    for (int column = 0; column < width; ++column) SetIfWhite(raster, column, tick.Pixel);
    if (listener && tick.Pixel >= 0 && tick.Pixel < height)
      listener->GridLine(0, tick.Pixel, width, tick.Pixel, GridColour);
  }
}

// The x axis or ruler at `row`: numbers below it, or above where they would
// leave the raster; moved left to stay whole at the right edge.
void DrawXAxisLine(TCanvas& canvas, const TRaster& raster, int row, const std::vector<TTick>& ticks) {
  canvas.MoveTo(0, row);
  canvas.LineTo(raster.Width(), row);
  int top = row + NumberGap;
  if (top + GlyphBottom >= raster.Height()) top = row - NumberGap - GlyphBottom;
  for (const TTick& tick : ticks) {
    canvas.MoveTo(tick.Pixel, row - TickHalfLength);
    canvas.LineTo(tick.Pixel, row + TickHalfLength);
    const int left =
        std::max(0, std::min(tick.Pixel + TickHalfLength, raster.Width() - TCanvas::TextWidth(tick.Label)));
    canvas.TextOut(left, top, tick.Label);
  }
}

// The y axis or ruler at `column`: numbers to its left, or to its right where
// they would leave the raster; centred on their tick, kept within the rows.
void DrawYAxisLine(TCanvas& canvas, const TRaster& raster, int column, const std::vector<TTick>& ticks) {
  canvas.MoveTo(column, 0);
  canvas.LineTo(column, raster.Height());
  for (const TTick& tick : ticks) {
    canvas.MoveTo(column - TickHalfLength, tick.Pixel);
    canvas.LineTo(column + TickHalfLength, tick.Pixel);
    const int width = TCanvas::TextWidth(tick.Label);
    int left = column - TickHalfLength - 1 - width;
    if (left < 0) left = column + NumberGap;
    const int centred = tick.Pixel - (FontGlyphTop + GlyphBottom) / 2;
    const int top = std::max(-FontGlyphTop, std::min(centred, raster.Height() - 1 - GlyphBottom));
    canvas.TextOut(left, top, tick.Label);
  }
}

} // namespace

void DrawGraphPaper(TDraw2D& plane, double xMin, double xMax, double yMin, double yMax, TRgb colour) {
  const TWorldMapping mapping = plane.Mapping();
  const std::vector<TTick> xTicks = PaperTicks(xMin, xMax, true, mapping);
  const std::vector<TTick> yTicks = PaperTicks(yMin, yMax, false, mapping);
  TRaster& raster = plane.Image1;
  TCanvas& canvas = plane.Canvas;
  DrawGrid(raster, canvas.Listener, xTicks, yTicks);

  canvas.PenColor = colour;
  canvas.FontColor = colour;
  canvas.TextBackground = TTextBackground::Transparent;
  const int xAxisRow = LinePixel(mapping.ExactPixelY(0.0), raster.Height(), raster.Height() - 1);
  const int yAxisColumn = LinePixel(mapping.ExactPixelX(0.0), raster.Width(), 0);
  DrawXAxisLine(canvas, raster, xAxisRow, xTicks);
  DrawYAxisLine(canvas, raster, yAxisColumn, yTicks);
}
