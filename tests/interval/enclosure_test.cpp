#include "interval/interval_program.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/compiler.h"
#include "engine/extended.h"
#include "mpfr_reference.h"

namespace {

using namespace Reference256;

bool Holds(const TEnclosure& e, const TReal& v) {
  for (std::size_t i = 0; i < e.Count; ++i)
    if (mpfr_cmp_ld(v.Value, e.Pieces[i].Lo) >= 0 && mpfr_cmp_ld(v.Value, e.Pieces[i].Hi) <= 0) return true;
  return false;
}

// Interval ends drawn near the places where the operations change: domain
// edges, poles of tan, extremes of sin and cos, the ends of the exponent and
// factorial ranges, and the ends of the extended range.
class TSampler {
public:
  explicit TSampler(unsigned seed) : Random_(seed) {
    for (const Extended v : {0.0L, Threshold, 1.0L, 170.0L, 2147483647.5L, 2147483648.5L, 0.5L, 2.0L, 3.0L, LDBL_MAX})
      Specials_.insert(Specials_.end(), {v, -v});
    for (int k = -8; k <= 8; ++k) Specials_.push_back(k * (std::numbers::pi_v<long double> / 2));
  }

  Extended End() {
    switch (Pick(6)) {
    case 0: return Near(Specials_[Pick(Specials_.size())]);
    case 1: return Specials_[Pick(Specials_.size())];
    case 2: return std::uniform_real_distribution<double>(-10, 10)(Random_);
    case 3: return (Pick(2) ? 1 : -1) * std::pow(10.0L, std::uniform_real_distribution<double>(-20, 20)(Random_));
    case 4: return (Pick(2) ? 1 : -1) * std::pow(10.0L, std::uniform_real_distribution<double>(-600, 600)(Random_));
    default: return Pick(2) ? Interval::Infinity : -Interval::Infinity;
    }
  }

  TInterval Box() {
    Extended a = End(), b = Pick(4) == 0 ? a : End();
    if (a > b) std::swap(a, b);
    if (a == Interval::Infinity || b == -Interval::Infinity) return Box();
    return {a, b};
  }

  // The finite ends, the specials inside, and a few points between.
  std::vector<Extended> Points(const TInterval& x) {
    std::vector<Extended> points;
    for (const Extended v : {x.Lo, x.Hi})
      if (std::isfinite(v)) points.push_back(v);
    for (const Extended v : Specials_)
      for (const Extended w : {v, std::nextafter(v, -Interval::Infinity), std::nextafter(v, Interval::Infinity)})
        if (Interval::Contains(x, w)) points.push_back(w);
    const Extended lo = std::max(x.Lo, -LDBL_MAX), hi = std::min(x.Hi, LDBL_MAX);
    for (int i = 0; i < 4; ++i) {
      const Extended t = std::uniform_real_distribution<double>(0, 1)(Random_);
      points.push_back(std::clamp(lo / 2 * (1 - t) * 2 + hi * t, lo, hi));
    }
    return points;
  }

private:
  std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(Random_); }
  Extended Near(Extended v) {
    for (std::size_t steps = Pick(4); steps > 0; --steps) v = std::nextafter(v, Pick(2) ? -LDBL_MAX : LDBL_MAX);
    return v;
  }
  std::mt19937_64 Random_;
  std::vector<Extended> Specials_;
};

