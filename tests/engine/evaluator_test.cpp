#include "engine/evaluator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "engine/compiler.h"
#include "engine/extended.h"
#include "engine/messages.h"
#include "outcome.h"
#include "program_notation.h"

namespace {

// What a case expects: an exact value, a value within a relative tolerance,
// a message, or a fault.
struct TExpected {
  enum { Exact, Near, Message, Fault } Kind;
  double Value = 0.0;
  std::string Text;
  TFaultKind FaultKind = TFaultKind::Overflow;
};

TExpected Exactly(double value) { return {TExpected::Exact, value, "", {}}; }
TExpected About(double value) { return {TExpected::Near, value, "", {}}; }
TExpected Says(const char* message) { return {TExpected::Message, 0.0, message, {}}; }
TExpected Raises(TFaultKind kind) { return {TExpected::Fault, 0.0, "", kind}; }

struct TEvaluationCase {
  std::string Equation;
  double X = 0.0;
  double Y = 0.0;
  TExpected Expected;
};

void PrintTo(const TEvaluationCase& c, std::ostream* out) {
  *out << "'" << c.Equation << "' at x=" << c.X << " y=" << c.Y;
}

void ExpectOutcome(const TOutcome& outcome, const TExpected& expected) {
  switch (expected.Kind) {
  case TExpected::Exact:
    EXPECT_EQ(outcome.Message, "");
    EXPECT_FALSE(outcome.Fault);
    EXPECT_EQ(outcome.ValueBits, std::bit_cast<std::uint64_t>(expected.Value))
        << outcome.Value() << " expected " << expected.Value;
    break;
  case TExpected::Near:
    EXPECT_EQ(outcome.Message, "");
    EXPECT_FALSE(outcome.Fault);
    EXPECT_NEAR(outcome.Value(), expected.Value, std::fabs(expected.Value) * 1e-15);
    break;
  case TExpected::Message:
    EXPECT_EQ(outcome.Message, expected.Text);
    EXPECT_FALSE(outcome.Fault);
    break;
  case TExpected::Fault:
    ASSERT_TRUE(outcome.Fault) << outcome;
    EXPECT_EQ(*outcome.Fault, expected.FaultKind);
    EXPECT_EQ(outcome.Message, ""); // cleared on entry, never set
    break;
  }
}

class EvaluateTable : public testing::TestWithParam<TEvaluationCase> {};

// Both the plain interpreter and the prepared form; they must agree exactly.
TEST_P(EvaluateTable, GivesValueMessageOrFault) {
  const TEvaluationCase& c = GetParam();
  std::string errorText;
  const TPostfixProgram program = CompilePostfix(c.Equation, errorText);
  ASSERT_EQ(errorText, "");
  TVariables vars;
  vars.VarX = c.X;
  vars.VarY = c.Y;
  const TOutcome plain = PlainOutcome(program, vars, "Dělení nulou");
  ExpectOutcome(plain, c.Expected);
  EXPECT_EQ(PreparedOutcome(program, vars, "Dělení nulou"), plain);
}

constexpr double HalfPi = std::numbers::pi / 2;
constexpr double AboveOne = 1.0000000000000002; // the smallest double above 1

INSTANTIATE_TEST_SUITE_P(
    Power, EvaluateTable,
    testing::Values(
        TEvaluationCase{"x^2", -3, 0, Exactly(9)}, TEvaluationCase{"(-2)^3", 0, 0, Exactly(-8)},
        TEvaluationCase{"2^(-2)", 0, 0, Exactly(0.25)}, TEvaluationCase{"x^y", 2, -2, Exactly(0.25)},
        TEvaluationCase{"(-8)^(1/3)", 0, 0, Says(Messages::BadPowerBase)},
        TEvaluationCase{"0^(-1)", 0, 0, Says(Messages::BadPowerBase)},
        TEvaluationCase{"x^(-1)", 1e-16, 0, Says(Messages::BadPowerBase)},
        TEvaluationCase{"0^0.5", 0, 0, Says(Messages::BadPowerBase)},
        TEvaluationCase{"x^0.5", 0, 0, Says(Messages::BadPowerBase)},
        TEvaluationCase{"x^y", 1e-16, 0.5, Says(Messages::BadPowerBase)},
        TEvaluationCase{"x^y", 1e-15, 0.5, About(3.1622776601683794e-8)}, TEvaluationCase{"0^0", 0, 0, Exactly(1)},
        TEvaluationCase{"0^3", 0, 0, Exactly(0)}, TEvaluationCase{"x^0", -7, 0, Exactly(1)},
        TEvaluationCase{"x^2", 1e-16, 0, About(1e-32)}, TEvaluationCase{"x^0.5", 4, 0, Exactly(2)},
        TEvaluationCase{"2^3^2", 0, 0, Exactly(64)}, TEvaluationCase{"x^y", 2, 0.5, Exactly(std::numbers::sqrt2)},
        TEvaluationCase{"x^y", -2, 3, Exactly(-8)}, TEvaluationCase{"x^y", 4, -0.5, Exactly(0.5)},
        // Overflow, underflow and the 32-bit rounding of the exponent.
        TEvaluationCase{"2^1024", 0, 0, Raises(TFaultKind::Overflow)},
        TEvaluationCase{"x^y", 2, 1024, Raises(TFaultKind::Overflow)},
        TEvaluationCase{"x^y", 10, 400.5, Raises(TFaultKind::Overflow)},
        TEvaluationCase{"0.5^(-1100)", 0, 0, Raises(TFaultKind::DivisionByZero)},
        TEvaluationCase{"x^y", 1e-15, -21, Raises(TFaultKind::Overflow)},
        TEvaluationCase{"x^(-2)", 1e-16, 0, Says(Messages::BadPowerBase)},
        TEvaluationCase{"2^3000000000", 0, 0, Raises(TFaultKind::InvalidOperation)},
        TEvaluationCase{"x^y", 2, 3e9, Raises(TFaultKind::InvalidOperation)},
        TEvaluationCase{"x^y", 0, -3e9, Says(Messages::BadPowerBase)}, TEvaluationCase{"x^y", 0.5, 2000, Exactly(0)},
        TEvaluationCase{"x^y", 0.5, 1074, Exactly(4.9406564584124654e-324)},
        TEvaluationCase{"x^y", -1, 2147483647, Exactly(-1)}, TEvaluationCase{"x^y", 0.5, 2147483647, Exactly(0)},
        TEvaluationCase{"x^y", -0.5, 2147483647, Exactly(-0.0)},
        // 0.75 times two denormal units rounds back to two.
        TEvaluationCase{"x^y", -0.75, 2147483647, Exactly(-2 * 4.9406564584124654e-324)},
        TEvaluationCase{"x^y", 0.5, -2147483648.0, Raises(TFaultKind::DivisionByZero)},
        TEvaluationCase{"x^y", 0.5, -2147483648.4, Raises(TFaultKind::Overflow)},
        TEvaluationCase{"x^y", 2, 2147483647.5, Raises(TFaultKind::InvalidOperation)}));

INSTANTIATE_TEST_SUITE_P(
    Operators, EvaluateTable,
    testing::Values(TEvaluationCase{"1/x", 0, 0, Says(Messages::DivisionByZero)},
                    TEvaluationCase{"1/x", 1e-16, 0, Says(Messages::DivisionByZero)},
                    TEvaluationCase{"1/x", -1e-16, 0, Says(Messages::DivisionByZero)},
                    TEvaluationCase{"1/x", 1e-15, 0, About(1e15)}, TEvaluationCase{"8/2/2", 0, 0, Exactly(2)},
                    TEvaluationCase{"x/y", 1e300, 1e-10, Raises(TFaultKind::Overflow)},
                    TEvaluationCase{"x*y", 1e200, 1e200, Raises(TFaultKind::Overflow)},
                    TEvaluationCase{"x+y", DBL_MAX, DBL_MAX, Raises(TFaultKind::Overflow)},
                    TEvaluationCase{"x-y", -DBL_MAX, DBL_MAX, Raises(TFaultKind::Overflow)},
                    TEvaluationCase{"x*y", 1e-200, 1e-200, Exactly(0)}, TEvaluationCase{"-x^2", 3, 0, Exactly(-9)},
                    TEvaluationCase{"-x+y", 3, 1, Exactly(-2)}, TEvaluationCase{"-x", 0, 0, Exactly(-0.0)},
                    TEvaluationCase{"x-y-z", 5, 3, Exactly(2)},
                    // Sums that a direct double rounding would get wrong: through
                    // the 64-bit significand the tie goes to even.
                    TEvaluationCase{"x+y", 1, 1.1102230246251568e-16, Exactly(1)},
                    TEvaluationCase{"x+t+r+s+z+k+n", 1.5, 0, Exactly(1.5)},
                    TEvaluationCase{"2x", 1, 0, Says(Messages::EvalBadExpression)},
                    TEvaluationCase{"x(y)", 1, 2, Says(Messages::EvalBadExpression)},
                    TEvaluationCase{"ln(x)+1/0", 0, 0, Says(Messages::BadLogArgument)},
                    TEvaluationCase{"1/0+ln(x)", 0, 0, Says(Messages::DivisionByZero)},
                    TEvaluationCase{"1/0+sqr(x)", 1e200, 0, Says(Messages::DivisionByZero)},
                    TEvaluationCase{"sqr(x)+1/0", 1e200, 0, Raises(TFaultKind::Overflow)}));

INSTANTIATE_TEST_SUITE_P(
    Functions, EvaluateTable,
    testing::Values(
        TEvaluationCase{"ln(x)", 0, 0, Says(Messages::BadLogArgument)},
        TEvaluationCase{"ln(x)", -1, 0, Says(Messages::BadLogArgument)},
        TEvaluationCase{"ln(x)", 1e-16, 0, Says(Messages::BadLogArgument)},
        TEvaluationCase{"ln(x)", 1e-15, 0, About(-34.538776394910684)}, TEvaluationCase{"ln(1)", 0, 0, Exactly(0)},
        TEvaluationCase{"tan(x)", HalfPi, 0, Says(Messages::UndefinedTangent)},
        TEvaluationCase{"tan(0)", 0, 0, Exactly(0)}, TEvaluationCase{"tan(x)", 1, 0, About(1.5574077246549023)},
        TEvaluationCase{"sqrt(x)", -1e-300, 0, Says(Messages::NegativeSqrtArgument)},
        TEvaluationCase{"sqrt(0)", 0, 0, Exactly(0)}, TEvaluationCase{"sqrt(2)", 0, 0, Exactly(std::numbers::sqrt2)},
        TEvaluationCase{"arcsin(1)", 0, 0, Exactly(HalfPi)}, TEvaluationCase{"arcsin(-1)", 0, 0, Exactly(-HalfPi)},
        TEvaluationCase{"arccos(1)", 0, 0, Exactly(0.0)},
        TEvaluationCase{"arccos(-1)", 0, 0, Exactly(std::numbers::pi)},
        TEvaluationCase{"arcsin(x)", 0.5, 0, About(std::numbers::pi / 6)},
        TEvaluationCase{"arccos(x)", 0.5, 0, About(std::numbers::pi / 3)},
        TEvaluationCase{"arcsin(x)", AboveOne, 0, Says(Messages::BadArcsinArgument)},
        TEvaluationCase{"arccos(x)", -AboveOne, 0, Says(Messages::BadArccosArgument)},
        TEvaluationCase{"arctan(x)", 1e300, 0, Exactly(HalfPi)}, TEvaluationCase{"fa(0)", 0, 0, Exactly(1)},
        TEvaluationCase{"fa(1)", 0, 0, Exactly(1)}, TEvaluationCase{"fa(5)", 0, 0, Exactly(120)},
        TEvaluationCase{"fa(12)", 0, 0, Exactly(479001600)}, TEvaluationCase{"fa(13)", 0, 0, Exactly(6227020800.0)},
        TEvaluationCase{"fa(20)", 0, 0, Exactly(2432902008176640000.0)},
        TEvaluationCase{"fa(170)", 0, 0, About(7.257415615307994e306)},
        TEvaluationCase{"fa(171)", 0, 0, Raises(TFaultKind::Overflow)},
        TEvaluationCase{"fa(2.5)", 0, 0, Says(Messages::BadFactorialArgument)},
        TEvaluationCase{"fa(-1)", 0, 0, Says(Messages::BadFactorialArgument)},
        TEvaluationCase{"fa(x)", -3e9, 0, Says(Messages::BadFactorialArgument)},
        TEvaluationCase{"fa(3000000000)", 0, 0, Raises(TFaultKind::InvalidOperation)},
        TEvaluationCase{"exp(709)", 0, 0, About(8.218407461554972e307)},
        TEvaluationCase{"exp(710)", 0, 0, Raises(TFaultKind::Overflow)}, TEvaluationCase{"exp(-800)", 0, 0, Exactly(0)},
        TEvaluationCase{"sqr(x)", 1e200, 0, Raises(TFaultKind::Overflow)}, TEvaluationCase{"sqr(x)", -3, 0, Exactly(9)},
        TEvaluationCase{"abs(x)", -2.5, 0, Exactly(2.5)}, TEvaluationCase{"sin(x)^2+cos(x)^2", 0, 0, Exactly(1)},
        TEvaluationCase{"y-sin(x)", HalfPi, 1, Exactly(0)}));

// Slots the compiler never delivers: each gives "Chybný výraz" and the
// evaluation reads nothing outside the program or its stack.
TEST(EvaluatePostfix, RefusesIllFormedPrograms) {
  const char* const programs[] = {
      "", "+", "X +", "SIN", "X Y Z + + + +", "X ( +", "X ?", "X P", "X Y * #", "2 neg neg X SQR SQR ^ ^",
  };
  for (const char* notation : programs) {
    const TPostfixProgram program = ProgramOf(notation);
    EXPECT_EQ(PlainOutcome(program, {}).Message, Messages::EvalBadExpression) << notation;
    EXPECT_EQ(PreparedOutcome(program, {}), PlainOutcome(program, {})) << notation;
  }
  TPostfixProgram noEnd;
  noEnd.fill({'X', 0.0});
  EXPECT_EQ(PlainOutcome(noEnd, {}).Message, Messages::EvalBadExpression);
  EXPECT_EQ(PreparedOutcome(noEnd, {}), PlainOutcome(noEnd, {}));
  TPostfixProgram untagged{}; // every Tag 0
  EXPECT_EQ(PlainOutcome(untagged, {}).Message, Messages::EvalBadExpression);
  TPostfixProgram infinite = ProgramOf("X 1 +");
  infinite[1].Value = std::numeric_limits<double>::infinity();
  EXPECT_EQ(PlainOutcome(infinite, {}).Message, Messages::EvalBadExpression);
  EXPECT_EQ(PreparedOutcome(infinite, {}), PlainOutcome(infinite, {}));
}

TEST(EvaluatePostfix, RunsUpToTheFirstFailureOfAnIllFormedProgram) {
  // A domain error or a fault before the bad slot wins; one after it never runs.
  const TPostfixProgram divideFirst = ProgramOf("1 0 / ?");
  EXPECT_EQ(PlainOutcome(divideFirst, {}).Message, Messages::DivisionByZero);
  const TPostfixProgram faultFirst = ProgramOf("1e300 SQR +");
  EXPECT_EQ(PlainOutcome(faultFirst, {}).Fault, TFaultKind::Overflow);
  const TPostfixProgram badFirst = ProgramOf("1 + 1 0 /");
  EXPECT_EQ(PlainOutcome(badFirst, {}).Message, Messages::EvalBadExpression);
  for (const TPostfixProgram* program : {&divideFirst, &faultFirst, &badFirst})
    EXPECT_EQ(PreparedOutcome(*program, {}), PlainOutcome(*program, {}));
}

TEST(EvaluatePostfix, SurplusOperandsStillReturnTheTopValue) {
  const TOutcome outcome = PlainOutcome(ProgramOf("2 X 3 +"), {.VarX = 4});
  EXPECT_EQ(outcome.Message, Messages::EvalBadExpression);
  EXPECT_EQ(outcome.Value(), 7.0);
}

TEST(EvaluatePostfix, EntryCheckKeepsCompileMessagesAndClearsAnyOther) {
  const TPostfixProgram divide = ProgramOf("1 X /");
  struct TCase {
    std::string OnEntry;
    std::string Afterwards;
  } const cases[] = {
      {Messages::BadExpression, Messages::BadExpression},
      {Messages::BadNumber, Messages::BadNumber},
      {Messages::EvalBadExpression, Messages::DivisionByZero},
      {Messages::DivisionByZero, Messages::DivisionByZero},
      {"chybny vyraz", Messages::DivisionByZero},
      {"", Messages::DivisionByZero},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(PlainOutcome(divide, {}, c.OnEntry).Message, c.Afterwards) << c.OnEntry;
    EXPECT_EQ(PreparedOutcome(divide, {}, c.OnEntry).Message, c.Afterwards) << c.OnEntry;
  }
  // A kept compile message means nothing is computed, not even a fault.
  const TPostfixProgram overflow = ProgramOf("1e300 SQR");
  EXPECT_EQ(PlainOutcome(overflow, {}, Messages::BadNumber), (TOutcome{0, Messages::BadNumber, {}}));
  EXPECT_EQ(PreparedOutcome(overflow, {}, Messages::BadNumber), (TOutcome{0, Messages::BadNumber, {}}));
  // A fault leaves the text as the entry check left it: empty.
  EXPECT_EQ(PlainOutcome(overflow, {}, Messages::DivisionByZero).Message, "");
}

TEST(EvaluatePostfix, ReadsEachVariableFromItsField) {
  const TVariables vars{
      .VarX = 1, .VarY = 2, .ParamT = 4, .ParamR = 8, .ParamS = 16, .ParamZ = 32, .ParamK = 64, .ParamN = 128};
  const char* const tags = "XYTRSZKN";
  for (int i = 0; i < 8; ++i) {
    const TPostfixProgram program = ProgramOf(std::string(1, tags[i]));
    EXPECT_EQ(PlainOutcome(program, vars).Value(), std::ldexp(1.0, i)) << tags[i];
    EXPECT_EQ(PreparedOutcome(program, vars).Value(), std::ldexp(1.0, i)) << tags[i];
  }
}

// The |n| products taken one by one, each rounded to double.
double ReferenceIntPower(double x, std::int64_t n) {
  double r = 1.0;
  for (std::int64_t i = 0; i < (n < 0 ? -n : n); ++i) r = StoreDouble(static_cast<long double>(r) * x);
  if (n < 0) {
    if (r == 0.0) RaiseDivisionByZero();
    r = StoreDouble(1.0L / r);
  }
  return r;
}

// Up to 1024 products the power is always the product taken one by one.
TEST(IntPower, MatchesTheProductTakenOneByOne) {
  const double bases[] = {0.0,  -0.0, 1.0,   -1.0, 2.0,    -2.0,   0.5,     -0.5,      0.9,       -0.9,
                          1e-3, 3.7,  -1.01, 0.99, 1e-160, 5e-324, -5e-324, 1.0000001, 0.7500001, 1e-310};
  for (const double x : bases) {
    for (std::int32_t n = -1024; n <= 1024; n += (n > -40 && n < 40) ? 1 : 37) {
      const TOutcome expected = CaptureOutcome([&](std::string&) { return ReferenceIntPower(x, n); });
      const TOutcome actual = CaptureOutcome([&](std::string&) { return IntPower(x, n); });
      ASSERT_EQ(actual, expected) << x << " ^ " << n;
    }
  }
}

TEST(IntPower, TakesTheFullCountOfAnyExponent) {
  constexpr std::int32_t Lowest = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(IntPower(-1.0, Lowest), 1.0);
  EXPECT_EQ(IntPower(-1.0, Lowest + 1), -1.0);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(IntPower(-0.5, 2147483647)), std::bit_cast<std::uint64_t>(-0.0));
  const double stuck = ReferenceIntPower(0.9, 20000); // a denormal that 0.9 no longer changes
  EXPECT_GT(stuck, 0.0);
  EXPECT_EQ(IntPower(0.9, 2000000000), stuck);
  EXPECT_THROW(IntPower(0.5, Lowest), TArithFault);
  EXPECT_THROW(IntPower(1.5, 2000000000), TArithFault);
}

