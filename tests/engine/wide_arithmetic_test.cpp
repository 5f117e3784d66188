// The wide sums, differences and products against the x87, lane by lane:
// random doubles over the whole range, and operands built to put the exact
// result next to a midpoint between two doubles, where rounding twice and
// rounding once part ways.
#include "wide_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "extended.h"

namespace {

using WideArithmetic::TOperation;

long double OnX87(TOperation operation, double a, double b) {
  switch (operation) {
  case TOperation::Add: return static_cast<long double>(a) + b;
  case TOperation::Subtract: return static_cast<long double>(a) - b;
  case TOperation::Multiply: return static_cast<long double>(a) * b;
  }
  return 0;
}

double OnVectorUnit(TOperation operation, double a, double b) {
  volatile double x = a, y = b; // one rounding, straight to double
  return operation == TOperation::Add ? x + y : operation == TOperation::Subtract ? x - y : x * y;
}

class TOperands {
public:
  // Any finite double, every exponent about as likely, zeros and denormals included.
  double Any() {
    const std::uint64_t bits = Random() & 0x7FFFFFFFFFFFFFFFu;
    const double value = std::bit_cast<double>(bits);
    return std::isfinite(value) ? (Random() & 1 ? value : -value) : 1.0;
  }
  // A double of 1..2 scaled by 2^exponent, its low bits random.
  double Scaled(int exponent) { return std::ldexp(1.0 + static_cast<double>(Random() >> 12) * 0x1p-52, exponent); }
  // b for a + b near a midpoint: half a's spacing, off by a few 64-bit spacings.
  double NearHalfSpacing(double a) {
    const int exponent = std::ilogb(a);
    const double offset = std::ldexp(static_cast<double>(static_cast<std::int64_t>(Random() % 9) - 4), exponent - 64);
    const double tail = std::ldexp(static_cast<double>(Random() % 3), exponent - 90);
    const double b = std::ldexp(1.0, exponent - 53) + offset + tail;
    return Random() & 1 ? b : -b;
  }
  std::uint64_t Random() { return Engine(); }

private:
  std::mt19937_64 Engine{20240611};
};

TEST(WideArithmetic, RoundsEveryLaneAsTheX87) {
  if (!WideArithmetic::Available()) GTEST_SKIP() << "no AVX2 and FMA here";
  TOperands operands;
  constexpr int Count = 64;
  std::vector<double> left(Count), right(Count), target(Count);
  int doubleRoundings = 0;
  for (int trial = 0; trial < 60000; ++trial) {
    const auto operation = static_cast<TOperation>(trial % 3);
    for (int p = 0; p < Count; ++p) {
      switch (trial / 3 % 4) {
      case 0: // anything at all
        left[p] = operands.Any();
        right[p] = operands.Any();
        break;
      case 1: // ordinary sizes, random low bits: about one lane in 4,000 rounds twice
        left[p] = operands.Scaled(static_cast<int>(operands.Random() % 40) - 20);
        right[p] = operands.Scaled(static_cast<int>(operands.Random() % 40) - 20);
        break;
      case 2: // a sum next to a midpoint
        left[p] = operands.Scaled(static_cast<int>(operands.Random() % 200) - 100);
        right[p] = operands.NearHalfSpacing(left[p]);
        break;
      default: // near the ends of the range
        left[p] = operands.Scaled(static_cast<int>(operands.Random() % 60) + (trial % 2 ? 980 : -1080));
        right[p] = operands.Scaled(static_cast<int>(operands.Random() % 60) - 30);
      }
    }
    const int count = 1 + trial % Count;
    const bool finite = WideArithmetic::Run(operation, count, target.data(), left.data(), right.data());
    bool allFinite = true;
    for (int p = 0; p < count; ++p) {
      const long double exact = OnX87(operation, left[p], right[p]);
      allFinite &= std::fabs(exact) < DoubleOverflowBound;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(target[p]), std::bit_cast<std::uint64_t>(static_cast<double>(exact)))
          << "trial " << trial << ": " << std::hexfloat << left[p] << " and " << right[p];
      if (std::fabs(exact) < DoubleOverflowBound)
        doubleRoundings += static_cast<double>(exact) != OnVectorUnit(operation, left[p], right[p]);
    }
    ASSERT_EQ(finite, allFinite) << "trial " << trial;
  }
  EXPECT_GT(doubleRoundings, 100); // the lanes where the two roundings part were met
}

// Products whose exact value lies a hair off a midpoint of the denormals: the
// extended rounding lands on the midpoint, which then goes to the even one.
TEST(WideArithmetic, RoundsTwiceIntoTheDenormalsAsTheX87) {
  if (!WideArithmetic::Available()) GTEST_SKIP() << "no AVX2 and FMA here";
  struct TCase {
    double Left, Right;
  };
  const TCase cases[] = {
      {0x1.0000000000002p-537, 0x1.7fffffffffffdp-537},  // 1.5 (1 - 2^-102) 2^-1074: 2^-1073, not 2^-1074
      {-0x1.0000000000002p-537, 0x1.7fffffffffffdp-537},
      {0x1.0000000000002p-540, 0x1.3ffffffffffffp-530},  // 1.25 (1 - ...) 2^-1069
  };
  for (const TCase& c : cases) {
    double target[1];
    WideArithmetic::Run(TOperation::Multiply, 1, target, &c.Left, &c.Right);
    double wide[4];
    const double left[4] = {c.Left, c.Left, c.Left, c.Left}, right[4] = {c.Right, 1.0, c.Right, 0.0};
    WideArithmetic::Run(TOperation::Multiply, 4, wide, left, right);
    const double x87 = static_cast<double>(static_cast<long double>(c.Left) * c.Right);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(target[0]), std::bit_cast<std::uint64_t>(x87)) << std::hexfloat << c.Left;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(wide[0]), std::bit_cast<std::uint64_t>(x87)) << std::hexfloat << c.Left;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(wide[2]), std::bit_cast<std::uint64_t>(x87)) << std::hexfloat << c.Left;
  }
  EXPECT_NE(OnVectorUnit(TOperation::Multiply, cases[0].Left, cases[0].Right),
            static_cast<double>(static_cast<long double>(cases[0].Left) * cases[0].Right));
}

} // namespace
