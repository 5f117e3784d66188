/*
 * Decides how f compares with 0 on a box from interval enclosures of f, and combines such truths
 * for and, or and not. Side and PixelSide evaluate the program, read the hull and, if that settles
 * nothing, narrow it by the mean value form, which works from the tape of that same evaluation.
 * PixelSide leaves its findings in a TRun for ProveEdge, whose result in turn tells
 * ProveEdgeInQuarters whether to go on.
 */
#include "certify/region_decider.h"

#include <algorithm>
#include <utility>

namespace {

// The run over the box whose side is being found on this thread, kept for its
// mean value form.
TIntervalTape& SideTape() {
  thread_local TIntervalTape tape;
  return tape;
}

bool Decided(TTruth p) { return p == TTruth::True || p == TTruth::False; }

} // namespace

TTruth Both(TTruth p, TTruth q) {
  // False settles the answer even beside Unknown, so it is tested before anything else.
  if (p == TTruth::False || q == TTruth::False) return TTruth::False;
  if (p == TTruth::True && q == TTruth::True) return TTruth::True;
  if ((p == TTruth::Edge && q == TTruth::True) || (p == TTruth::True && q == TTruth::Edge)) return TTruth::Edge;
  return TTruth::Unknown;
}

TTruth Either(TTruth p, TTruth q) {
  if (p == TTruth::True || q == TTruth::True) return TTruth::True;
  if (p == TTruth::False && q == TTruth::False) return TTruth::False;
  const auto edgeOrFalse = [](TTruth t) { return t == TTruth::Edge || t == TTruth::False; };
  // Unlike in Both, two edges give Edge here. An edge beside Unknown stays Unknown, since the
  // other side may hold all over the box and hide the edge.
  if ((p == TTruth::Edge && edgeOrFalse(q)) || (q == TTruth::Edge && edgeOrFalse(p))) return TTruth::Edge;
  return TTruth::Unknown;
}

TTruth Negation(TTruth p) {
  if (p == TTruth::True) return TTruth::False;
  if (p == TTruth::False) return TTruth::True;
  // Edge and Unknown are their own negations: the zeros that bound a region bound its complement
  // too.
  return p;
}

TRegionDecider::TRegionDecider(const TCertifyRequest& request, const TIntervalProgram& program, TCompareSign sign)
    : Program_(program), Zeros_(program), Corners_(request), Sign_(sign) {}

TRegionDecider::TRegionDecider(const TCertifyRequest& request, std::span<const TPostfixSlot> difference,
                               const TIntervalProgram& program, TCompareSign sign)
    : Program_(program), Zeros_(program), Corners_(request, difference), Sign_(sign) {}

// The hull holds every value f takes where it is defined, so a side it shows
// holds on the whole box where f is defined all over it, jumps or not; where
// f is undefined the comparison fails, so failing needs no definedness.
TTruth TRegionDecider::SideOf(const TEnclosure& f, TInterval values) const {
  // Without pieces f is defined nowhere on the box, so there are no values to compare.
  if (f.Count == 0) return TTruth::False;
  const bool holds = [&] {
    switch (Sign_) {
    case TCompareSign::Less: return values.Hi < 0;
    case TCompareSign::LessEqual: return values.Hi <= 0;
    case TCompareSign::Greater: return values.Lo > 0;
    case TCompareSign::GreaterEqual: return values.Lo >= 0;
    case TCompareSign::Equal: break;
    }
    return false;
  }();
  // For values [0, 3] on a box where f is defined throughout, GreaterEqual is True and Less is
  // False, while Greater and LessEqual stay Unknown because of the possible 0.
  if (holds && f.Defined) return TTruth::True;
  const bool fails = [&] {
    switch (Sign_) {
    case TCompareSign::Less: return values.Lo >= 0;
    case TCompareSign::LessEqual: return values.Lo > 0;
    case TCompareSign::Greater: return values.Hi <= 0;
    case TCompareSign::GreaterEqual: return values.Hi < 0;
    case TCompareSign::Equal: return values.Lo > 0 || values.Hi < 0;
    }
    return false;
  }();
  return fails ? TTruth::False : TTruth::Unknown;
}

