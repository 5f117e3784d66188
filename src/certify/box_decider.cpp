#include "certify/box_decider.h"

#include <algorithm>
#include <span>

namespace {

constexpr TCornerSigns NoCorners = {nullptr, nullptr, nullptr, nullptr};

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

// The run over the box being decided on this thread, kept for its mean value
// form; the points tried in between run without it.
TIntervalTape& BoxTape() {
  thread_local TIntervalTape tape;
  return tape;
}

} // namespace

std::array<TBox, 4> Quarters(const TBox& box) {
  const Extended midX = box.X.Lo + (box.X.Hi - box.X.Lo) / 2, midY = box.Y.Lo + (box.Y.Hi - box.Y.Lo) / 2;
  return {{
      {{box.X.Lo, midX}, {midY, box.Y.Hi}},
      {{midX, box.X.Hi}, {midY, box.Y.Hi}},
      {{box.X.Lo, midX}, {box.Y.Lo, midY}},
      {{midX, box.X.Hi}, {box.Y.Lo, midY}},
  }};
}

// The corners and centre come first: where they prove a zero, the mean value
// form could not have excluded one. Where the form does not exclude one
// either, the middles of the sides are tried before the quarters: f may
// oscillate across the pixel, and points are cheaper than boxes.
TBoxDecider::TWhole TBoxDecider::DecideWhole(const TBox& outer, const TBox& inner, const TCornerSigns& corners) const {
  TIntervalTape& tape = BoxTape();
  const TEnclosure f = Program_.Evaluate(outer.X, outer.Y, tape);
  return Whole(outer, inner, corners, f, &tape, nullptr, nullptr);
}

TBoxDecider::TWhole TBoxDecider::DecideWhole(const TBox& outer, const TBox& inner, const TCornerSigns& corners,
                                             const TEnclosure& f, const TInterval* meanValue,
                                             const unsigned char* cornerSigns) const {
  return Whole(outer, inner, corners, f, nullptr, meanValue, cornerSigns);
}

TBoxDecider::TWhole TBoxDecider::Whole(const TBox& outer, const TBox& inner, const TCornerSigns& corners,
                                       const TEnclosure& f, TIntervalTape* tape, const TInterval* meanValue,
                                       const unsigned char* cornerSigns) const {
  if (!f.MayBeZero()) return {TPixelClass::Empty, false, 0};
  unsigned char seen = cornerSigns ? *cornerSigns : CornerSigns(outer, inner, corners, f.Continuous);
  if (Proves(seen, f.Continuous)) return {TPixelClass::Proven, false, 0};
  Extended width;
  if (tape ? !MayBeZero(*tape, f.Continuous, f.Hull(), width) : !MayBeZero(meanValue, f.Hull(), width))
    return {TPixelClass::Empty, false, 0};
  // f is within its rounding of 0 at every point tried: no piece around
  // them can be excluded, and their values will not prove one either.
  if (f.Continuous && NoneCertain(seen)) return {TPixelClass::Possible, false, width};
  seen = SignsAtPoints(outer, inner, corners, TPoints::Middles, f.Continuous, seen);
  if (Proves(seen, f.Continuous)) return {TPixelClass::Proven, false, 0};
  return {TPixelClass::Possible, true, width};
}

TPixelClass TBoxDecider::DecidePixel(const TBox& outer, const TBox& inner, int depth) const {
  const TWhole whole = DecideWhole(outer, inner, NoCorners);
  if (whole.Class != TPixelClass::Possible || !whole.Refinable || depth == 0) return whole.Class;
  return DecideQuarters(outer, inner, whole.Width);
}

TPixelClass TBoxDecider::DecideQuarters(const TBox& outer, const TBox& inner, Extended width) const {
  bool possible = false;
  for (const TBox& quarter : Quarters(outer)) {
    const TPixelClass piece = Refine(quarter, inner, 1, width);
    if (piece == TPixelClass::Proven) return piece;
    possible = possible || piece == TPixelClass::Possible;
  }
  return possible ? TPixelClass::Possible : TPixelClass::Empty;
}

bool TBoxDecider::MayBeZero(TIntervalTape& tape, bool continuous, TInterval values, Extended& width) const {
  TInterval meanValue;
  const bool formed = continuous && Program_.MeanValue(tape, meanValue);
  return MayBeZero(formed ? &meanValue : nullptr, values, width);
}

bool TBoxDecider::MayBeZero(const TInterval* meanValue, TInterval values, Extended& width) {
  if (meanValue) {
    if (!Interval::Contains(*meanValue, 0.0L)) return false;
    values = {std::max(values.Lo, meanValue->Lo), std::min(values.Hi, meanValue->Hi)};
  }
  width = values.Hi - values.Lo;
  return true;
}