// Every value at a point of the operands' intervals is held, a point outside
// the domain clears Defined, and a point interval's enclosure is narrow.
TEST(Enclosure, HoldsEveryOperationAt256Bits) {
  TSampler sampler(12);
  TReal value;
  for (const TOperation& operation : OperationTable::Entries) {
    // The value-level logic is held by logic_test.cpp.
    if (OperationTable::Has(operation.Op, OpFlag::Logic)) continue;
    const unsigned char tag = operation.Tag;
    const bool binary = operation.Arity == 2;
    SCOPED_TRACE(operation.Name.empty() ? std::string(1, char(tag)) : std::string(operation.Name));
    int faults = 0;
    for (int trial = 0; trial < 500 && faults < 5; ++trial) {
      const TInterval a = sampler.Box(), b = binary ? sampler.Box() : a;
      const TEnclosure e = ApplyOperation(tag, Enclose(a), Enclose(b));
      const std::vector<Extended> as = sampler.Points(a), bs = binary ? sampler.Points(b) : std::vector<Extended>{0};
      for (const Extended x : as) {
        for (const Extended y : bs) {
          const bool defined = Reference(tag, x, binary ? y : x, value);
          const bool held = !defined || Holds(e, value);
          const bool flagged = defined || !e.Defined;
          if (held && flagged) continue;
          ++faults;
          ADD_FAILURE() << (held ? "Defined although undefined" : "value not held") << " at " << double(x) << ", "
                        << double(y) << " in [" << double(a.Lo) << ", " << double(a.Hi) << "] [" << double(b.Lo) << ", "
                        << double(b.Hi) << "] value " << mpfr_get_d(value.Value, MPFR_RNDN) << " hull ["
                        << double(e.Hull().Lo) << ", " << double(e.Hull().Hi) << "]";
        }
      }
      // 170! and high powers gather a margin per product; the periodic
      // functions are reduced exactly at any size.
      const TInterval h = e.Hull();
      const bool periodic = tag == Token::Sin || tag == Token::Cos || tag == Token::Tan;
      if (a.Lo == a.Hi && b.Lo == b.Hi && (std::fabs(a.Lo) < 1e9L || periodic) && std::fabs(b.Lo) < 100 && e.Defined &&
          std::isfinite(h.Hi) && std::fabs(h.Hi) > 1e-4000L) {
        EXPECT_LE(h.Hi - h.Lo, std::max(std::fabs(h.Lo), std::fabs(h.Hi)) * 0x1p-45L) << double(a.Lo);
      }
    }
  }
}

TInterval I(Extended lo, Extended hi) { return {lo, hi}; }

// Division across 0 and tan across a pole leave the gap between their
// branches; the domains give pieces, nothing, or a whole enclosure.
TEST(Enclosure, PolesAndDomains) {
  const struct {
    unsigned char Tag;
    TInterval A, B;
    bool MayBeZero, Defined, Nothing;
  } cases[] = {
      {'/', I(1, 1), I(-1, 1), false, false, false},       {'/', I(1, 1), I(-1e-16L, 1e-16L), false, false, true},
      {'/', I(-1, 1), I(2, 3), true, true, false},         {Token::Tan, I(1.5L, 1.7L), {}, false, false, false},
      {Token::Tan, I(-0.1L, 0.1L), {}, true, true, false}, {Token::Ln, I(-2, -1), {}, false, false, true},
      {Token::Ln, I(-2, 1), {}, true, false, false},       {Token::Sqrt, I(-1, 4), {}, true, false, false},
      {Token::ArcSin, I(1.5L, 2), {}, false, false, true}, {Token::Fa, I(2.5L, 2.6L), {}, false, false, true},
      {Token::Fa, I(3, 3), {}, false, true, false},        {'^', I(-8, -8), I(1.0L / 3, 1.0L / 3), false, false, true},
      {'^', I(-2, 2), I(-1, -1), false, false, false},     {'^', I(0, 0), I(0, 0), false, true, false},
      {'^', I(-2, -1), I(0.5L, 0.5L), false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.Tag));
    const TEnclosure e = ApplyOperation(c.Tag, Enclose(c.A), Enclose(c.B));
    EXPECT_EQ(e.MayBeZero(), c.MayBeZero);
    EXPECT_EQ(e.Defined, c.Defined);
    EXPECT_EQ(e.Count == 0, c.Nothing);
  }
}

TEnclosure OverBox(const char* equation, TInterval x, TInterval y, TVariables params = {}) {
  std::string message;
  const TIntervalProgram program(CompilePostfix(equation, message), params);
  return program.Evaluate(x, y);
}