// A base close to ±1 drifts for billions of products: after the first 1024
// the rest are formed by squaring while the result stays well inside the
// double range, or raise the overflow they would reach.
TEST(IntPower, BasesNearOneEndInBoundedTime) {
  const double nearOne = 1.0 + std::ldexp(1.0, -40);
  EXPECT_EQ(IntPower(nearOne, 1025), ReferenceIntPower(nearOne, 1025));
  EXPECT_EQ(IntPower(-nearOne, -1025), ReferenceIntPower(-nearOne, -1025));
  const double far = IntPower(-nearOne, 2000000001);
  EXPECT_LT(far, 0.0);
  EXPECT_NEAR(far / -std::exp(2000000001 * std::log1p(std::ldexp(1.0, -40))), 1.0, 1e-6);
  try {
    IntPower(1.0001, 2000000000);
    FAIL() << "no fault";
  } catch (const TArithFault& fault) { EXPECT_EQ(fault.Kind(), TFaultKind::Overflow); }
}

// Below 1 in size the products come down into the denormals and stop where x
// no longer moves them (or at 0): a huge exponent gives what a count just
// long enough to get there gives.
TEST(IntPower, HugeExponentsEndWhereTheProductsStall) {
  const struct {
    double Base;
    std::int32_t Enough;
  } cases[] = {{0.9, 20000}, {-0.75, 5001}, {0.999, 1000001}, {-0.9999, 9000001}, {0.3, 1001}, {0.5, 1200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Base);
    const double stalled = ReferenceIntPower(c.Base, c.Enough);
    EXPECT_EQ(ReferenceIntPower(c.Base, c.Enough + 2), stalled) << "the reference count is long enough";
    EXPECT_EQ(std::bit_cast<std::uint64_t>(IntPower(c.Base, c.Enough)), std::bit_cast<std::uint64_t>(stalled));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(IntPower(c.Base, 2000000001)), std::bit_cast<std::uint64_t>(stalled));
  }
}

