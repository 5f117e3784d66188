#include "scan/view.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/extended.h"
#include "scan/read_inputs.h"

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

// The decimal nearest to `exact` with the fewest significant digits that is
// within `tolerance` of it. Rounding to n digits gives the n-digit decimal
// nearest to `exact`, so if any n-digit decimal lies in the interval, that
// one does.
double ShortDecimalNear(double exact, double tolerance) {
  if (!std::isfinite(exact) || !std::isfinite(tolerance) || !(tolerance > 0)) return exact;
  if (std::fabs(exact) <= tolerance) return 0.0;
  char text[48];
  for (int digits = 1; digits <= std::numeric_limits<double>::max_digits10; ++digits) {
    const auto written = std::to_chars(text, text + sizeof text, exact, std::chars_format::scientific, digits - 1);
    const std::optional<long double> read =
        ReadBound(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
    if (!read) break;
    const double value = static_cast<double>(*read);
    if (std::fabs(value - exact) <= tolerance) return value;
  }
  return exact;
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

TWindow RoundWindow(const TWindow& window, int width, int height) {
  const double dx = std::fabs(window.XMax - window.XMin) / std::max(width, 1) / 10;
  const double dy = std::fabs(window.YMax - window.YMin) / std::max(height, 1) / 10;
  return {ShortDecimalNear(window.XMin, dx), ShortDecimalNear(window.XMax, dx), ShortDecimalNear(window.YMin, dy),
          ShortDecimalNear(window.YMax, dy)};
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

std::string BoundOrderProblem(const TWindow& window) {
  const auto order = [](const char* axis, double from, double to) -> std::string {
    if (from == to) return std::string(axis) + " from equals " + axis + " to";
    if (from > to) return std::string(axis) + " from is greater than " + axis + " to";
    return {};
  };
  const std::string x = order("x", window.XMin, window.XMax);
  return x.empty() ? order("y", window.YMin, window.YMax) : x;
}

std::string BoundText(double value) {
  char text[48];
  // The shortest text of either notation: "-10", not "-1e+01". Read back
  // through the bounds' own reader, which rounds once from extended
  // precision, it may land beside the value: longer texts then follow.
  std::string_view written(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, value).ptr - text));
  if (const std::optional<long double> read = ReadBound(written);
      read && static_cast<double>(*read) == value && std::signbit(static_cast<double>(*read)) == std::signbit(value))
    return std::string(written);
  for (int digits = 1; digits <= 25; ++digits) {
    // to_chars, unlike printf, writes "." whatever the user's locale.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits).ptr;
    written = std::string_view(text, static_cast<std::size_t>(end - text));
    const std::optional<long double> read = ReadBound(written);
    if (read && static_cast<double>(*read) == value && std::signbit(static_cast<double>(*read)) == std::signbit(value))
      break;
  }
  return std::string(written);
}