TEST(IntervalProgram, ReadsParametersAndRefusesIllFormedPrograms) {
  TVariables params;
  params.ParamT = 2;
  params.ParamN = -1;
  const TEnclosure sum = OverBox("x+t*n", I(1, 1), I(0, 0), params);
  EXPECT_TRUE(sum.Continuous);
  EXPECT_TRUE(Interval::Contains(sum.Hull(), -1.0L));
  EXPECT_LT(sum.Hull().Hi - sum.Hull().Lo, 1e-16L);
  EXPECT_EQ(OverBox("2x", I(0, 1), I(0, 1)).Count, 0);
  // 1/(x^2+y^2-4) over a box across the circle never comes near 0.
  EXPECT_FALSE(OverBox("1/(x^2+y^2-4)", I(1.9L, 2.1L), I(0, 0.1L)).MayBeZero());
}

} // namespace

namespace {

// The mean value form holds f's values: at random points of random small
// boxes it holds the whole enclosure of f at the point (the decider calls a
// box empty when the form leaves out 0), for every operation with a
// derivative, and it is tighter than the plain enclosure on a small box.
TEST(IntervalProgram, MeanValueFormHoldsTheValues) {
  const char* equations[] = {
      "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2",
      "sin(x*y)-cos(x)/(2+y)",
      "tan(x)+exp(y)-ln(x+6)",
      "arctan(x)*sqr(y)-sqrt(x+6)",
      "arcsin(x/6)+arccos(y/6)+abs(x-1)",
      "(x+6)^(y/3)-x^(-2)*3^y",
      "fa(3)*x-(y+6)^0.5",
      "(y+x)/(x*x+1)",
  };
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> where(-5, 5), size(1e-6, 0.3), along(0, 1);
  for (const char* equation : equations) {
    SCOPED_TRACE(equation);
    std::string message;
    const TIntervalProgram program(CompilePostfix(equation, message), {});
    int formed = 0;
    for (int trial = 0; trial < 300; ++trial) {
      const Extended x0 = where(random), y0 = where(random), w = size(random);
      const TInterval x = {x0, x0 + w}, y = {y0, y0 + w};
      TInterval form;
      if (!program.MeanValue(x, y, form)) continue;
      ++formed;
      for (int k = 0; k < 8; ++k) {
        const Extended px = x0 + w * along(random), py = y0 + w * along(random);
        const TInterval value = program.Evaluate(Interval::Point(px), Interval::Point(py)).Hull();
        EXPECT_TRUE(form.Lo <= value.Lo && value.Hi <= form.Hi)
            << double(px) << ", " << double(py) << ": [" << double(value.Lo) << ", " << double(value.Hi)
            << "] not within [" << double(form.Lo) << ", " << double(form.Hi) << "]";
      }
    }
    EXPECT_GT(formed, 50);
  }
  std::string message;
  const TIntervalProgram cubic(CompilePostfix("x^3-3*x*y+y^3", message), {});
  TInterval form;
  ASSERT_TRUE(cubic.MeanValue({1.0L, 1.001L}, {0.5L, 0.501L}, form));
  const TInterval plain = cubic.Evaluate({1.0L, 1.001L}, {0.5L, 0.501L}).Hull();
  EXPECT_LT(form.Hi - form.Lo, (plain.Hi - plain.Lo) / 2);
}

// A box runs once: the mean value form builds on the tape of that run. One
// tape reused from box to box, across programs of other lengths, gives what a
// fresh tape gives, and a tape from another program or none gives no form.
TEST(IntervalProgram, MeanValueBuildsOnTheRunOnItsTape) {
  std::string message;
  const TIntervalProgram longer(CompilePostfix("((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", message), {});
  const TIntervalProgram shorter(CompilePostfix("x*y-1", message), {});
  const TInterval boxes[][2] = {{I(1, 1.01L), I(0.5L, 0.51L)}, {I(-2, -1.9L), I(3, 3.2L)}, {I(0, 1e-3L), I(0, 1e-3L)}};
  TIntervalTape reused;
  for (const TIntervalProgram* program : {&longer, &shorter, &longer}) {
    for (const auto& box : boxes) {
      TIntervalTape fresh;
      const TEnclosure expected = program->Evaluate(box[0], box[1], fresh),
                       got = program->Evaluate(box[0], box[1], reused);
      EXPECT_EQ(got.Hull(), expected.Hull());
      TInterval formFresh, formReused;
      ASSERT_TRUE(program->MeanValue(fresh, formFresh));
      ASSERT_TRUE(program->MeanValue(reused, formReused));
      EXPECT_EQ(formReused, formFresh);
    }
  }
  TIntervalTape none;
  TInterval form;
  EXPECT_FALSE(longer.MeanValue(none, form));
  shorter.Evaluate(boxes[0][0], boxes[0][1], none);
  EXPECT_FALSE(longer.MeanValue(none, form));
}

} // namespace

