#pragma once
// Decides single pixels: excluded where the equation's enclosure over a box
// holds no 0, proven where it is continuous on a box and takes both signs at
// points of the closed pixel, or is exactly 0 at one, and otherwise refined by
// quarters.
#include "certify.h"
#include "interval_program.h"

struct TBox {
  TInterval X;
  TInterval Y;
};

class TBoxDecider {
public:
  explicit TBoxDecider(const TIntervalProgram& program) : Program_(program) {}

  // outer holds the pixel's true box and inner lies inside it; both are
  // rounded from the box's bounds, which are not extended numbers in general.
  // Quarters are refined down to `depth` levels (at most RefineDepth).
  TPixelClass DecidePixel(const TBox& outer, const TBox& inner, int depth) const;

  // True when f has certainly no zero in the box.
  bool Excludes(const TBox& box) const { return !Program_.Evaluate(box.X, box.Y).MayBeZero(); }

  // Quarters below the pixel: 4^depth pieces at the deepest level.
  static constexpr int RefineDepth = 3;
  // A quarter whose enclosure keeps more than this share of its parent's
  // width is not refined further.
  static constexpr Extended NoProgress = 0.75L;

private:
  TPixelClass Refine(const TBox& box, const TBox& inner, int depth, int deepest, Extended parentWidth) const;
  // What the signs of f at a few points of the box within the pixel show:
  // both signs, an exact 0, one sign only, or no sign certain anywhere.
  enum class TPointSigns { Both, Zero, One, NoneCertain };
  TPointSigns SignsAtPoints(const TBox& box, const TBox& inner) const;
  const TIntervalProgram& Program_;
};
