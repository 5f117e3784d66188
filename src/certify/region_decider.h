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

  // True, False or Unknown over the box: what f's enclosure (narrowed by the
  // mean value form where f is continuous) shows. Never Edge.
  TTruth Side(const TBox& box) const;

  // Whether f certainly has a zero in pixel (c, r), its outer and inner box
  // as TBoxDecider takes them: the whole box and its exact corners, and with
  // a depth above 0 also the quarters down to that many levels.
  bool ProvesEdge(int c, int r, const TBox& outer, const TBox& inner, int depth) const;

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
