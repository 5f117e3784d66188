#include "box_decider.h"

#include <algorithm>
#include <array>

namespace {} // namespace

TPixelClass TBoxDecider::DecidePixel(const TBox& outer, const TBox& inner, int depth) const {
  return Refine(outer, inner, 0, std::min(depth, RefineDepth), Interval::Infinity);
}

// Every piece of the box lies within the outer box; a piece that is proven
// has its zero between points of the inner box, so within the pixel. A piece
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
  // Only an exact 0 at a point could prove a box whose values keep one sign.
  if (f.Continuous && values.Lo < 0 && values.Hi > 0) {
    const TPointSigns signs = SignsAtPoints(box, inner);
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

// f is continuous on the box; if it is at most 0 at one point and at least 0
// at another of the box's part within the pixel, it is 0 on the segment
// between them. The corners are tried, then the centre.
TBoxDecider::TPointSigns TBoxDecider::SignsAtPoints(const TBox& box, const TBox& inner) const {
  const Extended left = std::max(box.X.Lo, inner.X.Lo), right = std::min(box.X.Hi, inner.X.Hi);
  const Extended bottom = std::max(box.Y.Lo, inner.Y.Lo), top = std::min(box.Y.Hi, inner.Y.Hi);
  if (left > right || bottom > top) return TPointSigns::One;
  const std::array<std::array<Extended, 2>, 5> points = {{
      {left, top},
      {right, bottom},
      {right, top},
      {left, bottom},
      {left + (right - left) / 2, bottom + (top - bottom) / 2},
  }};
  bool notAbove = false, notBelow = false; // both for an exact 0
  for (const auto& [x, y] : points) {
    const TEnclosure value = Program_.Evaluate(Interval::Point(x), Interval::Point(y));
    if (value.Count == 0) continue;
    const TInterval hull = value.Hull();
    notAbove = notAbove || hull.Hi <= 0;
    notBelow = notBelow || hull.Lo >= 0;
    if (notAbove && notBelow) return TPointSigns::Both;
  }
  return notAbove || notBelow ? TPointSigns::One : TPointSigns::NoneCertain;
}
