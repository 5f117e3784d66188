#pragma once
// The drawing surface over the plane's raster: a pen for lines, a font colour
// and text background for texts, and a current position. Everything is
// clipped to the raster, cheaply however far away the coordinates lie.
#include <cstdint>
#include <string_view>

#include "plane/raster.h"

// A colour as the three bytes red, green, blue.
struct TRgb {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};

enum class TTextBackground {
  Opaque,      // a text first fills its cells with the brush colour
  Transparent, // a text sets only the pixels of its letters
};

class TCanvas;

// Sees each line and text as the canvas is asked to draw it, before the clip,
// with the canvas's colours in force: for pictures that keep them as lines
// and texts instead of pixels.
class TCanvasListener {
public:
  virtual ~TCanvasListener() = default;
  // The pixels from (fromX, fromY) up to, not including, (toX, toY).
  virtual void Line(const TCanvas& canvas, int fromX, int fromY, int toX, int toY) = 0;
  virtual void Text(const TCanvas& canvas, int x, int y, std::string_view text) = 0;
  // A line of graph paper's grid, set into the raster apart from the canvas
  // and only on white pixels: under everything drawn before it or after.
  virtual void GridLine([[maybe_unused]] int fromX, [[maybe_unused]] int fromY, [[maybe_unused]] int toX,
                        [[maybe_unused]] int toY, [[maybe_unused]] TRgb colour) {}
};

class TCanvas {
public:
  explicit TCanvas(TRaster& raster) : Raster_(raster) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TRgb PenColor{0, 0, 0};
  TRgb FontColor{0, 0, 0};
  TRgb BrushColor{255, 255, 255};
  TTextBackground TextBackground = TTextBackground::Opaque;
  TCanvasListener* Listener = nullptr; // not owned
  // Texts at this many times the font's size: each font pixel a
  // TextScale x TextScale block, every advance and the line height scaled.
  int TextScale = 1;

  int PenX() const { return PenX_; }
  int PenY() const { return PenY_; }

  // Sets the current position; draws nothing.
  void MoveTo(int x, int y);
  // Draws a one-pixel line in the pen colour from the current position up to,
  // but not including, (x, y), which becomes the current position. Any int
  // coordinates are valid; pixels off the raster are skipped without being
  // visited. A line to the current position draws nothing.
  void LineTo(int x, int y);
  // Writes a text with the top-left corner of its line at (x, y) in the
  // built-in pixel font and the font colour. Characters the font lacks draw
  // nothing. Pixels off the raster are skipped.
  void TextOut(int x, int y, std::string_view text);
  // Width in pixels of a text in the built-in font at TextScale 1.
  static int TextWidth(std::string_view text);

private:
  void SetPixel(std::int64_t x, std::int64_t y, const TRgb& color);
  void FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, const TRgb& color);

  TRaster& Raster_;
  int PenX_ = 0;
  int PenY_ = 0;
};