namespace {

// Far beyond 2^64, where x / pi has no fraction left in extended precision,
// sin, cos and tan at a point stay narrow and hold the value, up to the end
// of the extended range.
TEST(Enclosure, PeriodicFunctionsAtHugePoints) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> exponent(20, 16383), fraction(1, 2);
  TReal value;
  for (int trial = 0; trial < 300; ++trial) {
    const Extended x = (trial % 2 ? -1 : 1) * std::ldexp(Extended(fraction(random)), int(exponent(random)));
    for (const unsigned char tag : {Token::Sin, Token::Cos, Token::Tan}) {
      SCOPED_TRACE(std::to_string(int(tag)) + " at 2^" + std::to_string(std::ilogb(x)));
      const TEnclosure e = ApplyOperation(tag, Enclose(Interval::Point(x)), {});
      ASSERT_TRUE(Reference(tag, x, 0, value));
      EXPECT_TRUE(Holds(e, value));
      EXPECT_TRUE(e.Defined);
      EXPECT_LE(e.Hull().Hi - e.Hull().Lo, std::max(1.0L, std::fabs(e.Hull().Hi)) * 0x1p-50L);
    }
  }
}

// Next to the zeros of sin and cos at k pi/2, up to 2^20, where the rest
// after the quarter turns is tiny: the enclosure holds the value and keeps
// its sign.
TEST(Enclosure, PeriodicFunctionsNextToTheirZeros) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<long> quarter(-667000, 667000);
  TReal value, point;
  for (int trial = 0; trial < 400; ++trial) {
    const long k = quarter(random);
    mpfr_const_pi(point.Value, MPFR_RNDN);
    mpfr_mul_si(point.Value, point.Value, k, MPFR_RNDN);
    mpfr_div_2ui(point.Value, point.Value, 1, MPFR_RNDN);
    Extended x = mpfr_get_ld(point.Value, MPFR_RNDN);
    for (int step = 0; step < 3; ++step, x = std::nextafter(x, Interval::Infinity)) {
      for (const unsigned char tag : {Token::Sin, Token::Cos}) {
        SCOPED_TRACE(std::to_string(k) + " quarters, step " + std::to_string(step) + ", code " + std::to_string(tag));
        const TEnclosure e = ApplyOperation(tag, Enclose(Interval::Point(x)), {});
        ASSERT_TRUE(Reference(tag, x, 0, value));
        EXPECT_TRUE(Holds(e, value));
        EXPECT_LE(e.Hull().Hi - e.Hull().Lo, std::fabs(mpfr_get_ld(value.Value, MPFR_RNDN)) * 0x1p-50L);
      }
    }
  }
}

