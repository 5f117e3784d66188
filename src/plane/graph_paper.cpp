#include "plane/graph_paper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plane/axis_ticks.h"
#include "plane/draw2d.h"
#include "plane/paper_ticks.h"
#include "plane/pixel_font.h"

namespace {

// Distances in pixels at a MarkScale of 1; at s, each is s times as long.
// Neighbouring ticks stand at least this far apart, and neighbouring x labels
// leave at least LabelGap blank between them.
constexpr int TickPitch = 60;
constexpr int LabelGap = 12;
// Texts stand this far from their line: as the described axes' numbers do,
// clear of the tick marks.
constexpr int TickHalfLength = 3;
constexpr int NumberGap = 5;
// Two texts closer than this would read as one.
constexpr int TextMargin = 2;
// The glyphs fill rows FontGlyphTop .. FontGlyphTop + FontGlyphRows - 1 of a text line.
constexpr int GlyphBottom = FontGlyphTop + FontGlyphRows - 1;
// Scales of two axes this close are taken as equal: the window has equal aspect.
constexpr long double SameScale = 1e-6L;

struct TTick {
  int Pixel = 0; // column of an x tick, row of a y tick
  std::string Label;
};

struct TAxisTicks {
  TPaperStep Step;
  TPaperTicks Ticks;
};

enum class TAxis { X, Y };

// The first step from `from` on whose labels have room: for the x axis, the
// widest label and the gap fit between neighbouring ticks. A step that leaves
// one tick or none always has room, so the search ends.
TAxisTicks ChooseTicks(TAxis axis, double low, double high, long double pixelsPerUnit, int scale, TPaperStep from) {
  for (TPaperStep step = from;; step = NextStep(step)) {
    TPaperTicks ticks = PaperTicks(low, high, step);
    int widest = 0;
    for (const TPaperTick& tick : ticks.Ticks) widest = std::max(widest, TCanvas::TextWidth(tick.Label));
    const long double room = axis == TAxis::Y ? 0 : static_cast<long double>(widest + LabelGap) * scale;
    if (ticks.Ticks.size() <= 1 || StepLength(step) * pixelsPerUnit >= room) return {step, std::move(ticks)};
  }
}

// The ticks of both axes. Under equal aspect both take the same step, the
// larger one that either needs.
std::pair<TAxisTicks, TAxisTicks> ChooseBothTicks(const TWorldMapping& mapping, double xMin, double xMax, double yMin,
                                                  double yMax, int scale) {
  const long double perX = std::fabs(static_cast<long double>(mapping.ScaleX));
  const long double perY = std::fabs(static_cast<long double>(mapping.ScaleY));
  const long double pitch = static_cast<long double>(TickPitch) * scale;
  TPaperStep fromX = StepAtLeast(pitch / perX), fromY = StepAtLeast(pitch / perY);
  const bool equalAspect = std::fabs(perX - perY) <= SameScale * std::max(perX, perY);
  if (!equalAspect) {
    return {ChooseTicks(TAxis::X, xMin, xMax, perX, scale, fromX),
            ChooseTicks(TAxis::Y, yMin, yMax, perY, scale, fromY)};
  }
  if (StepLength(fromY) > StepLength(fromX)) fromX = fromY;
  TAxisTicks x = ChooseTicks(TAxis::X, xMin, xMax, perX, scale, fromX);
  TAxisTicks y = ChooseTicks(TAxis::Y, yMin, yMax, perY, scale, x.Step);
  return {std::move(x), std::move(y)};
}

std::vector<TTick> TickPixels(const TPaperTicks& ticks, TAxis axis, const TWorldMapping& mapping) {
  std::vector<TTick> pixels;
  for (const TPaperTick& tick : ticks.Ticks) {
    const long double exact = axis == TAxis::X ? mapping.ExactPixelX(tick.Value) : mapping.ExactPixelY(tick.Value);
    pixels.push_back({static_cast<int>(std::nearbyint(exact)), tick.Label});
  }
  return pixels;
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

// A line `scale` pixels thick, towards larger columns or rows: a horizontal
// one from column `from` up to `to` at `across` .. across + scale - 1, or a
// vertical one likewise.
void ThickLine(TCanvas& canvas, TAxis along, int from, int to, int across, int scale) {
  for (int extra = 0; extra < scale; ++extra) {
    if (along == TAxis::X) {
      canvas.MoveTo(from, across + extra);
      canvas.LineTo(to, across + extra);
    } else {
      canvas.MoveTo(across + extra, from);
      canvas.LineTo(across + extra, to);
    }
  }
}

// A text at its top-left corner, and the box of its glyphs' rows.
struct TPlacedText {
  int Left = 0, Top = 0;
  std::string Text;
  int Scale = 1;
  std::int64_t Right() const { return Left + std::int64_t{TCanvas::TextWidth(Text)} * Scale; }
  std::int64_t GlyphTop() const { return Top + std::int64_t{FontGlyphTop} * Scale; }
  std::int64_t GlyphEnd() const { return Top + std::int64_t{GlyphBottom + 1} * Scale; }
  bool Near(const TPlacedText& other) const {
    const std::int64_t margin = std::int64_t{TextMargin} * Scale;
    return Left < other.Right() + margin && other.Left < Right() + margin && GlyphTop() < other.GlyphEnd() + margin &&
           other.GlyphTop() < GlyphEnd() + margin;
  }
  bool Inside(const TRaster& raster) const {
    return Left >= 0 && Right() <= raster.Width() && GlyphTop() >= 0 && GlyphEnd() <= raster.Height();
  }
};

// The first of the places that lies wholly on the raster, else the last.
TPlacedText FirstInside(const std::vector<TPlacedText>& places, const TRaster& raster) {
  for (const TPlacedText& place : places)
    if (place.Inside(raster)) return place;
  return places.back();
}

// An axis's texts: its numbers, and the offset they count from, if any.
struct TAxisTexts {
  std::vector<TPlacedText> Labels;
  std::optional<TPlacedText> Note;
};

class TPaperPainter {
public:
  TPaperPainter(TDraw2D& plane, int scale) : Plane_(plane), Raster_(plane.Image1), Scale_(scale) {}

  // The x axis or ruler at `row` with a tick mark at every tick.
  void XLines(int row, const std::vector<TTick>& ticks) {
    ThickLine(Plane_.Canvas, TAxis::X, 0, Raster_.Width(), row, Scale_);
    for (const TTick& tick : ticks)
      ThickLine(Plane_.Canvas, TAxis::Y, row - Reach(), row + Reach() + Scale_ - 1, tick.Pixel, Scale_);
  }

  // The y axis or ruler at `column`, likewise.
  void YLines(int column, const std::vector<TTick>& ticks) {
    ThickLine(Plane_.Canvas, TAxis::Y, 0, Raster_.Height(), column, Scale_);
    for (const TTick& tick : ticks)
      ThickLine(Plane_.Canvas, TAxis::X, column - Reach(), column + Reach() + Scale_ - 1, tick.Pixel, Scale_);
  }

  // Numbers below the x axis, or above where they would leave the raster;
  // moved left to stay whole at the right edge. The offset at the right end,
  // across the line from the numbers, or beyond them where that leaves the
  // raster.
  TAxisTexts XTexts(int row, const std::vector<TTick>& ticks, const std::string& offset) const {
    const int below = row + Scale_ - 1 + NumberGap * Scale_;
    const int above = row - (NumberGap + GlyphBottom) * Scale_;
    const bool labelsBelow = below + (GlyphBottom + 1) * Scale_ <= Raster_.Height();
    const int top = labelsBelow ? below : above;
    TAxisTexts texts;
    for (const TTick& tick : ticks) {
      const int width = TCanvas::TextWidth(tick.Label) * Scale_;
      const int left = std::max(0, std::min(tick.Pixel + Reach(), Raster_.Width() - width));
      texts.Labels.push_back({left, top, tick.Label, Scale_});
    }
    if (!offset.empty()) {
      const int left = Raster_.Width() - (TCanvas::TextWidth(offset) + 1) * Scale_;
      const int beyond = top + (labelsBelow ? 1 : -1) * (FontGlyphRows + NumberGap) * Scale_;
      texts.Note =
          FirstInside({{left, labelsBelow ? above : below, offset, Scale_}, {left, beyond, offset, Scale_}}, Raster_);
    }
    return texts;
  }

  // Numbers left of the y axis, or all right of it where one would leave the
  // raster; centred on their tick, kept within the rows. The offset at the
  // top, across the line from the numbers, or beside them where that leaves
  // the raster.
  TAxisTexts YTexts(int column, const std::vector<TTick>& ticks, const std::string& offset) const {
    const int right = column + Scale_ - 1 + NumberGap * Scale_;
    const auto leftOf = [&](const std::string& text) {
      return column - (TickHalfLength + 1 + TCanvas::TextWidth(text)) * Scale_;
    };
    bool labelsLeft = true;
    for (const TTick& tick : ticks) labelsLeft = labelsLeft && leftOf(tick.Label) >= 0;
    const int lowest = Raster_.Height() - (GlyphBottom + 1) * Scale_;
    TAxisTexts texts;
    for (const TTick& tick : ticks) {
      const int centred = tick.Pixel - (FontGlyphTop + GlyphBottom) * Scale_ / 2;
      const int top = std::max(-FontGlyphTop * Scale_, std::min(centred, lowest));
      texts.Labels.push_back({labelsLeft ? leftOf(tick.Label) : right, top, tick.Label, Scale_});
    }
    if (!offset.empty()) {
      const int top = (TextMargin - FontGlyphTop) * Scale_;
      texts.Note = FirstInside(
          {{labelsLeft ? right : leftOf(offset), top, offset, Scale_}, {right, top, offset, Scale_}}, Raster_);
    }
    return texts;
  }

private:
  int Reach() const { return TickHalfLength * Scale_; }

  TDraw2D& Plane_;
  const TRaster& Raster_;
  int Scale_;
};

// Both axes' texts, each written only where it keeps clear of every text
// taken before it: the offsets first, then the x numbers, then the y
// numbers. An axis whose offset finds no room shows no numbers, which would
// mislead without it.
void WriteTexts(TCanvas& canvas, const TAxisTexts& x, const TAxisTexts& y) {
  std::vector<TPlacedText> taken;
  const auto take = [&](const TPlacedText& text) {
    for (const TPlacedText& other : taken)
      if (other.Near(text)) return false;
    taken.push_back(text);
    return true;
  };
  const bool xNumbers = !x.Note || take(*x.Note);
  const bool yNumbers = !y.Note || take(*y.Note);
  if (xNumbers)
    for (const TPlacedText& label : x.Labels) take(label);
  if (yNumbers)
    for (const TPlacedText& label : y.Labels) take(label);
  for (const TPlacedText& text : taken) canvas.TextOut(text.Left, text.Top, text.Text);
}

} // namespace

void DrawGraphPaper(TDraw2D& plane, double xMin, double xMax, double yMin, double yMax, TRgb colour) {
  // An empty or reversed range faults as the described axes' step search does.
  if (!(xMin < xMax)) FindTickStep(xMin, xMax);
  if (!(yMin < yMax)) FindTickStep(yMin, yMax);
  TRaster& raster = plane.Image1;
  if (raster.Width() == 0 || raster.Height() == 0) return;
  const int scale = std::max(1, plane.MarkScale);
  const TWorldMapping mapping = plane.Mapping();
  const auto [x, y] = ChooseBothTicks(mapping, xMin, xMax, yMin, yMax, scale);
  const std::vector<TTick> xTicks = TickPixels(x.Ticks, TAxis::X, mapping);
  const std::vector<TTick> yTicks = TickPixels(y.Ticks, TAxis::Y, mapping);
  TCanvas& canvas = plane.Canvas;
  DrawGrid(raster, canvas.Listener, xTicks, yTicks);

  canvas.PenColor = colour;
  canvas.FontColor = colour;
  canvas.TextBackground = TTextBackground::Transparent;
  canvas.TextScale = scale;
  const int xAxisRow = LinePixel(mapping.ExactPixelY(0.0), raster.Height() - scale + 1, raster.Height() - scale);
  const int yAxisColumn = LinePixel(mapping.ExactPixelX(0.0), raster.Width() - scale + 1, 0);
  TPaperPainter painter(plane, scale);
  painter.XLines(xAxisRow, xTicks);
  painter.YLines(yAxisColumn, yTicks);
  WriteTexts(canvas, painter.XTexts(xAxisRow, xTicks, x.Ticks.Offset),
             painter.YTexts(yAxisColumn, yTicks, y.Ticks.Offset));
}
