#include "view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "extended.h"
#include "read_inputs.h"

namespace {

constexpr int ClickPixels = 4;

// The scan moves by sums of the step: it must be a few units of the last
// place of every x it passes through, or the cells would not advance.
constexpr double StepsPerUlp = 4.0;

bool Resolvable(double low, double high, int pixels) {
  if (!std::isfinite(low) || !std::isfinite(high) || !std::isfinite(high - low) || low == high) return false;
  const double step = (high - low) / pixels;
  const double largest = std::max(std::fabs(low), std::fabs(high));
  const double ulp = std::nextafter(largest, std::numeric_limits<double>::infinity()) - largest;
  return std::fabs(step) >= StepsPerUlp * ulp && std::isfinite(pixels / (high - low));
}

} // namespace

std::optional<TWindow> DragZoom(const TWindow& window, int width, int height, int column0, int row0, int column1,
                                int row1) {
  if (std::abs(column1 - column0) < ClickPixels && std::abs(row1 - row0) < ClickPixels) return std::nullopt;
  const int c0 = std::clamp(std::min(column0, column1), 0, width);
  const int c1 = std::clamp(std::max(column0, column1), 0, width);
  const int r0 = std::clamp(std::min(row0, row1), 0, height);
  const int r1 = std::clamp(std::max(row0, row1), 0, height);
  if (c0 == c1 || r0 == r1) return std::nullopt;
  const double w = window.XMax - window.XMin, h = window.YMax - window.YMin;
  return TWindow{window.XMin + w * c0 / width, window.XMin + w * c1 / width, window.YMax - h * r1 / height,
                 window.YMax - h * r0 / height};
}

TWindow ZoomAbout(const TWindow& window, int width, int height, double column, double row, double factor) {
  const double w = window.XMax - window.XMin, h = window.YMax - window.YMin;
  const double x = window.XMin + w * column / width;
  const double y = window.YMax - h * row / height;
  return {x - (x - window.XMin) / factor, x + (window.XMax - x) / factor, y - (y - window.YMin) / factor,
          y + (window.YMax - y) / factor};
}

TWindow PanBy(const TWindow& window, int width, int height, double columns, double rows) {
  const double dx = (window.XMax - window.XMin) * columns / width;
  const double dy = (window.YMax - window.YMin) * rows / height;
  return {window.XMin - dx, window.XMax - dx, window.YMin + dy, window.YMax + dy};
}

std::string WindowProblem(const TWindow& window, int width, int height) {
  const double bounds[] = {window.XMin, window.XMax, window.YMin, window.YMax};
  for (const double bound : bounds)
    if (!std::isfinite(bound)) return "the window leaves the range of numbers";
  if (!std::isfinite(window.XMax - window.XMin) || !std::isfinite(window.YMax - window.YMin))
    return "the window leaves the range of numbers";
  if (!Resolvable(window.XMin, window.XMax, std::max(width, 1)) ||
      !Resolvable(window.YMin, window.YMax, std::max(height, 1)))
    return "the window is too narrow to step through its pixels";
  return {};
}

std::string BoundText(double value) {
  char text[48];
  for (int digits = 1; digits <= 25; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    const std::optional<long double> read = ReadBound(text);
    if (read && static_cast<double>(*read) == value && std::signbit(static_cast<double>(*read)) == std::signbit(value))
      return text;
  }
  return text;
}
