// A window's doubles travel to the Start as bound texts: each must read back
// to exactly the double it came from, or a session would not draw the picture
// it was saved with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "view.h"
#include "extended.h"
#include "read_inputs.h"

namespace {

void ExpectReadsBack(double value) {
  const std::string text = BoundText(value);
  const auto read = ReadBound(text);
  ASSERT_TRUE(read.has_value()) << text;
  const double stored = StoreDouble(*read);
  EXPECT_EQ(std::memcmp(&stored, &value, sizeof value), 0) << text << " read " << stored;
}

TEST(BoundTextTest, RandomDoublesReadBack) {
  const double values[] = {0.0, -0.0, 0.1, -5.0, 1.0 / 3.0, 0.07, std::nextafter(1.0, 2.0),
                           std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), 1e-300, 6.5e22};
  for (double value : values) ExpectReadsBack(value);

  std::mt19937_64 random(20261216);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) ExpectReadsBack(value);
  }
}

} // namespace
