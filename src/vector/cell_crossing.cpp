#include "vector/cell_crossing.h"

#include <array>

namespace {

struct TCorner {
  long double Value = 0;
  int Dx = 0, Dy = 0; // the corner's offset in the square
};

TVectorPoint At(const TMarkedCell& cell, long double dx, long double dy) {
  return {static_cast<double>(cell.Column + dx), static_cast<double>(cell.Row + dy)};
}

long double Distance2(const TVectorPoint& a, const TVectorPoint& b) {
  const long double dx = static_cast<long double>(a.X) - b.X, dy = static_cast<long double>(a.Y) - b.Y;
  return dx * dx + dy * dy;
}

} // namespace

std::optional<TSquareSegment> CellCrossing(const TMarkedCell& cell) {
  const long double lowerLeft = cell.LowerLeft, upperLeft = cell.UpperLeft, upperRight = cell.UpperRight;
  // The plane's value at the fourth corner; extended precision holds the sum
  // of any doubles, and its sign is what matters.
  const long double lowerRight = lowerLeft + upperRight - upperLeft;
  // Around the square: top-left, top-right, bottom-right, bottom-left.
  const std::array<TCorner, 4> corners{{{upperLeft, 0, 0}, {upperRight, 1, 0}, {lowerRight, 1, 1}, {lowerLeft, 0, 1}}};

  // The zero set of a plane in a square is the hull of these points: the
  // corners at 0 and the crossings of the edges whose ends have strict,
  // opposite signs.
  std::array<TVectorPoint, 8> points;
  std::size_t count = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const TCorner& p = corners[k];
    const TCorner& q = corners[(k + 1) % 4];
    if (p.Value == 0) points[count++] = At(cell, p.Dx, p.Dy);
    if ((p.Value < 0 && q.Value > 0) || (p.Value > 0 && q.Value < 0)) {
      const long double t = p.Value / (p.Value - q.Value);
      points[count++] = At(cell, p.Dx + t * (q.Dx - p.Dx), p.Dy + t * (q.Dy - p.Dy));
    }
  }
  // All four at 0 is the whole square, not a segment.
  if (count == 4 && lowerLeft == 0 && upperLeft == 0 && upperRight == 0) return std::nullopt;
  // The two points farthest apart; rounding may add a third close to one.
  std::size_t first = 0, second = 0;
  long double widest = 0;
  for (std::size_t i = 0; i < count; ++i)
    for (std::size_t j = i + 1; j < count; ++j)
      if (const long double d = Distance2(points[i], points[j]); d > widest) {
        widest = d;
        first = i;
        second = j;
      }
  if (widest == 0) return std::nullopt;
  return TSquareSegment{cell.Column, cell.Row, points[first], points[second]};
}
