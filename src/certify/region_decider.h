#pragma once
// One comparison A ~ B of a region, decided on closed boxes by interval
// arithmetic over f = A - B, as the certified mode decides curves. On a box a
// comparison is true (it holds at every point, f defined all over it, jumps
// or not), false (it fails at every point where f is defined, or f is defined
// nowhere), an edge (f = 0 surely passes through the box: a proven zero of f,
// defined and continuous there) or unknown. The sign decides ties: for <= and
// >= a box where f reaches 0 but never the wrong side is true before it is an
// edge; for < and > it is false before it is an edge; = is never true.
#include <cstdint>
#include <span>

#include "certify/box_decider.h"
#include "certify/certify.h"
#include "certify/exact_corners.h"
#include "engine/logic_program.h"
#include "interval/interval_program.h"

enum class TTruth : std::uint8_t { False, True, Edge, Unknown };

// The truth of P and Q, P or Q, not P on a box, from theirs, so that true
// and false stay proofs about every point of it: two edges need not meet
// where they cross one box, so "and" of two edges is unknown.
TTruth Both(TTruth p, TTruth q);
TTruth Either(TTruth p, TTruth q);
TTruth Negation(TTruth p);

class TRegionDecider {
public:
  // request.Program is f = A - B; its corners are tried exactly as the
  // certified mode tries them. The program must outlive this.
  TRegionDecider(const TCertifyRequest& request, const TIntervalProgram& program, TCompareSign sign);

  // The same for f = `difference` over request's pixels and with its
  // parameters, whatever request.Program holds; `program` is difference's.
  TRegionDecider(const TCertifyRequest& request, std::span<const TPostfixSlot> difference,
                 const TIntervalProgram& program, TCompareSign sign);

  // What PixelSide found over a pixel, for ProveEdge to build on instead of
  // running f over the box again.
  struct TRun {
    TEnclosure F{};
    bool Formed = false; // the mean value form was found, in MeanValue
    TInterval MeanValue{};
    bool Signed = false;     // the corners and centre were tried, their signs in Signs
    unsigned char Signs = 0; // PointSign bits
  };

  // True, False or Unknown over the box: what f's enclosure (narrowed by the
  // mean value form where f is continuous) shows. Never Edge. With `width`,
  // that holds the width of f's enclosure over a box this one was halved from
  // and is left with the width over this one: where halving did not narrow
  // it, f oscillates across the box and the form is not tried.
  TTruth Side(const TBox& box, Extended* width = nullptr) const;

  // The share of its parent's width that an enclosure keeps where halving
  // stopped narrowing it.
  static constexpr Extended Saturated = 0.9L;

  // Side over pixel (c, r)'s outer box, its inner box and the kept signs at
  // its corners as TBoxDecider takes them. Where f is continuous and takes
  // both signs at points of the pixel, neither a side nor the mean value form
  // can settle the comparison: the pixel is Unknown without the form, and
  // ProveEdge proves its zero from the points.
  TTruth PixelSide(const TBox& outer, const TBox& inner, const TCornerSigns& corners, TRun& run) const;

  // Whether f certainly has a zero in pixel (c, r), its outer and inner box
  // as TBoxDecider takes them, by the whole box and its exact corners; when
  // not, whether its quarters may still prove one and f's width there.
  struct TEdge {
    bool Proven;
    bool Refinable;
    Extended Width;
  };
  // `run` is what PixelSide left when it found the pixel Unknown.
  TEdge ProveEdge(int c, int r, const TBox& outer, const TBox& inner, const TCornerSigns& corners,
                  const TRun& run) const;

  // The quarters of a pixel that ProveEdge left refinable, down to
  // TBoxDecider::RefineDepth levels.
  bool ProveEdgeInQuarters(const TBox& outer, const TBox& inner, const TEdge& whole) const;

  // The comparison on the whole plane when f names neither x nor y: its side
  // on any box, or Edge where f is exactly 0 everywhere.
  TTruth Everywhere() const;

private:
  TTruth SideOf(const TEnclosure& f, TInterval values) const;

  const TIntervalProgram& Program_;
  TBoxDecider Zeros_;
  TExactCorners Corners_;
  TCompareSign Sign_;
};
