#include "points/krawczyk.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace Interval;

Extended Centre(const TInterval& x) { return x.Lo + (x.Hi - x.Lo) / 2; }

Extended Width(const TInterval& x) { return x.Hi - x.Lo; }

bool Inside(const TInterval& inner, const TInterval& outer) { return outer.Lo < inner.Lo && inner.Hi < outer.Hi; }

TInterval Meet(const TInterval& a, const TInterval& b) { return {std::max(a.Lo, b.Lo), std::min(a.Hi, b.Hi)}; }

// The inverse of the Jacobian's centre, as plain numbers: any matrix keeps
// the test sound, and the nearer the inverse the tighter K.
bool ApproximateInverse(const TMatrix& jacobian, Extended inverse[2][2]) {
  const Extended a = Centre(jacobian[0][0]), b = Centre(jacobian[0][1]);
  const Extended c = Centre(jacobian[1][0]), d = Centre(jacobian[1][1]);
  const Extended det = a * d - b * c;
  if (!std::isfinite(det) || det == 0) return false;
  inverse[0][0] = d / det;
  inverse[0][1] = -b / det;
  inverse[1][0] = -c / det;
  inverse[1][1] = a / det;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (!std::isfinite(inverse[i][j])) return false;
  return true;
}

// The Jacobian may be singular somewhere in the box.
bool MaySingular(const TMatrix& jacobian) {
  const TInterval det = Subtract(Multiply(jacobian[0][0], jacobian[1][1]), Multiply(jacobian[0][1], jacobian[1][0]));
  return Contains(det, 0.0L);
}

// K from the Jacobian over the box and the values at its centre.
bool Image(const TPointBox& box, const TMatrix& jacobian, const TPair& centreValues, TPointBox& image) {
  const Extended cx = Centre(box.X), cy = Centre(box.Y);
  Extended inverse[2][2];
  if (!ApproximateInverse(jacobian, inverse)) return false;
  const TInterval offset[2] = {Subtract(box.X, Point(cx)), Subtract(box.Y, Point(cy))};
  const Extended centre[2] = {cx, cy};
  TInterval result[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const TInterval y0 = Point(inverse[i][0]), y1 = Point(inverse[i][1]);
    const TInterval step = Add(Multiply(y0, centreValues[0]), Multiply(y1, centreValues[1]));
    TInterval sum = Subtract(Point(centre[i]), step);
    for (std::size_t j = 0; j < 2; ++j) {
      // (I - Y J) row i, column j
      const TInterval yj = Add(Multiply(y0, jacobian[0][j]), Multiply(y1, jacobian[1][j]));
      const TInterval residual = Subtract(Point(i == j ? 1.0L : 0.0L), yj);
      sum = Add(sum, Multiply(residual, offset[j]));
    }
    if (!(sum.Lo == sum.Lo) || !(sum.Hi == sum.Hi)) return false;
    result[i] = sum;
  }
  image = {result[0], result[1]};
  return true;
}

bool Disjoint(const TInterval& a, const TInterval& b) { return a.Hi < b.Lo || b.Hi < a.Lo; }

} // namespace

bool KrawczykImage(const TPointSystem& system, const TPointBox& box, TPointBox& image) {
  TPair values, centreValues;
  TMatrix jacobian;
  if (!system.Linearize(box, values, jacobian)) return false;
  // A Jacobian that may be singular over the box will not pass the test.
  if (MaySingular(jacobian)) return false;
  if (!system.ValuesAt(Centre(box.X), Centre(box.Y), centreValues)) return false;
  return Image(box, jacobian, centreValues, image);
}

TBoxVerdict Examine(const TPointSystem& system, const TPointBox& box) {
  TPair values, centreValues;
  TMatrix jacobian;
  if (!system.Linearize(box, values, jacobian)) return TBoxVerdict::Broken;
  if (!Contains(values[0], 0.0L) || !Contains(values[1], 0.0L)) return TBoxVerdict::None;
  const Extended cx = Centre(box.X), cy = Centre(box.Y);
  if (!system.ValuesAt(cx, cy, centreValues)) return TBoxVerdict::Unsure;
  // The mean value form of each equation: f(c) + J (box - c).
  const TInterval offset[2] = {Subtract(box.X, Point(cx)), Subtract(box.Y, Point(cy))};
  for (std::size_t i = 0; i < 2; ++i) {
    const TInterval form =
        Add(centreValues[i], Add(Multiply(jacobian[i][0], offset[0]), Multiply(jacobian[i][1], offset[1])));
    if (!Contains(form, 0.0L)) return TBoxVerdict::None;
  }
  if (MaySingular(jacobian)) return system.CurveMaySingular(jacobian) ? TBoxVerdict::Stuck : TBoxVerdict::Unsure;
  TPointBox image;
  if (!Image(box, jacobian, centreValues, image)) return TBoxVerdict::Unsure;
  if (Disjoint(image.X, box.X) || Disjoint(image.Y, box.Y)) return TBoxVerdict::None;
  return Inside(image.X, box.X) && Inside(image.Y, box.Y) ? TBoxVerdict::Unique : TBoxVerdict::Unsure;
}

bool ProvesUnique(const TPointSystem& system, const TPointBox& box) {
  TPointBox image;
  return KrawczykImage(system, box, image) && Inside(image.X, box.X) && Inside(image.Y, box.Y);
}

// The zero stays in K and in the box, so in their meet; each round is the
// test again on the smaller box.
TPointBox Narrow(const TPointSystem& system, TPointBox box, Extended targetX, Extended targetY) {
  for (int round = 0; round < 64; ++round) {
    if (Width(box.X) <= targetX && Width(box.Y) <= targetY) break;
    TPointBox image;
    if (!KrawczykImage(system, box, image)) break;
    const TPointBox next = {Meet(image.X, box.X), Meet(image.Y, box.Y)};
    if (next.X.Lo > next.X.Hi || next.Y.Lo > next.Y.Hi) break;
    const bool narrower = Width(next.X) < Width(box.X) * 0.9L || Width(next.Y) < Width(box.Y) * 0.9L;
    box = next;
    if (!narrower) break;
  }
  return box;
}
