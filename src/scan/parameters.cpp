#include "parameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "messages.h"
#include "normalizer.h"
#include "read_inputs.h"
#include "relation.h"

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
  const std::size_t exponent = text.find_first_of("eE");
  if (exponent != std::string::npos) decimals -= std::atoi(text.c_str() + exponent + 1);
  return std::clamp(decimals, 0, 17);
}

double Read(const std::string& text) { return static_cast<double>(ReadBound(text).value_or(NAN)); }

} // namespace

std::optional<std::array<bool, ParameterCount>> UsedParameters(const std::string& equation) {
  if (equation.empty()) return std::array<bool, ParameterCount>{};
  const TRelation relation = ReadRelation(equation);
  if (relation.Refusal) return std::nullopt;
  const std::string tokens = NormalizeExpression(relation.Expression);
  if (tokens == Messages::BadExpression) return std::nullopt;
  // Names and PI have become codes, so a parameter's letter stands only for it.
  std::array<bool, ParameterCount> used{};
  for (int i = 0; i < ParameterCount; ++i) used[i] = tokens.find(ParameterNames[i]) != std::string::npos;
  return used;
}

std::optional<int> SliderSteps(const TSliderRange& range) {
  const double low = Read(range.Low), high = Read(range.High), step = Read(range.Step);
  if (!std::isfinite(low) || !std::isfinite(high) || !(step > 0) || !(high > low)) return std::nullopt;
  const double steps = std::round((high - low) / step);
  if (!std::isfinite(steps)) return std::nullopt;
  return static_cast<int>(std::clamp(steps, 1.0, double(MostSteps)));
}

std::string SliderText(const TSliderRange& range, int position) {
  const double value = Read(range.Low) + position * Read(range.Step);
  const int decimals = Decimals(range.Step);
  const double shown = value == 0 ? 0.0 : value; // no "-0.00"
  std::string text(static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", decimals, shown)), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, shown);
  return text;
}

int SliderPosition(const TSliderRange& range, double value) {
  const std::optional<int> steps = SliderSteps(range);
  if (!steps) return 0;
  const double position = std::round((value - Read(range.Low)) / Read(range.Step));
  return static_cast<int>(std::clamp(position, 0.0, double(*steps)));
}
