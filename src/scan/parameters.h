#pragma once
// The parameters an equation uses, and the values a parameter's slider steps
// through.
#include <array>
#include <optional>
#include <string>

#include "curve.h"

// For each of T, R, S, Z, K, N: whether the equation names it. Nothing when
// the text is no equation yet (the caller keeps what it showed).
std::optional<std::array<bool, ParameterCount>> UsedParameters(const std::string& equation);

// A slider's range: from Low to High in steps of Step, each given as text and
// read like a bound, so that the values are the doubles their texts read to.
struct TSliderRange {
  std::string Low = "-5", High = "5", Step = "0.01";
};

// The number of steps from Low to High (at least 1, at most a million), or
// nothing when a text is not a number or the range is empty or reversed.
std::optional<int> SliderSteps(const TSliderRange& range);

// The text of the value at a slider position: Low + position * Step, written
// with as many decimals as Step has, so 0.07 is "0.07".
std::string SliderText(const TSliderRange& range, int position);

// The slider position nearest to a value, within 0 .. steps.
int SliderPosition(const TSliderRange& range, double value);
