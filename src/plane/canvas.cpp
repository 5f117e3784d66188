#include "plane/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "plane/monotone_search.h"
#include "plane/pixel_font.h"

namespace {

// A line walked along its major axis (the one it spans more pixels of, x on a
// tie). Step i, 0 <= i < Length, lights the pixel with
//   major coordinate MajorStart + MajorSign * i,
//   minor coordinate MinorStart + MinorSign * MinorOffset(i),
// where MinorOffset(i) is i * Rise / Length rounded to the nearest integer, a
// half rounded towards the start point. This is Bresenham's choice of pixels
// in closed form, so any step can be computed without walking up to it.
// A 45-degree diagonal from (x, y) lights (x + k, y + k) (with the signs of
// its direction) for k = 0 .. n - 1: exactly the pixels on it, end excluded.
// Horizontal and vertical lines light exactly the pixels between their ends.
struct TLineWalk {
  std::int64_t MajorStart = 0;
  std::int64_t MinorStart = 0;
  std::int64_t MajorSign = 1;
  std::int64_t MinorSign = 1;
  std::int64_t Length = 0; // pixels lit before the clip, |major delta|
  std::int64_t Rise = 0;   // |minor delta|, at most Length

  std::int64_t MinorOffset(std::int64_t step) const {
    // 2 * step * Rise reaches 2^65 for lines across the whole int range.
    using Wide = __int128;
    const Wide numerator = Wide{2} * step * Rise + Length - 1;
    return static_cast<std::int64_t>(numerator / (Wide{2} * Length));
  }
};

struct TStepRange {
  std::int64_t First = 0;
  std::int64_t Last = -1;
};

// The steps whose coordinate start + sign * step lies in 0 .. limit - 1.
TStepRange StepsInside(std::int64_t start, std::int64_t sign, std::int64_t limit) {
  if (sign > 0) return {-start, limit - 1 - start};
  return {start - (limit - 1), start};
}

} // namespace

void TCanvas::MoveTo(int x, int y) {
  PenX_ = x;
  PenY_ = y;
}

void TCanvas::LineTo(int x, int y) {
  if (Listener) Listener->Line(*this, PenX_, PenY_, x, y);
  const std::int64_t dx = std::int64_t{x} - PenX_;
  const std::int64_t dy = std::int64_t{y} - PenY_;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t majorLimit = xMajor ? Raster_.Width() : Raster_.Height();
  const std::int64_t minorLimit = xMajor ? Raster_.Height() : Raster_.Width();

  TLineWalk walk;
  walk.MajorStart = xMajor ? PenX_ : PenY_;
  walk.MinorStart = xMajor ? PenY_ : PenX_;
  walk.MajorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  walk.MinorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  walk.Length = std::llabs(xMajor ? dx : dy);
  walk.Rise = std::llabs(xMajor ? dy : dx);
  PenX_ = x;
  PenY_ = y;
  if (walk.Length == 0) return;

  // Clip along the major axis directly, then along the minor axis by binary
  // search on the minor offset, which never decreases along the walk.
  const TStepRange majorSteps = StepsInside(walk.MajorStart, walk.MajorSign, majorLimit);
  const std::int64_t lo = std::max<std::int64_t>(0, majorSteps.First);
  const std::int64_t hi = std::min(walk.Length - 1, majorSteps.Last);
  if (lo > hi) return;
  const TStepRange offsets = StepsInside(walk.MinorStart, walk.MinorSign, minorLimit);
  const std::int64_t first =
      FirstWhere(lo, hi, [&](std::int64_t step) { return walk.MinorOffset(step) >= offsets.First; });
  const std::int64_t last =
      FirstWhere(first, hi, [&](std::int64_t step) { return walk.MinorOffset(step) > offsets.Last; }) - 1;

  for (std::int64_t step = first; step <= last; ++step) {
    const std::int64_t major = walk.MajorStart + walk.MajorSign * step;
    const std::int64_t minor = walk.MinorStart + walk.MinorSign * walk.MinorOffset(step);
    if (xMajor)
      SetPixel(major, minor, PenColor);
    else
      SetPixel(minor, major, PenColor);
  }
}

int TCanvas::TextWidth(std::string_view text) {
  int width = 0;
  for (char character : text) {
    const TGlyph* glyph = FindGlyph(character);
    width += glyph ? glyph->Advance : FontDefaultAdvance;
  }
  return width;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  if (Listener) Listener->Text(*this, x, y, text);
  const std::int64_t scale = std::max(1, TextScale);
  if (TextBackground == TTextBackground::Opaque)
    FillRect(x, y, x + scale * TextWidth(text), y + scale * FontLineHeight, BrushColor);

  std::int64_t left = x;
  for (char character : text) {
    const TGlyph* glyph = FindGlyph(character);
    if (!glyph) {
      left += scale * FontDefaultAdvance;
      continue;
    }
    for (int row = 0; row < FontGlyphRows; ++row)
      for (int column = 0; column < 8; ++column)
        if (glyph->Rows[static_cast<std::size_t>(row)] & (0x80u >> column)) {
          const std::int64_t top = y + scale * (FontGlyphTop + row);
          FillRect(left + scale * column, top, left + scale * (column + 1), top + scale, FontColor);
        }
    left += scale * glyph->Advance;
  }
}

void TCanvas::SetPixel(std::int64_t x, std::int64_t y, const TRgb& color) {
  if (!Raster_.Contains(x, y)) return;
  std::uint8_t* pixel = Raster_.ScanLine(static_cast<int>(y)) + 3 * x;
  pixel[0] = color.Blue;
  pixel[1] = color.Green;
  pixel[2] = color.Red;
}

void TCanvas::FillRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       const TRgb& color) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, Raster_.Width());
  bottom = std::min<std::int64_t>(bottom, Raster_.Height());
  for (std::int64_t y = top; y < bottom; ++y)
    for (std::int64_t x = left; x < right; ++x) SetPixel(x, y, color);
}
