/*
 * Finds which parameters an equation names and converts between a slider's positions and its
 * values. Nothing is kept between calls: the range's texts are read again each time. RangeProblem
 * is the gate that SliderSteps, and through it SliderPosition, passes first; SliderText checks
 * nothing itself, so its caller must already hold an accepted range.
 */
#include "scan/parameters.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/relation.h"
#include "scan/read_inputs.h"

namespace {

constexpr int MostSteps = 1000000;

// Digits after the point of a decimal text ("0.01" has 2, "1e-3" has 3).
int Decimals(const std::string& text) {
  const std::size_t point = text.find('.');
  int decimals = 0;
  if (point != std::string::npos) {
    std::size_t end = point + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    decimals = static_cast<int>(end - point - 1);
  }
  // The exponent shifts the count: "2.5e-3" has one digit after the point, less -3, which gives 4.
  const std::size_t exponent = text.find_first_of("eE");
  if (exponent != std::string::npos) {
    const char* first = text.data() + exponent + 1;
    // from_chars takes a minus sign but no plus.
    if (*first == '+') ++first;
    int power = 0; // stays 0 when out of range
    std::from_chars(first, text.data() + text.size(), power);
    decimals -= power;
  }
  // "1e3" comes to -3 and is shown with 0 decimals.
  return std::clamp(decimals, 0, 17);
}

// A refused text becomes NAN, which RangeProblem's finite tests catch; a blank one reads 0, so a
// blank step is refused as not above 0.
double Read(const std::string& text) { return static_cast<double>(ReadBound(text).value_or(NAN)); }

// Steps from low to high, before the clamp to 1 .. MostSteps.
double RawSteps(double low, double high, double step) { return std::round((high - low) / step); }

} // namespace

std::optional<std::array<bool, ParameterCount>> UsedParameters(const std::string& equation) {
  // An empty text counts as an equation naming no parameter, not as an unreadable one.
  if (equation.empty()) return std::array<bool, ParameterCount>{};
  return UsedParameters(ReadRelation(equation));
}

std::optional<std::array<bool, ParameterCount>> UsedParameters(const TRelation& relation) {
  if (relation.Refused()) return std::nullopt;
  const std::array<bool, VariableCount> variables = VariablesUsed(relation);
  std::array<bool, ParameterCount> used{};
  for (std::size_t i = 0; i < ParameterCount; ++i)
    used[i] = variables[static_cast<std::size_t>(VariableSlot(static_cast<unsigned char>(ParameterNames[i])))];
  return used;
}

std::string RangeProblem(const TSliderRange& range) {
  const double low = Read(range.Low), high = Read(range.High), step = Read(range.Step);
  if (!std::isfinite(low)) return "low is not a finite number";
  if (!std::isfinite(high)) return "high is not a finite number";
  if (!std::isfinite(step)) return "the step is not a finite number";
  if (!(high > low)) return "low must be below high";
  if (!(step > 0)) return "the step must be above 0";
  // The values grow with the position, so the top one is the largest.
  const double steps = std::clamp(RawSteps(low, high, step), 1.0, double(MostSteps));
  // Two finite ends can still lie an infinite distance apart, as -1e308 and 1e308 do. The top
  // value is tested apart from High because rounding can carry it past: 0 to 1 by 0.6 gives 2
  // steps, ending at 1.2.
  if (!std::isfinite(high - low) || !std::isfinite(low + steps * step))
    return "the slider's values leave the range of numbers";
  return {};
}

std::optional<int> SliderSteps(const TSliderRange& range) {
  if (!RangeProblem(range).empty()) return std::nullopt;
  const double steps = RawSteps(Read(range.Low), Read(range.High), Read(range.Step));
  // Clamped while still a double, since a tiny step can give a quotient too large for int. A step
  // wider than the range, 0 to 1 by 5, rounds to 0 and is raised to 1.
  return static_cast<int>(std::clamp(steps, 1.0, double(MostSteps)));
}

std::string SliderText(const TSliderRange& range, int position) {
  const double value = Read(range.Low) + position * Read(range.Step);
  const double shown = value == 0 ? 0.0 : value; // no "-0.00"
  // Fixed notation of a finite double: at most 309 digits before the point.
  char text[400];
  const auto written = std::to_chars(text, text + sizeof text, shown, std::chars_format::fixed, Decimals(range.Step));
  if (written.ec != std::errc()) return "0";
  return std::string(text, written.ptr);
}

int SliderPosition(const TSliderRange& range, double value) {
  const std::optional<int> steps = SliderSteps(range);
  if (!steps) return 0;
  // With Low -5 and Step 0.01, the value 1.234 lies at 623.4 and goes to position 623; values
  // outside the range go to the nearer end.
  const double position = std::round((value - Read(range.Low)) / Read(range.Step));
  return static_cast<int>(std::clamp(position, 0.0, double(*steps)));
}