// The mean value form narrows the hull where f is continuous with bounded
// derivatives; for = the pieces also count, a gap between them around 0
// (1/x across its pole) excluding the zero.
TTruth TRegionDecider::Side(const TBox& box, Extended* width) const {
  TIntervalTape& tape = SideTape();
  const TEnclosure f = Program_.Evaluate(box.X, box.Y, tape);
  bool saturated = false;
  if (width) {
    // The parent's width must be read before it is overwritten. From 10 to 9.5 counts as
    // saturated, from 10 to 8 does not; an infinite width never does.
    const Extended parent = *width;
    *width = f.Hull().Hi - f.Hull().Lo;
    saturated = *width < Interval::Infinity && *width >= Saturated * parent;
  }
  if (Sign_ == TCompareSign::Equal && !f.MayBeZero()) return TTruth::False;
  const TTruth side = SideOf(f, f.Hull());
  TInterval meanValue;
  if (side != TTruth::Unknown || saturated || !f.Continuous || !Program_.MeanValue(tape, meanValue)) return side;
  const TInterval values = f.Hull();
  // Both intervals bound f, so their intersection does too: hull [-1, 4] and form [0.5, 6] leave
  // [0.5, 4], which shows f > 0.
  return SideOf(f, {std::max(values.Lo, meanValue.Lo), std::min(values.Hi, meanValue.Hi)});
}

TTruth TRegionDecider::PixelSide(const TBox& outer, const TBox& inner, const TCornerSigns& corners, TRun& run) const {
  TIntervalTape& tape = SideTape();
  run.F = Program_.Evaluate(outer.X, outer.Y, tape);
  const TEnclosure& f = run.F;
  if (Sign_ == TCompareSign::Equal && !f.MayBeZero()) return TTruth::False;
  const TTruth side = SideOf(f, f.Hull());
  if (side != TTruth::Unknown || !f.Continuous) return side;
  if (f.MayBeZero()) {
    using namespace PointSign;
    run.Signs = Zeros_.CornerSigns(outer, inner, corners, true);
    run.Signed = true;
    // Returning here leaves run.Formed as it came in, so the caller must pass a fresh run.
    if ((run.Signs & Below) && (run.Signs & Above)) return TTruth::Unknown;
  }
  run.Formed = Program_.MeanValue(tape, run.MeanValue);
  if (!run.Formed) return side;
  const TInterval values = f.Hull();
  return SideOf(f, {std::max(values.Lo, run.MeanValue.Lo), std::min(values.Hi, run.MeanValue.Hi)});
}

TRegionDecider::TEdge TRegionDecider::ProveEdge(int c, int r, const TBox& outer, const TBox& inner,
                                                const TCornerSigns& corners, const TRun& run) const {
  // MeanValue and Signs mean something only when their flags are set, so their addresses are
  // passed only then.
  const TBoxDecider::TWhole whole = Zeros_.DecideWhole(
      outer, inner, corners, run.F, run.Formed ? &run.MeanValue : nullptr, run.Signed ? &run.Signs : nullptr);
  if (whole.Class == TPixelClass::Proven) return {true, false, 0};
  if (whole.Class == TPixelClass::Empty) return {false, false, 0};
  // Pixel (3, 5) has the corners (3, 5), (4, 5), (3, 6) and (4, 6); one exact zero among them
  // proves the edge.
  for (const auto& [k, j] : {std::pair{c, r}, std::pair{c + 1, r}, std::pair{c, r + 1}, std::pair{c + 1, r + 1}})
    if (Corners_.IsZeroAt(k, j)) return {true, false, 0};
  return {false, whole.Refinable, whole.Width};
}

bool TRegionDecider::ProveEdgeInQuarters(const TBox& outer, const TBox& inner, const TEdge& whole) const {
  return whole.Refinable && Zeros_.DecideQuarters(outer, inner, whole.Width) == TPixelClass::Proven;
}

TTruth TRegionDecider::Everywhere() const {
  // As f names neither x nor y, any point stands for the whole plane.
  const TInterval origin = Interval::Point(0);
  const TEnclosure f = Program_.Evaluate(origin, origin);
  const TTruth side = SideOf(f, f.Hull());
  if (Decided(side)) return side;
  const TInterval values = f.Hull();
  // Only Equal gets here with values [0, 0]: SideOf has already settled the other signs, True for
  // those that allow equality and False for the strict ones.
  return f.Count > 0 && f.Defined && values.Lo == 0 && values.Hi == 0 ? TTruth::Edge : side;
}
