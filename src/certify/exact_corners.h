#pragma once
// Exact values of a rational equation at the pixel corners. Lines and
// circles often pass exactly through a corner shared by four pixels; the
// pixels that meet the curve only there have no inner points of both signs,
// and only the exact value at the corner proves them.
#include <span>
#include <vector>

#include "certify/certify.h"

class TExactCorners {
public:
  explicit TExactCorners(const TCertifyRequest& request);

  // The same for `program` (such as one comparison of a relation) instead of
  // request.Program, over request's pixels and with its parameters.
  TExactCorners(const TCertifyRequest& request, std::span<const TPostfixSlot> program);

  // True when f is defined and exactly 0 at the corner where x edge k
  // (0..Width) meets y edge j (0..Height, from the top). False when it is
  // not, or when the equation is not rational with arithmetic small enough
  // here (sums, differences, products, quotients by a divisor clear of the
  // domain threshold, SQR, ABS, negation, whole powers up to 64, FA of 0..33).
  bool IsZeroAt(int k, int j) const;

private:
  std::vector<TPostfixSlot> Program_; // up to its end tag; none where it is not rational
  TVariables Params_;
  double XMin_, XMax_, YMin_, YMax_;
  int Width_, Height_;
  bool Rational_ = false;
  int Depth_ = 0; // the most values the program holds at once
};
