#include "certify/region_decider.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The run over the box whose side is being found on this thread, kept for its
// mean value form.
TIntervalTape& SideTape() {
  thread_local TIntervalTape tape;
  return tape;
}

} // namespace

TRegionDecider::TRegionDecider(const TCertifyRequest& request, const TIntervalProgram& program)
    : Program_(program), Zeros_(program), Corners_(request), Sign_(request.Region < 0 ? -1 : 1) {}

// The enclosure's hull holds every value f takes where it is defined, so a
// sign it shows holds on the whole box where f is defined all over it, jumps
// or not; the mean value form narrows it where f is continuous with bounded
// derivatives.
TRegionDecider::TSide TRegionDecider::SideOf(const TBox& box) const {
  TIntervalTape& tape = SideTape();
  const TEnclosure f = Program_.Evaluate(box.X, box.Y, tape);
  if (f.Count == 0) return TSide::Fails; // defined nowhere in the box
  TInterval values = f.Hull();
  const auto side = [&] {
    const bool below = values.Hi<0, above = values.Lo> 0;
    if ((Sign_ < 0 ? below : above) && f.Defined) return TSide::Holds;
    if (Sign_ < 0 ? above : below) return TSide::Fails;
    return TSide::Unknown;
  };
  TInterval meanValue;
  if (side() != TSide::Unknown || !f.Continuous || !Program_.MeanValue(tape, meanValue)) return side();
  values = {std::max(values.Lo, meanValue.Lo), std::min(values.Hi, meanValue.Hi)};
  return side();
}

TPixelClass TRegionDecider::DecideBlock(const TBox& box) const {
  switch (SideOf(box)) {
  case TSide::Holds: return TPixelClass::Inside;
  case TSide::Fails: return TPixelClass::Empty;
  case TSide::Unknown: break;
  }
  return TPixelClass::Possible;
}

void TRegionDecider::Split(const TBox& box, int depth, TSeen& seen) const {
  if (seen.Unknown || (seen.Holds && seen.Fails)) return;
  switch (SideOf(box)) {
  case TSide::Holds: seen.Holds = true; return;
  case TSide::Fails: seen.Fails = true; return;
  case TSide::Unknown: break;
  }
  if (depth == 0) {
    seen.Unknown = true;
    return;
  }
  for (const TBox& quarter : Quarters(box)) Split(quarter, depth - 1, seen);
}

// Cheapest first: the whole box, then the zero proofs that settle most
// boundary pixels at once, then the quarters for what the whole box leaves
// open (a box only partly in the domain, a bound widened by the rounding).
TPixelClass TRegionDecider::DecidePixel(int c, int r, const TBox& outer, const TBox& inner) const {
  const TPixelClass whole = DecideBlock(outer);
  if (whole != TPixelClass::Possible) return whole;
  if (Zeros_.DecidePixel(outer, inner, 0) == TPixelClass::Proven) return TPixelClass::Proven;
  for (const auto& [k, j] : {std::pair{c, r}, std::pair{c + 1, r}, std::pair{c, r + 1}, std::pair{c + 1, r + 1}})
    if (Corners_.IsZeroAt(k, j)) return TPixelClass::Proven;
  TSeen seen;
  for (const TBox& quarter : Quarters(outer)) Split(quarter, TBoxDecider::RefineDepth - 1, seen);
  if (!seen.Unknown && !seen.Fails) return TPixelClass::Inside;
  if (!seen.Unknown && !seen.Holds) return TPixelClass::Empty;
  if (Zeros_.DecidePixel(outer, inner, TBoxDecider::RefineDepth) == TPixelClass::Proven) return TPixelClass::Proven;
  return TPixelClass::Possible;
}
