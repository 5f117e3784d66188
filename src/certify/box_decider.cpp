#include "box_decider.h"

#include <algorithm>
#include <array>

namespace {

// The sign f certainly has at a point: both flags for an exact 0.
struct TSigns {
  bool NotAbove = false;
  bool NotBelow = false;
};

} // namespace

TPixelClass TBoxDecider::DecidePixel(const TBox& outer, const TBox& inner) const {
  return Refine(outer, inner, 0);
}

// Every piece of the box lies within the outer box; a piece that is proven
// has its zero between points of the inner box, so within the pixel.
TPixelClass TBoxDecider::Refine(const TBox& box, const TBox& inner, int depth) const {
  const TEnclosure f = Program_.Evaluate(box.X, box.Y);
  if (!f.MayBeZero()) return TPixelClass::Empty;
  TInterval meanValue;
  if (f.Continuous && Program_.MeanValue(box.X, box.Y, meanValue) && !Interval::Contains(meanValue, 0.0L))
    return TPixelClass::Empty;
  // Only an exact 0 at a point could prove a box whose values keep one sign.
  const TInterval hull = f.Hull();
  if (f.Continuous && hull.Lo < 0 && hull.Hi > 0 && ChangesSign(box, inner)) return TPixelClass::Proven;
  if (depth == RefineDepth) return TPixelClass::Possible;
  const Extended midX = box.X.Lo + (box.X.Hi - box.X.Lo) / 2, midY = box.Y.Lo + (box.Y.Hi - box.Y.Lo) / 2;
  const std::array<TBox, 4> quarters = {{
      {{box.X.Lo, midX}, {midY, box.Y.Hi}},
      {{midX, box.X.Hi}, {midY, box.Y.Hi}},
      {{box.X.Lo, midX}, {box.Y.Lo, midY}},
      {{midX, box.X.Hi}, {box.Y.Lo, midY}},
  }};
  bool possible = false;
  for (const TBox& quarter : quarters) {
    const TPixelClass piece = Refine(quarter, inner, depth + 1);
    if (piece == TPixelClass::Proven) return piece;
    possible = possible || piece == TPixelClass::Possible;
  }
  return possible ? TPixelClass::Possible : TPixelClass::Empty;
}

// f is continuous on the box; if it is at most 0 at one point and at least 0
// at another of the box's part within the pixel, it is 0 on the segment
// between them. The corners are tried, then the centre.
bool TBoxDecider::ChangesSign(const TBox& box, const TBox& inner) const {
  const Extended left = std::max(box.X.Lo, inner.X.Lo), right = std::min(box.X.Hi, inner.X.Hi);
  const Extended bottom = std::max(box.Y.Lo, inner.Y.Lo), top = std::min(box.Y.Hi, inner.Y.Hi);
  if (left > right || bottom > top) return false;
  const std::array<std::array<Extended, 2>, 5> points = {{
      {left, top},
      {right, bottom},
      {right, top},
      {left, bottom},
      {left + (right - left) / 2, bottom + (top - bottom) / 2},
  }};
  TSigns seen;
  for (const auto& [x, y] : points) {
    const TEnclosure value = Program_.Evaluate(Interval::Point(x), Interval::Point(y));
    if (value.Count == 0) continue;
    const TInterval hull = value.Hull();
    seen.NotAbove = seen.NotAbove || hull.Hi <= 0;
    seen.NotBelow = seen.NotBelow || hull.Lo >= 0;
    if (seen.NotAbove && seen.NotBelow) return true;
  }
  return false;
}
