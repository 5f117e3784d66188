#include <gtest/gtest.h>

#include "parameters.h"
#include "read_inputs.h"

namespace {

TEST(ParametersTest, UsedParametersAreTheEquationsLetters) {
  using TUsed = std::array<bool, ParameterCount>; // T R S Z K N
  struct TCase {
    const char* Equation;
    std::optional<TUsed> Used;
  };
  const TCase cases[] = {
      {"x^2+y^2-r", TUsed{false, true, false, false, false, false}},
      {"t*sin(x)+s-n*k*z", TUsed{true, false, true, true, true, true}},
      {"sqrt(x)+tan(y)+pi+arcsin(x)", TUsed{}}, // letters inside names and PI are no parameters
      {"", TUsed{}},
      {"x^^r", std::nullopt},                   // not an equation yet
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
  for (const TCase c : {TCase{507, "0.07"}, TCase{0, "-5.00"}, TCase{500, "0.00"}, TCase{1000, "5.00"},
                        TCase{499, "-0.01"}}) {
    EXPECT_EQ(SliderText(range, c.Position), c.Text);
    EXPECT_EQ(SliderPosition(range, static_cast<double>(*ReadBound(c.Text))), c.Position) << c.Text;
  }
  EXPECT_EQ(static_cast<double>(*ReadBound(SliderText(range, 507))), 0.07);
  EXPECT_EQ(SliderText({"0", "1", "1e-3"}, 7), "0.007");
  EXPECT_EQ(SliderPosition(range, 99.0), 1000) << "clamped to the range";

  for (const TSliderRange bad : {TSliderRange{"1", "0", "0.1"}, TSliderRange{"0", "1", "0"},
                                 TSliderRange{"a", "1", "0.1"}, TSliderRange{"0", "1", "-1"}})
    EXPECT_FALSE(SliderSteps(bad)) << bad.Low << " " << bad.High << " " << bad.Step;
}

} // namespace
