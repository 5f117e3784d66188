#include "engine/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// How much of the text is the number, and its value; 0 used: no number.
TEST(ParseDecimal, ReadsTheLongestDecimalPrefix) {
  const long double infinity = std::numeric_limits<long double>::infinity();
  const struct {
    const char* Text;
    std::size_t Used;
    long double Value;
  } cases[] = {
      {"2.5", 3, 2.5L}, {"-2.5", 4, -2.5L}, // a leading sign
      {"+.5", 3, 0.5L}, {"-5.", 3, -5.0L},  {"1e3", 3, 1000.0L},       {"-1E-3x", 5, -0.001L},
      {"1e", 1, 1.0L}, // an exponent needs a digit
      {"1e+", 1, 1.0L}, {"2.5.1", 3, 2.5L}, {"-1e5000", 7, -infinity}, {"1e-5000", 7, 0.0L},
      {"-", 0, 0.0L}, // a sign alone, a point alone, blanks: no number
      {"+-1", 0, 0.0L}, {".", 0, 0.0L},     {"-.e1", 0, 0.0L},         {" 1", 0, 0.0L},
      {"- 1", 0, 0.0L}, {"inf", 0, 0.0L},   {"0x10", 1, 0.0L},
  };
  for (const auto& c : cases) {
    long double value = 0.0L;
    EXPECT_EQ(ParseDecimal(c.Text, value), c.Used) << c.Text;
    if (c.Used > 0) { EXPECT_EQ(value, c.Value) << c.Text; }
  }
}

} // namespace
