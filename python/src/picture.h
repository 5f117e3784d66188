#pragma once
// A picture that curves are drawn into one after another, as a Start draws
// each over the plane the curves before it left; for the Python module, with
// no window and no Qt.
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "plane/draw2d.h"
#include "scan/scan.h"
#include "session/session.h"

// What a pixel became under the last curve drawn, as classes() reports it.
enum class TPixelUse : std::uint8_t { Untouched = 0, Possible = 1, Curve = 2, Region = 3 };

class TPicture {
public:
  // A white raster of width x height over the window, widened by the aspect
  // as every drawing widens it.
  TPicture(const TWindow& window, int width, int height, TAspect aspect);

  // Draws the curve over what is there, its rows on `threads` threads (0:
  // every core); a stop request ends it as it ends a scan. The curve joins
  // the picture's session unless its text was refused before a row was drawn.
  // The pixel uses of this curve replace the last one's.
  TScanResult Add(const TCurve& curve, int threads, std::stop_token stop);

  const TRaster& Raster() const { return Draw2D.Image1; }
  // The raster's pixels as rows of red, green, blue with no padding, written
  // to `out`, which holds 3 x width x height bytes.
  void WriteRgb(std::uint8_t* out) const;
  // Row-major, one per pixel: the uses of the last curve's pixels.
  const std::vector<TPixelUse>& Uses() const { return Uses_; }
  // The window, size, aspect and curves drawn, as a session file keeps them.
  const TSession& Session() const { return Session_; }

  // The file's bytes for path's extension: the raster as PNG or PPM, or the
  // curves drawn once more as shapes for SVG or PDF. Empty with `problem`
  // set when the name has no such extension or encoding fails.
  std::string Encode(const std::string& path, int threads, std::stop_token stop, std::string& problem) const;

private:
  TSession Session_;
  TWindow Drawn; // the window after the aspect
  TDraw2D Draw2D;
  std::vector<TPixelUse> Uses_;
};
