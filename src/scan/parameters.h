#pragma once
// The parameters an equation uses, and the values a parameter's slider steps
// through. Every text here is the same under every C locale.
#include <array>
#include <optional>
#include <string>

#include "engine/relation.h"
#include "scan/curve.h"

// For each of T, R, S, Z, K, N: whether the equation names it. Nothing when
// the text is no equation yet (the caller keeps what it showed).
std::optional<std::array<bool, ParameterCount>> UsedParameters(const std::string& equation);
// The same from the text's reading.
std::optional<std::array<bool, ParameterCount>> UsedParameters(const TRelation& relation);

// A slider's range: from Low to High in steps of Step, each given as text and
// read like a bound, so that the values are the doubles their texts read to.
struct TSliderRange {
  std::string Low = "-5", High = "5", Step = "0.01";
};

// Empty for a range a slider can take: three finite numbers, Low below High,
// Step above 0, and every value Low + position * Step finite. Else the first
// reason it cannot, in a few words ("low is not a finite number", "low must be
// below high", ...).
std::string RangeProblem(const TSliderRange& range);

// The number of steps from Low to High (at least 1, at most a million), or
// nothing when RangeProblem names a reason.
std::optional<int> SliderSteps(const TSliderRange& range);

// The text of the value at a slider position: Low + position * Step, written
// with as many decimals as Step has, so 0.07 is "0.07". The range must be one
// SliderSteps accepts and the position within 0 .. steps; the text then reads
// back to a finite number.
std::string SliderText(const TSliderRange& range, int position);

// The slider position nearest to a value, within 0 .. steps; 0 for a range
// SliderSteps refuses.
int SliderPosition(const TSliderRange& range, double value);
