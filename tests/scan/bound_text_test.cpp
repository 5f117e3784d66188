// A window's doubles travel to the Start as bound texts: each must read back
// to exactly the double it came from, or a session would not draw the picture
// it was saved with.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/extended.h"
#include "scan/parameters.h"
#include "scan/read_inputs.h"
#include "scan/view.h"

namespace {

void ExpectReadsBack(double value) {
  const std::string text = BoundText(value);
  const auto read = ReadBound(text);
  ASSERT_TRUE(read.has_value()) << text;
  const double stored = StoreDouble(*read);
  EXPECT_EQ(std::memcmp(&stored, &value, sizeof value), 0) << text << " read " << stored;
}

TEST(BoundTextTest, RandomDoublesReadBack) {
  const double values[] = {0.0,
                           -0.0,
                           0.1,
                           -5.0,
                           1.0 / 3.0,
                           0.07,
                           std::nextafter(1.0, 2.0),
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(),
                           -std::numeric_limits<double>::max(),
                           1e-300,
                           6.5e22};
  for (double value : values) ExpectReadsBack(value);

  std::mt19937_64 random(20261216);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) ExpectReadsBack(value);
  }
}

// The desktop program runs under the user's locale, whose decimal separator
// may be a comma; the texts it shows must still read back.
TEST(BoundTextTest, TextsKeepThePointUnderACommaLocale) {
  const char* comma = nullptr;
  for (const char* name : {"cs_CZ.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, name) != nullptr) {
      comma = name;
      break;
    }
  if (comma == nullptr) GTEST_SKIP() << "no comma locale is installed (scripts/install-deps.sh makes cs_CZ.UTF-8)";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << comma;
  const std::string bound = BoundText(2.5), tiny = BoundText(1e-5), slider = SliderText({"-5", "5", "0.01"}, 750);
  const TWindow rounded = RoundWindow({-0.7999999999999998, 1, 0, 1}, 500, 500);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(bound, "2.5");
  EXPECT_EQ(tiny, "1e-05");
  EXPECT_EQ(slider, "2.50");
  EXPECT_EQ(rounded.XMin, -0.8);
}

} // namespace