// Over 5 units around 10^15 to 10^18 the extremes and poles lie where they
// are: the enclosure holds sin, cos and tan at every extended number of the
// interval and is no wider than their range there, with the step's slack.
TEST(Enclosure, PeriodicFunctionsOverHugeIntervals) {
  TReal value;
  for (const Extended start : {1e15L, 123456789012345678.0L, 1e18L, -7.5e17L, 0x1p62L}) {
    const Extended end = start + 5;
    for (const unsigned char tag : {Token::Sin, Token::Cos, Token::Tan}) {
      SCOPED_TRACE(std::to_string(int(tag)) + " from " + std::to_string(double(start)));
      const TEnclosure e = ApplyOperation(tag, Enclose({start, end}), {});
      Extended lowest = Interval::Infinity, highest = -Interval::Infinity, step = end - start;
      for (Extended x = start; x <= end; x = std::nextafter(x, Interval::Infinity)) {
        if (!Reference(tag, x, 0, value)) continue;
        EXPECT_TRUE(Holds(e, value)) << double(x);
        lowest = std::min(lowest, mpfr_get_ld(value.Value, MPFR_RNDN));
        highest = std::max(highest, mpfr_get_ld(value.Value, MPFR_RNDN));
        step = std::min(step, std::nextafter(x, Interval::Infinity) - x);
      }
      if (tag == Token::Tan) continue; // across a pole: two branches to the infinities
      EXPECT_GE(e.Hull().Lo, lowest - step * step);
      EXPECT_LE(e.Hull().Hi, highest + step * step);
    }
  }
}

// Sums, differences and products at points keep no margin exactly where the
// result is exact (a pixel edge or an exact 0 relies on it), and otherwise
// hold the value within a unit or two: operands of a few bits, of 64 bits,
// powers of 2, far apart and near the ends of the range.
TEST(Enclosure, ExactAtPointsWhereTheResultIsExact) {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> bits(1, 64), exponent(-16400, 16380), small(-70, 70), kind(0, 2);
  const auto draw = [&] {
    const int b = bits(random);
    const auto mantissa = static_cast<Extended>(random() >> (64 - b)) + 1;
    const int e = kind(random) == 0 ? exponent(random) : small(random);
    return (random() % 2 ? -1 : 1) * std::ldexp(mantissa, e - b);
  };
  // Enough bits for the exact sum of any two extended numbers.
  TReal value, rounded;
  mpfr_set_prec(value.Value, 33000);
  int exactCases = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const Extended a = draw(), b = draw();
    for (const unsigned char tag : std::initializer_list<unsigned char>{'+', '-', '*'}) {
      const TEnclosure e = ApplyOperation(tag, Enclose(Interval::Point(a)), Enclose(Interval::Point(b)));
      ASSERT_TRUE(Reference(tag, a, b, value));
      ASSERT_TRUE(Holds(e, value)) << tag << " " << double(a) << " " << double(b);
      const Extended nearest = mpfr_get_ld(value.Value, MPFR_RNDN);
      mpfr_set_ld(rounded.Value, nearest, MPFR_RNDN);
      // Products within 2^384 of the range's ends may keep a margin.
      const bool farFromTheEnds = tag != '*' || (std::fabs(a) < 0x1p16000L && std::fabs(b) < 0x1p16000L &&
                                                 std::fabs(nearest) < 0x1p16000L && std::fabs(nearest) > 0x1p-16000L);
      const bool exact = mpfr_equal_p(rounded.Value, value.Value) && farFromTheEnds;
      exactCases += exact;
      if (farFromTheEnds && std::fabs(nearest) < 0x1p16000L && std::fabs(nearest) > 0x1p-16000L) {
        EXPECT_LE(e.Hull().Hi - e.Hull().Lo, std::fabs(nearest) * 0x1p-60L)
            << tag << " " << double(a) << " " << double(b);
      }
      if (exact) {
        EXPECT_EQ(e.Hull().Lo, nearest) << tag << " " << double(a) << " " << double(b);
        EXPECT_EQ(e.Hull().Hi, nearest) << tag << " " << double(a) << " " << double(b);
      }
    }
  }
  EXPECT_GT(exactCases, 10000);
}

} // namespace