// Every piece of the box lies within the outer box; a piece that is proven
// has its zero at or between points of the closed pixel, so within it. A piece
// whose enclosure is hardly narrower than its parent's is at the floor of the
// rounding (f is 0 or nearly so all over it): refining it would only cost.
TPixelClass TBoxDecider::Refine(const TBox& box, const TBox& inner, int depth, Extended parentWidth) const {
  TIntervalTape& tape = BoxTape();
  const TEnclosure f = Program_.Evaluate(box.X, box.Y, tape);
  if (!f.MayBeZero()) return TPixelClass::Empty;
  Extended width;
  if (!MayBeZero(tape, f.Continuous, f.Hull(), width)) return TPixelClass::Empty;
  if (width > NoProgress * parentWidth) return TPixelClass::Possible;
  const unsigned char seen = SignsAtPoints(box, inner, NoCorners, TPoints::CornersAndCentre, f.Continuous, 0);
  if (Proves(seen, f.Continuous)) return TPixelClass::Proven;
  if (f.Continuous && NoneCertain(seen)) return TPixelClass::Possible;
  if (depth == RefineDepth) return TPixelClass::Possible;
  bool possible = false;
  for (const TBox& quarter : Quarters(box)) {
    const TPixelClass piece = Refine(quarter, inner, depth + 1, width);
    if (piece == TPixelClass::Proven) return piece;
    possible = possible || piece == TPixelClass::Possible;
  }
  return possible ? TPixelClass::Possible : TPixelClass::Empty;
}

unsigned char TBoxDecider::SignAt(const TInterval& x, const TInterval& y) const {
  using namespace PointSign;
  const TEnclosure value = Program_.Evaluate(x, y);
  if (value.Count == 0) return Known;
  const TInterval hull = value.Hull();
  if (hull.Lo == 0 && hull.Hi == 0 && value.Defined) return Known | ExactZero | NotAbove | NotBelow;
  return Known | (hull.Hi <= 0 ? NotAbove : 0) | (hull.Lo >= 0 ? NotBelow : 0) | (hull.Hi < 0 ? Below : 0) |
         (hull.Lo > 0 ? Above : 0);
}

bool TBoxDecider::Proves(unsigned char seen, bool continuous) {
  using namespace PointSign;
  return (seen & ExactZero) || (continuous && (seen & NotAbove) && (seen & NotBelow));
}

bool TBoxDecider::NoneCertain(unsigned char seen) {
  using namespace PointSign;
  return (seen & Known) && !(seen & (NotAbove | NotBelow));
}

// If f is at most 0 at one point and at least 0 at another of the box's part
// within the pixel, and continuous on the box, it is 0 on the segment between
// them. A point where f is defined and exactly 0 needs no continuity.
unsigned char TBoxDecider::SignsAtPoints(const TBox& box, const TBox& inner, const TCornerSigns& corners, TPoints which,
                                         bool continuous, unsigned char seen) const {
  TInterval left, right, bottom, top;
  if (!Side(box.X, inner.X, false, left) || !Side(box.X, inner.X, true, right) ||
      !Side(box.Y, inner.Y, false, bottom) || !Side(box.Y, inner.Y, true, top))
    return seen;
  const TInterval midX = Interval::Point(left.Hi + (right.Lo - left.Hi) / 2);
  const TInterval midY = Interval::Point(bottom.Hi + (top.Lo - bottom.Hi) / 2);
  using TPoint = std::array<TInterval, 2>;
  const std::array<TPoint, 5> cornersAndCentre = {
      {{left, top}, {right, bottom}, {right, top}, {left, bottom}, {midX, midY}}};
  const std::array<TPoint, 4> middles = {{{midX, top}, {midX, bottom}, {left, midY}, {right, midY}}};
  const std::span<const TPoint> points =
      which == TPoints::Middles ? std::span<const TPoint>(middles) : std::span<const TPoint>(cornersAndCentre);
  // The signs kept from the neighbours cost nothing: they go first.
  std::array<bool, 5> known{};
  if (which == TPoints::CornersAndCentre) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
      if (corners[i] == nullptr || *corners[i] == 0) continue;
      known[i] = true;
      seen |= *corners[i];
    }
    if (Proves(seen, continuous)) return seen;
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (known[i]) continue;
    unsigned char* kept = which == TPoints::CornersAndCentre && i < corners.size() ? corners[i] : nullptr;
    const unsigned char sign = SignAt(points[i][0], points[i][1]);
    if (kept != nullptr) *kept = sign;
    seen |= sign;
    if (Proves(seen, continuous)) break;
  }
  return seen;
}
