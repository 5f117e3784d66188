/*
 * Turns world coordinates into raster pixels and writes them, either straight into the bytes of
 * Image1 or through Canvas. SetWorld derives the scales from the raster's current size, so the
 * raster is sized first and SetWorld runs again after a resize. Points and segments then go
 * through the mapping built from those four fields.
 */
#include "plane/draw2d.h"

#include "engine/extended.h"
#include "plane/extended_divide.h"

void TDraw2D::SetWorld(double xMin, double xMax, double yMin, double yMax) {
  // Each field is stored before the next is computed, so a fault leaves the
  // earlier ones set; the shifts use the stored scales.
  ScaleX = StoreDouble(DivideExtended(Image1.Width(), static_cast<long double>(xMax) - xMin));
  ScaleY = StoreDouble(DivideExtended(Image1.Height(), static_cast<long double>(yMax) - yMin));
  // For a width of 200 and x from -5 to 5, ScaleX is 20 and ShiftX is 100.
  ShiftX = StoreDouble(-static_cast<long double>(xMin) * ScaleX);
  ShiftY = StoreDouble(static_cast<long double>(yMax) * ScaleY);
}

long double TDraw2D::ExactPixelX(double x) const { return Mapping().ExactPixelX(x); }

long double TDraw2D::ExactPixelY(double y) const { return Mapping().ExactPixelY(y); }

std::int32_t TDraw2D::PixelX(double x) const { return Mapping().PixelX(x); }

std::int32_t TDraw2D::PixelY(double y) const { return Mapping().PixelY(y); }

void TDraw2D::SetPlaneSize(int width, int height) { Image1.SetSize(width, height); }

void TDraw2D::FillPlane(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  for (int row = 0; row < Image1.Height(); ++row) {
    std::uint8_t* scanRow = Image1.ScanLine(row);
    for (int column = 0; column < Image1.Width(); ++column) {
      // Bytes lie in the order blue, green, red, as TCanvas::SetPixel writes them.
      scanRow[3 * column] = blue;
      scanRow[3 * column + 1] = green;
      scanRow[3 * column + 2] = red;
    }
  }
  Repaint();
}

void TDraw2D::PutPixel(int column, int row, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  if (!Image1.Contains(column, row)) return;
  std::uint8_t* pixel = Image1.ScanLine(row) + 3 * static_cast<std::size_t>(column);
  pixel[0] = blue;
  pixel[1] = green;
  pixel[2] = red;
}

void TDraw2D::PlotPoint(const TWorldPoint& point, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Both positions are computed, so either may raise its fault.
  const std::int32_t column = PixelX(point.x);
  const std::int32_t row = PixelY(point.y);
  if (Image1.Contains(column, row)) PutPixel(column, row, red, green, blue);
}

void TDraw2D::DrawSegment(const TWorldPoint& first, const TWorldPoint& second, std::uint8_t red, std::uint8_t green,
                          std::uint8_t blue) {
  // The pen colour is set before any position is computed, so it stays changed even if a point
  // faults.
  Canvas.PenColor = {red, green, blue};
  const std::int32_t firstX = PixelX(first.x);
  const std::int32_t firstY = PixelY(first.y);
  Canvas.MoveTo(firstX, firstY);
  // A fault here leaves the canvas position at the first point, with nothing drawn.
  const std::int32_t secondX = PixelX(second.x);
  const std::int32_t secondY = PixelY(second.y);
  Canvas.LineTo(secondX, secondY);
}

// Direction matters: columns 10 to 14 light 10..13, while 14 to 10 light 14..11.
void TDraw2D::DrawHSegment(double x1, double x2, double y, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  DrawSegment({x1, y}, {x2, y}, red, green, blue);
}

void TDraw2D::DrawVSegment(double y1, double y2, double x, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  DrawSegment({x, y1}, {x, y2}, red, green, blue);
}
