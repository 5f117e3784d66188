/*
 * Widens the shorter axis of a window, measured in world units per pixel, until both axes agree,
 * and hands back the window unchanged when that cannot be done.
 */
#include "scan/aspect.h"

#include <cmath>
#include <limits>

namespace {

// low .. high widened about its centre to `length`; false when an end
// leaves the doubles.
bool Widen(double& low, double& high, long double length) {
  const long double centre = (static_cast<long double>(low) + high) / 2;
  const long double newLow = centre - length / 2, newHigh = centre + length / 2;
  const long double largest = std::numeric_limits<double>::max();
  // Negated so that a NaN fails too; low and high are written only after both ends pass.
  if (!(std::fabs(newLow) <= largest && std::fabs(newHigh) <= largest)) return false;
  low = static_cast<double>(newLow);
  high = static_cast<double>(newHigh);
  return true;
}

} // namespace

TWindow EqualAspectWindow(const TWindow& window, int width, int height) {
  const long double xLength = static_cast<long double>(window.XMax) - window.XMin;
  const long double yLength = static_cast<long double>(window.YMax) - window.YMin;
  if (width <= 0 || height <= 0 || !(xLength > 0 && yLength > 0) || !std::isfinite(xLength) || !std::isfinite(yLength))
    return window;
  const long double xUnit = xLength / width, yUnit = yLength / height;
  TWindow widened = window;
  bool fits = true;
  // For -4..4 by -1..1 on 400 x 200 the units are 0.02 and 0.01, so y grows to 0.02 * 200 = 4, or
  // -2..2.
  if (xUnit > yUnit)
    fits = Widen(widened.YMin, widened.YMax, xUnit * height);
  else if (yUnit > xUnit)
    fits = Widen(widened.XMin, widened.XMax, yUnit * width);
  return fits ? widened : window;
}
