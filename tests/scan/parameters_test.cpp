/*
 * Checks which letters of an equation count as parameters, and how a slider's range and
 * whole-number position become a value. A position goes to text through SliderText and on to a
 * number through ReadBound, and SliderPosition must lead back to the same position. RangeProblem
 * and SliderSteps must agree: a range has a step count exactly when its problem text is empty.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scan/parameters.h"
#include "scan/read_inputs.h"

namespace {

TEST(ParametersTest, UsedParametersAreTheEquationsLetters) {
  using TUsed = std::array<bool, ParameterCount>; // T R S Z K N
  struct TCase {
    const char* Equation;
    // All false means an equation without parameters; nullopt means the text is no equation. The
    // empty text counts as the former.
    std::optional<TUsed> Used;
  };
  const TCase cases[] = {
      {"x^2+y^2-r", TUsed{false, true, false, false, false, false}},
      {"t*sin(x)+s-n*k*z", TUsed{true, false, true, true, true, true}},
      {"sqrt(x)+tan(y)+pi+arcsin(x)", TUsed{}}, // letters inside names and PI are no parameters
      {"", TUsed{}},
      {"x^^r", std::nullopt}, // not an equation yet
  };
  for (const TCase& c : cases) EXPECT_EQ(UsedParameters(c.Equation), c.Used) << c.Equation;
}

TEST(ParametersTest, SliderValuesAreTheDoublesOfTheirTexts) {
  const TSliderRange range; // -5 .. 5 by 0.01
  EXPECT_EQ(SliderSteps(range), 1000);
  struct TCase {
    int Position;
    const char* Text;
  };
  // Position 507 stands for -5 + 507 * 0.01 = 0.07. Position 500 must give "0.00" without a minus
  // sign.
  for (const TCase c :
       {TCase{507, "0.07"}, TCase{0, "-5.00"}, TCase{500, "0.00"}, TCase{1000, "5.00"}, TCase{499, "-0.01"}}) {
    EXPECT_EQ(SliderText(range, c.Position), c.Text);
    EXPECT_EQ(SliderPosition(range, static_cast<double>(*ReadBound(c.Text))), c.Position) << c.Text;
  }
  // Compared without a tolerance: the value must be the very double of 0.07, which -5 + 507 * 0.01
  // summed in doubles need not give.
  EXPECT_EQ(static_cast<double>(*ReadBound(SliderText(range, 507))), 0.07);
  EXPECT_EQ(SliderText({"0", "1", "1e-3"}, 7), "0.007");
  EXPECT_EQ(SliderPosition(range, 99.0), 1000) << "clamped to the range";
}

// A slider takes only a range whose every value is a finite number; the
// reason for a refusal names the first thing wrong.
TEST(ParametersTest, RangesWithNonFiniteValuesAreRefusedWithAReason) {
  struct TCase {
    TSliderRange Range;
    const char* Problem; // empty: accepted
  };
  // Finite ends are not enough: 180 steps of 1e306 would reach 1.8e308, past the largest double of
  // about 1.7977e308. Three steps of 5e307 end at 1.5e308 and fit.
  const TCase cases[] = {
      {{"-5", "5", "0.01"}, ""},
      {{"0", "1.7976931348623157e308", "1e306"}, "the slider's values leave the range of numbers"},
      {{"-1.7e308", "1.7e308", "1e306"}, "the slider's values leave the range of numbers"},
      {{"0", "1.5e308", "5e307"}, ""},
      {{"abc", "5", "0.01"}, "low is not a finite number"},
      {{"-5", "1e400", "0.01"}, "high is not a finite number"},
      {{"-5", "5", "1e400"}, "the step is not a finite number"},
      {{"1", "0", "0.1"}, "low must be below high"},
      {{"1", "1", "0.1"}, "low must be below high"},
      {{"0", "1", "0"}, "the step must be above 0"},
      {{"0", "1", "-1"}, "the step must be above 0"},
  };
  for (const TCase& c : cases) {
    const std::string where = c.Range.Low + " " + c.Range.High + " " + c.Range.Step;
    EXPECT_EQ(RangeProblem(c.Range), c.Problem) << where;
    const std::optional<int> steps = SliderSteps(c.Range);
    EXPECT_EQ(steps.has_value(), *c.Problem == '\0') << where;
    if (!steps) continue;
    // Both ends and the middle; the last position is where a value would overflow first.
    for (const int position : {0, *steps / 2, *steps}) {
      const std::optional<long double> value = ReadBound(SliderText(c.Range, position));
      ASSERT_TRUE(value) << where << " " << position;
      EXPECT_TRUE(std::isfinite(static_cast<double>(*value))) << where << " " << position;
    }
  }
}

} // namespace
