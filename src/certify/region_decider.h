#pragma once
// Regions: a relation A < B (or A > B) drawn as the set where f = A - B is
// below (above) 0. Each pixel's closed box is decided by interval arithmetic,
// as the certified mode decides curves: the relation holds on the whole box,
// f has a zero in it, the relation holds nowhere in it, or none of these is
// certain. Strict and non-strict signs are decided alike: a pixel cannot show
// a curve's width, and a zero is drawn as the curve either way.
#include "certify/box_decider.h"
#include "certify/certify.h"
#include "certify/exact_corners.h"
#include "interval/interval_program.h"

class TRegionDecider {
public:
  // request.Region: -1 for the region f < 0, +1 for f > 0. The program must
  // outlive this.
  TRegionDecider(const TCertifyRequest& request, const TIntervalProgram& program);

  // A box of one or more pixels as a whole: Inside when the relation holds on
  // all of it (f defined, continuous and of the wanted sign there), Empty
  // when it holds nowhere (f of the other sign wherever it is defined, or
  // defined nowhere), otherwise Possible.
  TPixelClass DecideBlock(const TBox& box) const;

  // Pixel (c, r) with its outer and inner box as TBoxDecider takes them:
  // Inside or Empty as for a block, also when its quarters show it; else
  // Proven when f certainly has a zero in it (as the certified mode proves
  // one); else Possible.
  TPixelClass DecidePixel(int c, int r, const TBox& outer, const TBox& inner) const;

private:
  enum class TSide { Holds, Fails, Unknown };
  TSide SideOf(const TBox& box) const;
  // What the pieces of box down to `depth` levels show: some hold, some fail,
  // some remain unknown. Stops as soon as neither Inside nor Empty can come.
  struct TSeen {
    bool Holds = false, Fails = false, Unknown = false;
  };
  void Split(const TBox& box, int depth, TSeen& seen) const;

  const TIntervalProgram& Program_;
  TBoxDecider Zeros_;
  TExactCorners Corners_;
  int Sign_;
};
