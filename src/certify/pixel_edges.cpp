/*
 * Divides one axis into n pixels whose edges are intervals rounded outward, or single points where
 * the arithmetic proves exact, and turns two such edges into an outer and an inner range.
 */
#include "certify/pixel_edges.h"

#include "interval/interval_program.h"

namespace {

// from + (to - from) * k / n when it is an extended number, computed exactly.
bool ExactEdge(double from, double to, int k, int n, Extended& edge) {
  using namespace Interval;
  const Extended span = Extended(to) - from;
  if (SumError(to, -Extended(from), span) != 0) return false;
  const Extended scaled = span * k, step = scaled / n;
  if (!ExactProduct(span, k, scaled) || !ExactProduct(step, n, scaled)) return false;
  edge = from + step;
  return SumError(from, step, edge) == 0;
}

} // namespace

std::vector<TInterval> Edges(double from, double to, int n) {
  using namespace Interval;
  const TInterval start = Point(from), span = Subtract(Point(to), start);
  std::vector<TInterval> edges(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    Extended exact;
    if (ExactEdge(from, to, k, n, exact)) {
      edges[static_cast<std::size_t>(k)] = Point(exact);
      continue;
    }
    const TInterval scaled = Multiply(span, Point(k));
    // The division rounds to nearest, so each end moves outward to keep the true edge inside the
    // bounds.
    edges[static_cast<std::size_t>(k)] = Add(start, {NearDown(scaled.Lo / n), NearUp(scaled.Hi / n)});
  }
  return edges;
}

void Between(const TInterval& a, const TInterval& b, TInterval& outer, TInterval& inner) {
  outer = Interval::Hull(a, b);
  // Edges [1, 1.1] and [2, 2.1] give outer [1, 2.1] and inner [1.1, 2]; the other branch serves an
  // axis that runs downwards.
  inner = a.Lo <= b.Lo ? TInterval{a.Hi, b.Lo} : TInterval{b.Hi, a.Lo};
}