// The drift bound of the products one by one against the squared value:
// count * 2^-53 of the value, while it stays normal.
bool WithinDrift(double actual, double chain, std::int64_t count) {
  const long double bound = std::ldexp(static_cast<long double>(count), -53) * std::fabs(chain) * 1.01L;
  return std::signbit(actual) == std::signbit(chain) && std::fabs(static_cast<long double>(actual) - chain) <= bound;
}

// Past 1024 products the rest is squared: away from the ends of the double
// range that gives the products' fault, or their value up to the drift.
TEST(IntPower, LongPowersKeepTheProductsOutcome) {
  const struct {
    double Base;
    std::int32_t Count;
  } cases[] = {{1.0 + 1e-5, 150000},
               {1.0 - 1e-5, 150000},
               {-(1.0 + 1e-5), 150001},
               {1.0 + 1e-5, -150000},
               {-(1.0 - 3e-6), -999999},
               {1.001, 1025},
               {0.999, 2049},
               {1.01, 100000},
               {-1.01, -100001},
               {1.0 + 0x1p-40, 1000000},
               {0.75, 1100},
               {-0.6, -1300}};
  for (const auto& c : cases) {
    const TOutcome chain = CaptureOutcome([&](std::string&) { return ReferenceIntPower(c.Base, c.Count); });
    const TOutcome actual = CaptureOutcome([&](std::string&) { return IntPower(c.Base, c.Count); });
    ASSERT_EQ(actual.Fault, chain.Fault) << c.Base << " ^ " << c.Count;
    if (!chain.Fault) {
      EXPECT_TRUE(WithinDrift(actual.Value(), chain.Value(), std::abs(std::int64_t{c.Count})))
          << c.Base << " ^ " << c.Count << ": " << actual.Value() << " against " << chain.Value();
    }
  }
}

