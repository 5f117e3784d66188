#include "vector/picture_recorder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "plane/pixel_font.h"
#include "scan/redraw.h"
#include "vector/pixel_rects.h"
#include "vector/polyline_join.h"

namespace {

// Lines are kept only within this many pixels around the page; far out,
// coordinates would only bloat the file and overflow the writers' ranges.
constexpr double PageMargin = 2.0;

// A curve's points that lie this close to the line through their neighbours
// are dropped: far below what a pixel shows, and the files shrink by half.
constexpr double SimplifyTolerance = 1.0 / 16;

// The last pixel a canvas line lights: one step short of its end along the
// major axis, the minor offset as the canvas rounds it.
TVectorPoint LastPixel(int fromX, int fromY, int toX, int toY) {
  const std::int64_t dx = std::int64_t{toX} - fromX, dy = std::int64_t{toY} - fromY;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t length = std::llabs(xMajor ? dx : dy), rise = std::llabs(xMajor ? dy : dx);
  const std::int64_t step = length - 1;
  const std::int64_t minor =
      static_cast<std::int64_t>((__int128{2} * step * rise + length - 1) / (__int128{2} * length));
  const std::int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1, minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t major = majorSign * step, across = minorSign * minor;
  return {static_cast<double>(fromX + (xMajor ? major : across)),
          static_cast<double>(fromY + (xMajor ? across : major))};
}

// The part of the segment inside the box (Liang and Barsky); nothing when it
// misses the box.
std::optional<TVectorLine> Clipped(TVectorLine line, double left, double top, double right, double bottom) {
  const double dx = line.To.X - line.From.X, dy = line.To.Y - line.From.Y;
  double enter = 0.0, leave = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {line.From.X - left, right - line.From.X, line.From.Y - top, bottom - line.From.Y};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return std::nullopt;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
  }
  if (enter > leave) return std::nullopt;
  const TVectorPoint from = line.From;
  line.From = {from.X + enter * dx, from.Y + enter * dy};
  line.To = {from.X + leave * dx, from.Y + leave * dy};
  return line;
}

// A canvas line of the pixels from (fromX, fromY) up to (toX, toY) as the
// stroke through their centres, kept to the page and its margin.
std::optional<TVectorLine> PageLine(int fromX, int fromY, int toX, int toY, TRgb colour, int width, int height) {
  if (fromX == toX && fromY == toY) return std::nullopt;
  const TVectorPoint last = LastPixel(fromX, fromY, toX, toY);
  const TVectorLine centres{{fromX + 0.5, fromY + 0.5}, {last.X + 0.5, last.Y + 0.5}, colour};
  return Clipped(centres, -PageMargin, -PageMargin, width + PageMargin, height + PageMargin);
}

} // namespace

TScanResult TPictureRecorder::Draw(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, int threads,
                                   std::stop_token stop) {
  Picture_.Width = Draw2D.Image1.Width();
  Picture_.Height = Draw2D.Image1.Height();
  Picture_.Layers.emplace_back().CurveColour = curve.Colour;
  Mode = curve.Mode;
  Segments.clear();
  Pixels.clear();
  Squares.clear();
  struct TListening {
    TCanvas& Canvas;
    TCanvasListener* Before;
    ~TListening() { Canvas.Listener = Before; }
  } listening{Draw2D.Canvas, Draw2D.Canvas.Listener};
  Draw2D.Canvas.Listener = this;
  const TScanResult result = DrawCurve(Draw2D, curve, window, threads, this, std::move(stop));
  FinishLayer();
  return result;
}

void TPictureRecorder::Row(const TRowMarks& marks) {
  if (RowsDone && marks.Complete && !marks.Preview) RowsDone(marks.Row + 1);
  if (Mode != TDrawMode::SignChange) {
    Pixels.insert(Pixels.end(), marks.Pixels.begin(), marks.Pixels.end());
    return;
  }
  // The progress marks among the pixels are left out: only the cells count.
  for (const TMarkedCell& cell : marks.Cells) {
    if (const std::optional<TSquareSegment> segment = CellCrossing(cell))
      Segments.push_back(*segment);
    else
      Squares.push_back({cell.Column, cell.Row, Layer().CurveColour});
  }
}

void TPictureRecorder::Line(const TCanvas& canvas, int fromX, int fromY, int toX, int toY) {
  if (const auto shown = PageLine(fromX, fromY, toX, toY, canvas.PenColor, Picture_.Width, Picture_.Height))
    Layer().Axes.push_back(*shown);
}

void TPictureRecorder::GridLine(int fromX, int fromY, int toX, int toY, TRgb colour) {
  // Every Start of graph paper over the same window sets the same grid.
  if (!GridSeen.insert({fromX, fromY, toX, toY}).second) return;
  if (const auto shown = PageLine(fromX, fromY, toX, toY, colour, Picture_.Width, Picture_.Height))
    Picture_.Grid.push_back(*shown);
}

void TPictureRecorder::Text(const TCanvas& canvas, int x, int y, std::string_view text) {
  // A sans text runs a little wider than the pixel font's: room for that.
  const std::int64_t width = 2 * std::int64_t{TCanvas::TextWidth(text)};
  if (x >= Picture_.Width || y >= Picture_.Height || x + width <= 0 || std::int64_t{y} + FontLineHeight <= 0) return;
  Layer().Axes.push_back(TVectorText{x, y, std::string(text), canvas.FontColor,
                                     canvas.TextBackground == TTextBackground::Opaque, canvas.BrushColor});
}

void TPictureRecorder::FinishLayer() {
  Layer().Polylines = JoinSegments(Segments);
  for (TPolyline& line : Layer().Polylines) Simplify(line, SimplifyTolerance);
  Layer().Rects = MergePixels(std::move(Pixels));
  Layer().Squares = MergePixels(std::move(Squares));
  Segments.clear();
  Pixels.clear();
  Squares.clear();
}
