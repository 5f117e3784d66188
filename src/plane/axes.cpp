// The two coordinate axes: the line, a tick mark and number at every tick,
// and the "*10" note with its power of ten. At a MarkScale of s every offset
// and length below is s times its described value, lines are s pixels thick
// (towards larger columns and rows) and texts s times their size, so that the
// axes look on a raster of s times the pixels as they do at scale 1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/extended.h"
#include "plane/axis_ticks.h"
#include "plane/draw2d.h"
#include "plane/monotone_search.h"

namespace {

enum class TAxis { X, Y };

// An offset from a point of the axis, along the axis (pixels of the axis's
// own direction: columns for x, rows for y) and across it.
struct TAxisOffset {
  int Along = 0;
  int Across = 0;
};

// Where the texts stand, as offsets from the tick's (or the high end's)
// pixel on the axis, for the top-left corner of the text.
struct TAxisLayout {
  TAxisOffset Number;   // below right of an x tick, above left of a y tick
  TAxisOffset Note;     // the "*10", short of the high end
  TAxisOffset Exponent; // raised above the "*10"
};

constexpr TAxisLayout XAxisLayout{{3, 5}, {-40, 5}, {-20, 1}};
constexpr TAxisLayout YAxisLayout{{-15, -25}, {10, 5}, {3, 25}};

// A tick mark reaches from this many pixels on one side of the axis up to the
// same number on the other, the end excluded.
constexpr int TickHalfLength = 3;

// Ticks whose pixel on the axis lies farther than this off the raster cannot
// reach it with their mark or number (a number is at most 11 characters).
constexpr int TickVisibilityMargin = 256;

// Over a hundred ticks per pixel of the plane; only windows wider than about
// 10^35 ask for more, and then the rest is not drawn.
constexpr std::int64_t MaxTicksDrawn = std::int64_t{1} << 16;

// An offset added to a 32-bit pixel position. A sum beyond the 32-bit range
// is over two billion pixels off the raster; saturating it leaves the picture
// unchanged and avoids the overflow.
int Offset(std::int32_t pixel, int delta) {
  const std::int64_t sum = std::int64_t{pixel} + delta;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

// Consecutive tick indices; empty when Last < First.
struct TTickRun {
  std::int64_t First = 0;
  std::int64_t Last = -1;
};

class TAxisPainter {
public:
  TAxisPainter(TDraw2D& plane, TAxis axis, std::int32_t acrossPixel)
      : Plane_(plane), Axis_(axis), Across_(acrossPixel), Layout_(axis == TAxis::X ? XAxisLayout : YAxisLayout),
        Scale_(std::max(1, plane.MarkScale)) {}

  void DrawTick(std::int64_t k, double step) {
    const double t = StoreDouble(static_cast<long double>(k) * step);
    const std::int32_t along = AlongPixel(t);
    for (int width = 0; width < Scale_; ++width) {
      MoveTo(along, {width, -TickHalfLength * Scale_});
      LineTo(along, {width, TickHalfLength * Scale_});
    }
    TextOut(along, Layout_.Number, std::to_string(k));
  }

  void DrawNote(double high, int exponent) {
    const std::int32_t along = AlongPixel(high);
    TextOut(along, Layout_.Note, "*10");
    TextOut(along, Layout_.Exponent, std::to_string(exponent));
  }

  // Narrows ticks to those within the 32-bit range whose pixel on the axis lies
  // near enough to the raster to show. The pixel moves monotonically with the
  // index, so the near ones form one run, found by binary search.
  TTickRun VisibleTicks(TTickIndices ticks, double step) const {
    std::int64_t first = std::max<std::int64_t>(ticks.First, std::numeric_limits<std::int32_t>::min());
    std::int64_t last = std::min<std::int64_t>(ticks.Last, std::numeric_limits<std::int32_t>::max());
    if (first > last) return {1, 0};
    const auto pixel = [&](std::int64_t k) { return ExactAlongPixel(StoreDouble(static_cast<long double>(k) * step)); };
    const long double nearEnd = -TickVisibilityMargin * Scale_;
    const long double farEnd = static_cast<long double>(RasterLength()) + TickVisibilityMargin * Scale_;
    if (pixel(last) >= pixel(first)) {
      first = FirstWhere(first, last, [&](std::int64_t k) { return pixel(k) >= nearEnd; });
      last = FirstWhere(first, last, [&](std::int64_t k) { return pixel(k) > farEnd; }) - 1;
    } else {
      first = FirstWhere(first, last, [&](std::int64_t k) { return pixel(k) <= farEnd; });
      last = FirstWhere(first, last, [&](std::int64_t k) { return pixel(k) < nearEnd; }) - 1;
    }
    return {first, std::min(last, first + MaxTicksDrawn - 1)};
  }

private:
  struct TPixel {
    int X = 0;
    int Y = 0;
  };

  std::int32_t AlongPixel(double value) const {
    return Axis_ == TAxis::X ? Plane_.PixelX(value) : Plane_.PixelY(value);
  }
  long double ExactAlongPixel(double value) const {
    return Axis_ == TAxis::X ? Plane_.ExactPixelX(value) : Plane_.ExactPixelY(value);
  }
  int RasterLength() const { return Axis_ == TAxis::X ? Plane_.Image1.Width() : Plane_.Image1.Height(); }

  void MoveTo(std::int32_t along, TAxisOffset offset) {
    const TPixel point = Place(along, offset);
    Plane_.Canvas.MoveTo(point.X, point.Y);
  }
  void LineTo(std::int32_t along, TAxisOffset offset) {
    const TPixel point = Place(along, offset);
    Plane_.Canvas.LineTo(point.X, point.Y);
  }
  void TextOut(std::int32_t along, TAxisOffset offset, const std::string& text) {
    const TPixel point = Place(along, {offset.Along * Scale_, offset.Across * Scale_});
    Plane_.Canvas.TextOut(point.X, point.Y, text);
  }

  TPixel Place(std::int32_t along, TAxisOffset offset) const {
    const int onAxis = Offset(along, offset.Along);
    const int acrossAxis = Offset(Across_, offset.Across);
    if (Axis_ == TAxis::X) return {onAxis, acrossAxis};
    return {acrossAxis, onAxis};
  }

  TDraw2D& Plane_;
  TAxis Axis_;
  std::int32_t Across_;
  const TAxisLayout& Layout_;
  int Scale_;
};

// The axis line's pixel across the axis: the row of an x axis, the column of
// a y axis. Nothing when it rounds outside 32 bits: such a line lies over two
// billion pixels off the raster, so nothing of its axis could show.
std::optional<std::int32_t> LinePixel(const TDraw2D& plane, TAxis axis, double position) {
  const long double exact = axis == TAxis::X ? plane.ExactPixelY(position) : plane.ExactPixelX(position);
  const long double nearest = std::nearbyint(exact);
  if (!(nearest >= std::numeric_limits<std::int32_t>::min() && nearest <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(nearest);
}

// The axis line at a MarkScale s above 1: s lines side by side, as the
// segment of scale 1 blown up. That segment leaves out its far end's pixel;
// run backwards, its blown-up pixels start s - 1 further along, so its ends
// shift by as much. The four pixel positions are taken in the segment's own
// order, so a position outside 32 bits raises the same fault before anything
// is drawn.
void DrawScaledLine(TDraw2D& plane, TAxis axis, double low, double high, double position, std::int32_t across,
                    TRgb color) {
  plane.Canvas.PenColor = color;
  const bool x = axis == TAxis::X;
  const TWorldPoint first = x ? TWorldPoint{low, position} : TWorldPoint{position, low};
  const TWorldPoint second = x ? TWorldPoint{high, position} : TWorldPoint{position, high};
  const std::int32_t firstX = plane.PixelX(first.x), firstY = plane.PixelY(first.y);
  const std::int32_t secondX = plane.PixelX(second.x), secondY = plane.PixelY(second.y);
  const std::int32_t start = x ? firstX : firstY;
  const std::int32_t end = x ? secondX : secondY;
  const int shift = end < start ? plane.MarkScale - 1 : 0;
  for (int extra = 0; extra < plane.MarkScale; ++extra) {
    const int beside = Offset(across, extra);
    if (x) {
      plane.Canvas.MoveTo(Offset(start, shift), beside);
      plane.Canvas.LineTo(Offset(end, shift), beside);
    } else {
      plane.Canvas.MoveTo(beside, Offset(start, shift));
      plane.Canvas.LineTo(beside, Offset(end, shift));
    }
  }
}

void DrawAxis(TDraw2D& plane, TAxis axis, double low, double high, double position, TRgb color) {
  const std::optional<std::int32_t> across = LinePixel(plane, axis, position);
  if (!across) {
    // Left out, but an empty or reversed range faults as a drawn axis would.
    FindTickStep(low, high);
    return;
  }
  if (plane.MarkScale > 1)
    DrawScaledLine(plane, axis, low, high, position, *across, color);
  else if (axis == TAxis::X)
    plane.DrawHSegment(low, high, position, color.Red, color.Green, color.Blue);
  else
    plane.DrawVSegment(low, high, position, color.Red, color.Green, color.Blue);
  plane.Canvas.FontColor = color;
  plane.Canvas.TextScale = std::max(1, plane.MarkScale);
  plane.Canvas.PenColor = color;

  // May raise its fault; the axis line stays drawn.
  const TTickStep tick = FindTickStep(low, high);

  TAxisPainter painter(plane, axis, *across);
  // Set before the loop, which may draw no tick for far windows, so that the
  // note is transparent too.
  plane.Canvas.TextBackground = TTextBackground::Transparent;
  const TTickRun ticks = painter.VisibleTicks(FindTickIndices(low, high, tick.Step), tick.Step);
  for (std::int64_t k = ticks.First; k <= ticks.Last; ++k) painter.DrawTick(k, tick.Step);
  painter.DrawNote(high, tick.Exponent);
}

} // namespace

void TDraw2D::DrawXAxis(double low, double high, double position, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue) {
  DrawAxis(*this, TAxis::X, low, high, position, {red, green, blue});
}

void TDraw2D::DrawYAxis(double low, double high, double position, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue) {
  DrawAxis(*this, TAxis::Y, low, high, position, {red, green, blue});
}
