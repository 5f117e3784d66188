#include "box_decider.h"

#include <algorithm>
#include <array>

TPixelClass TBoxDecider::DecidePixel(const TBox& outer, const TBox& inner, int depth) const {
  return Refine(outer, inner, 0, std::min(depth, RefineDepth), Interval::Infinity);
}

// Every piece of the box lies within the outer box; a piece that is proven
// has its zero at or between points of the closed pixel, so within it. A piece
// whose enclosure is hardly narrower than its parent's is at the floor of the
// rounding (f is 0 or nearly so all over it): refining it would only cost.
TPixelClass TBoxDecider::Refine(const TBox& box, const TBox& inner, int depth, int deepest,
                                Extended parentWidth) const {
  const TEnclosure f = Program_.Evaluate(box.X, box.Y);
  if (!f.MayBeZero()) return TPixelClass::Empty;
  TInterval values = f.Hull(), meanValue;
  if (f.Continuous && Program_.MeanValue(box.X, box.Y, meanValue)) {
    if (!Interval::Contains(meanValue, 0.0L)) return TPixelClass::Empty;
    values = {std::max(values.Lo, meanValue.Lo), std::min(values.Hi, meanValue.Hi)};
  }
  const Extended width = values.Hi - values.Lo;
  if (depth > 0 && width > NoProgress * parentWidth) return TPixelClass::Possible;
  const TPointSigns signs = SignsAtPoints(box, inner);
  if (signs == TPointSigns::Zero) return TPixelClass::Proven;
  if (f.Continuous) {
    if (signs == TPointSigns::Both) return TPixelClass::Proven;
    // f is within its rounding of 0 at every point tried: no piece around
    // them can be excluded, and their values will not prove one either.
    if (signs == TPointSigns::NoneCertain) return TPixelClass::Possible;
  }
  if (depth == deepest) return TPixelClass::Possible;
  const Extended midX = box.X.Lo + (box.X.Hi - box.X.Lo) / 2, midY = box.Y.Lo + (box.Y.Hi - box.Y.Lo) / 2;
  const std::array<TBox, 4> quarters = {{
      {{box.X.Lo, midX}, {midY, box.Y.Hi}},
      {{midX, box.X.Hi}, {midY, box.Y.Hi}},
      {{box.X.Lo, midX}, {box.Y.Lo, midY}},
      {{midX, box.X.Hi}, {box.Y.Lo, midY}},
  }};
  bool possible = false;
  for (const TBox& quarter : quarters) {
    const TPixelClass piece = Refine(quarter, inner, depth + 1, deepest, width);
    if (piece == TPixelClass::Proven) return piece;
    possible = possible || piece == TPixelClass::Possible;
  }
  return possible ? TPixelClass::Possible : TPixelClass::Empty;
}

namespace {

// Where the pixel meets one side of the box along one axis: the box's end
// where it lies in the inner part, or else the stretch from the box's end to
// the inner part, which holds the true pixel edge at the outer box's end. A
// sign that holds over the whole stretch holds at the pixel points in it, so
// that points on the closed pixel's edges count. False where the box does not
// reach the inner part.
bool Side(const TInterval& box, const TInterval& inner, bool high, TInterval& side) {
  if (inner.Lo > inner.Hi) return false;
  side = high ? TInterval{std::min(box.Hi, inner.Hi), box.Hi} : TInterval{box.Lo, std::max(box.Lo, inner.Lo)};
  const Extended reached = high ? side.Lo : side.Hi;
  return box.Lo <= reached && reached <= box.Hi && inner.Lo <= reached && reached <= inner.Hi;
}

} // namespace

// If f is at most 0 at one point and at least 0 at another of the box's part
// within the pixel, and continuous on the box, it is 0 on the segment between
// them. A point where f is defined and exactly 0 needs no continuity. The
// corners are tried, then the centre.
TBoxDecider::TPointSigns TBoxDecider::SignsAtPoints(const TBox& box, const TBox& inner) const {
  TInterval left, right, bottom, top;
  if (!Side(box.X, inner.X, false, left) || !Side(box.X, inner.X, true, right) ||
      !Side(box.Y, inner.Y, false, bottom) || !Side(box.Y, inner.Y, true, top))
    return TPointSigns::One;
  const Extended midX = left.Hi + (right.Lo - left.Hi) / 2, midY = bottom.Hi + (top.Lo - bottom.Hi) / 2;
  const std::array<std::array<TInterval, 2>, 5> points = {{
      {left, top},
      {right, bottom},
      {right, top},
      {left, bottom},
      {Interval::Point(midX), Interval::Point(midY)},
  }};
  bool notAbove = false, notBelow = false;
  for (const auto& [x, y] : points) {
    const TEnclosure value = Program_.Evaluate(x, y);
    if (value.Count == 0) continue;
    const TInterval hull = value.Hull();
    if (hull.Lo == 0 && hull.Hi == 0 && value.Defined) return TPointSigns::Zero;
    notAbove = notAbove || hull.Hi <= 0;
    notBelow = notBelow || hull.Lo >= 0;
    if (notAbove && notBelow) return TPointSigns::Both;
  }
  return notAbove || notBelow ? TPointSigns::One : TPointSigns::NoneCertain;
}