// Inside the bands the squared value decides alone. Just around the overflow
// bound: the last count whose power is below it gives a value next to the
// largest double, the next count overflows (the products, 1.5e9 of them,
// could go either way there).
TEST(IntPower, TheSquaredValueDecidesAtTheOverflowBound) {
  const double base = 1.0 + 0x1p-21;
  const long double logBase = std::log1p(0x1p-21L);
  auto n = static_cast<std::int32_t>(std::log(DoubleOverflowBound) / logBase);
  while (std::exp(logBase * (n + 1)) < DoubleOverflowBound) ++n;
  while (std::exp(logBase * n) >= DoubleOverflowBound) --n;
  const double below = IntPower(base, n);
  EXPECT_GT(below, DBL_MAX * (1 - 0x1p-20));
  EXPECT_EQ(IntPower(base, -n), StoreDouble(1.0L / below));
  for (const std::int32_t beyond : {n + 1, -(n + 1)}) {
    const TOutcome outcome = CaptureOutcome([&](std::string&) { return IntPower(base, beyond); });
    EXPECT_EQ(outcome.Fault, TFaultKind::Overflow) << beyond;
  }
}

// Among the denormals the squared value rounded is the result, but never
// below the denormal where the products stall; the issue's example is a
// value just below the normal doubles, and its reciprocal a value too.
TEST(IntPower, TheSquaredValueDecidesAmongTheDenormals) {
  const double base = 0.99999967;
  const long double exact = std::exp(std::log(static_cast<long double>(base)) * 2147483647.0L);
  const double tiny = IntPower(base, 2147483647);
  EXPECT_LT(tiny, DBL_MIN);
  // Squaring 31 times leaves S within 2^31 * 2^-63 of itself of the power.
  EXPECT_NEAR(tiny / static_cast<double>(exact), 1.0, 0x1p-31);
  EXPECT_NEAR(IntPower(base, -2147483647) * static_cast<double>(exact), 1.0, 0x1p-31);
  EXPECT_NEAR(IntPower(-base, 2147483647) / static_cast<double>(exact), -1.0, 0x1p-31);

  // 1 - 2^-10 stalls near 512 units; these counts bring the power to 2^-1070
  // and to 2^-1056, below and above that stall.
  const double nearOne = 1.0 - 0x1p-10;
  const double stall = ReferenceIntPower(nearOne, 800000);
  EXPECT_EQ(ReferenceIntPower(nearOne, 800002), stall) << "the products have stalled";
  const std::int32_t belowStall = 759500, aboveStall = 749500;
  EXPECT_EQ(ReferenceIntPower(nearOne, belowStall), stall) << "the products stall before this count";
  EXPECT_EQ(IntPower(nearOne, belowStall), stall);
  EXPECT_EQ(IntPower(-nearOne, belowStall + 1), -stall);
  const double above = IntPower(nearOne, aboveStall);
  EXPECT_GT(above, stall);
  EXPECT_NEAR(above, ReferenceIntPower(nearOne, aboveStall), stall) << "within the products' denormal errors";
}

// The tests on extended results happen before their rounding: the bound is
// the midpoint above the largest double, whose tie goes to the even 2^1024.
TEST(StoreDouble, RaisesExactlyWhereTheRoundingLeavesTheDoubleRange) {
  EXPECT_EQ(StoreDouble(std::nextafter(DoubleOverflowBound, 0.0L)), DBL_MAX);
  EXPECT_EQ(StoreDouble(-std::nextafter(DoubleOverflowBound, 0.0L)), -DBL_MAX);
  const long double faulty[] = {DoubleOverflowBound, -DoubleOverflowBound, std::numeric_limits<long double>::infinity(),
                                std::numeric_limits<long double>::quiet_NaN()};
  const TFaultKind kinds[] = {TFaultKind::Overflow, TFaultKind::Overflow, TFaultKind::Overflow,
                              TFaultKind::InvalidOperation};
  for (int i = 0; i < 4; ++i) {
    const TOutcome outcome = CaptureOutcome([&](std::string&) { return StoreDouble(faulty[i]); });
    EXPECT_EQ(outcome.Fault, kinds[i]) << i;
  }
  EXPECT_EQ(StoreDouble(1e-330L), 0.0);
  EXPECT_EQ(StoreDouble(5e-324L), 5e-324);
}

} // namespace
