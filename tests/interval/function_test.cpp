// The functions after the described ones: their point kernels held against
// MPFR, their interval forms' continuity where they jump, and every kernel's
// exact value where its result is exact.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/arith_fault.h"
#include "engine/operations.h"
#include "interval/interval_program.h"
#include "mpfr_reference.h"

namespace {

using namespace Reference256;

// Each edge with its neighbours: 0, the units, the domain bounds, the
// threshold of the domain tests, huge and tiny numbers and the overflow edges.
std::vector<double> Arguments() {
  std::vector<double> values;
  for (const double v : {0.0,    1.0,    0.5,  2.0,   3.0,     8.0,  10.0,  1000.0, 0.1,     1e-15, 1e-10,
                         1e-300, 5e-324, 1e10, 1e300, DBL_MAX, 7.25, 709.0, 710.5,  11357.0, 1e22,  4.5e15}) {
    for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, DBL_MAX)}) {
      values.push_back(w);
      values.push_back(-w);
    }
  }
  return values;
}

// Whether |value - exact| is within half a unit of the double's last place
// plus two units of the extended one, at the exact value's size.
bool Within(double value, const TReal& exact) {
  if (mpfr_zero_p(exact.Value)) return value == 0;
  const long e = mpfr_get_exp(exact.Value); // exact = m 2^e, 1/2 <= |m| < 1
  TReal error, bound, extended;
  mpfr_set_d(error.Value, value, MPFR_RNDN);
  mpfr_sub(error.Value, error.Value, exact.Value, MPFR_RNDN);
  mpfr_set_ui_2exp(bound.Value, 1, std::max(e - 54, -1075L), MPFR_RNDN);
  mpfr_set_ui_2exp(extended.Value, 1, e - 63, MPFR_RNDN);
  mpfr_add(bound.Value, bound.Value, extended.Value, MPFR_RNDN);
  return mpfr_cmpabs(error.Value, bound.Value) <= 0;
}

// The rows that round nothing but their one result are exactly the nearest
// double to it.
bool IsExact(TOp op) {
  for (const TOp exact : {TOp::Abs, TOp::Sign, TOp::Floor, TOp::Ceil, TOp::Mod, TOp::Min, TOp::Max})
    if (op == exact) return true;
  return false;
}

TEST(PointKernels, AgreeWithMpfrOnTheirEdges) {
  const std::vector<double> arguments = Arguments();
  std::vector<const TOperation*> rows = {&OperationTable::Of(TOp::Abs)};
  // The value-level logic has no point kernel (logic_test.cpp).
  for (std::size_t i = OperationTable::DescribedCount; i < OperationTable::Count; ++i)
    if (!OperationTable::Has(OperationTable::Entries[i].Op, OpFlag::Logic)) rows.push_back(&OperationTable::Entries[i]);
  TReal exact;
  for (const TOperation* row : rows) {
    SCOPED_TRACE(std::string(row->Name) + "/" + std::to_string(row->Arity));
    int computed = 0, outside = 0, faults = 0;
    for (const double a : arguments) {
      for (const double b : row->Arity == 2 ? arguments : std::vector<double>{0.0}) {
        const bool defined = Reference(row->Tag, a, b, exact);
        double value = 0.0;
        bool passed = false;
        try {
          passed = Operations::Apply(row->Op, a, b, 0, value);
        } catch (const TArithFault& fault) {
          // Only a result beyond the double range raises.
          EXPECT_EQ(fault.Kind(), TFaultKind::Overflow) << a << " " << b;
          EXPECT_TRUE(defined && mpfr_cmpabs_ui(exact.Value, 0) > 0 && mpfr_get_d(exact.Value, MPFR_RNDN) != 0 &&
                      std::isinf(mpfr_get_d(exact.Value, MPFR_RNDN)))
              << a << " " << b;
          ++faults;
          continue;
        }
        ASSERT_EQ(passed, defined) << a << " " << b;
        if (!passed) {
          ++outside;
          continue;
        }
        ++computed;
        if (IsExact(row->Op))
          EXPECT_EQ(value, mpfr_get_d(exact.Value, MPFR_RNDN)) << a << " " << b;
        else
          EXPECT_TRUE(Within(value, exact))
              << a << " " << b << ": " << value << " against " << mpfr_get_d(exact.Value, MPFR_RNDN);
      }
    }
    EXPECT_GT(computed, 20);
    EXPECT_EQ(outside > 0, row->Domain != TMessageCode::None);
    const bool overflows = row->Op == TOp::Sinh || row->Op == TOp::Cosh;
    EXPECT_EQ(faults > 0, overflows);
  }
}

TInterval I(Extended lo, Extended hi) { return {lo, hi}; }

TEnclosure Over(TOp op, TInterval a, TInterval b = {}) {
  return ApplyOperation(OperationTable::Of(op).Tag, Enclose(a), Enclose(b));
}

// A box is continuous unless it holds a jump; at a jump's point itself the
// function keeps the value of the side it is continuous from.
TEST(Continuity, FalseExactlyOnBoxesThatHoldAJump) {
  const struct {
    TOp Op;
    TInterval A, B;
    bool Continuous;
  } cases[] = {
      {TOp::Floor, I(0.5L, 0.9L), {}, true},
      {TOp::Floor, I(0.5L, 1), {}, false},
      {TOp::Floor, I(1, 1.5L), {}, true},
      {TOp::Floor, I(-0.5L, 0), {}, false},
      {TOp::Floor, I(2, 2), {}, true},
      {TOp::Ceil, I(0.5L, 1), {}, true},
      {TOp::Ceil, I(1, 1.5L), {}, false},
      {TOp::Sign, I(0, 0), {}, true},
      {TOp::Sign, I(0, 1), {}, false},
      {TOp::Sign, I(-1, 0), {}, false},
      {TOp::Sign, I(1, 2), {}, true},
      {TOp::Mod, I(0, 0.5L), I(1, 1), true},
      {TOp::Mod, I(0.5L, 1), I(1, 1), false},
      {TOp::Mod, I(1, 1.5L), I(1, 1), true},
      {TOp::Mod, I(-0.5L, -0.25L), I(1, 1), true},
      {TOp::Mod, I(-0.5L, 0), I(1, 1), false},
      {TOp::Mod, I(0.2L, 0.5L), I(1, 2), true},
      {TOp::Mod, I(0, 0.5L), I(-1, -1), false},
      {TOp::Mod, I(-0.5L, 0), I(-1, -1), true},
      {TOp::Mod, I(3, 3.5L), I(-0.5L, 0.5L), false},
      {TOp::ArcTan2, I(-1, 1), I(-2, -1), false},
      {TOp::ArcTan2, I(0, 1), I(-2, -1), true},
      {TOp::ArcTan2, I(-1, -0.5L), I(-2, -1), true},
      {TOp::ArcTan2, I(-1, 0), I(-2, -1), false},
      {TOp::ArcTan2, I(-1, 1), I(1, 2), true},
      {TOp::ArcTan2, I(-1, 1), I(-1, 1), false},
      {TOp::Min, I(-1, 1), I(0, 2), true},
      {TOp::Max, I(-1, 1), I(0, 2), true},
      {TOp::Cbrt, I(-8, 8), {}, true},
      {TOp::Tanh, I(-1e300L, 1e300L), {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(OperationTable::Of(c.Op).Name) + " [" + std::to_string(double(c.A.Lo)) + ", " +
                 std::to_string(double(c.A.Hi)) + "]");
    const TEnclosure e = Over(c.Op, c.A, c.B);
    EXPECT_EQ(e.Continuous, c.Continuous);
  }
  // Across a jump the two sides stay apart: floor(x) - 1/2 and sgn(x) - 1/2
  // are never 0, nor is mod(x, 1) - 1/2 next to a whole number.
  const TEnclosure half = Enclose(I(0.5L, 0.5L));
  EXPECT_FALSE(ApplyOperation(TOp::Subtract, Over(TOp::Floor, I(0.5L, 1.5L)), half).MayBeZero());
  EXPECT_FALSE(ApplyOperation(TOp::Subtract, Over(TOp::Sign, I(-1, 1)), half).MayBeZero());
  EXPECT_FALSE(ApplyOperation(TOp::Subtract, Over(TOp::Mod, I(0.9L, 1.1L), I(1, 1)), half).MayBeZero());
}

// Where a kernel's result is exact, both the point kernel and the interval
// form at the point give it with no margin: that proves pixels at exact zeros.
TEST(ExactValues, EveryKernelIsExactWhereItsResultIs) {
  const struct {
    TOp Op;
    double A, B, Value;
  } cases[] = {
      {TOp::Sin, 0, 0, 0},        {TOp::Cos, 0, 0, 1},       {TOp::Tan, 0, 0, 0},       {TOp::ArcTan, 0, 0, 0},
      {TOp::ArcSin, 0, 0, 0},     {TOp::ArcCos, 1, 0, 0},    {TOp::Exp, 0, 0, 1},       {TOp::Ln, 1, 0, 0},
      {TOp::Sqrt, 0, 0, 0},       {TOp::Sqrt, 6.25, 0, 2.5}, {TOp::Divide, 3, 4, 0.75}, {TOp::Divide, 0, 3, 0},
      {TOp::Multiply, 0, 3, 0},   {TOp::Sinh, 0, 0, 0},      {TOp::Cosh, 0, 0, 1},      {TOp::Tanh, 0, 0, 0},
      {TOp::ArSinh, 0, 0, 0},     {TOp::ArCosh, 1, 0, 0},    {TOp::ArTanh, 0, 0, 0},    {TOp::Log, 1, 0, 0},
      {TOp::Log, 1000, 0, 3},     {TOp::Log, 1e22, 0, 22},   {TOp::LogBase, 2, 8, 3},   {TOp::LogBase, 10, 1000, 3},
      {TOp::LogBase, 0.5, 4, -2}, {TOp::LogBase, 7, 1, 0},   {TOp::Cbrt, -8, 0, -2},    {TOp::Cbrt, 0.125, 0, 0.5},
      {TOp::Cbrt, 0, 0, 0},       {TOp::Floor, -2.5, 0, -3}, {TOp::Ceil, -2.5, 0, -2},  {TOp::Sign, -0.1, 0, -1},
      {TOp::Mod, 7, -2, -1},      {TOp::Mod, -7, 2, 1},      {TOp::Mod, 6, 3, 0},       {TOp::Min, 2, -3, -3},
      {TOp::Max, 2, -3, 2},       {TOp::ArcTan2, 0, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(OperationTable::Of(c.Op).Name) + " " + std::to_string(c.A) + " " + std::to_string(c.B));
    double value = -99;
    ASSERT_TRUE(Operations::Apply(c.Op, c.A, c.B, 0, value));
    EXPECT_EQ(value, c.Value);
    const TEnclosure e = Over(c.Op, Interval::Point(c.A), Interval::Point(c.B));
    ASSERT_EQ(e.Count, 1);
    EXPECT_EQ(e.Pieces[0].Lo, c.Value);
    EXPECT_EQ(e.Pieces[0].Hi, c.Value);
  }
  // An exact end of an interval stays exact: sin over [0, 1/4] is never below 0.
  EXPECT_EQ(Over(TOp::Sin, I(0, 0.25L)).Hull().Lo, 0);
  EXPECT_EQ(Over(TOp::Exp, I(-1, 0)).Hull().Hi, 1);
  EXPECT_EQ(Over(TOp::Multiply, I(0, 0), I(-1e300L, Interval::Infinity)).Hull(), I(0, 0));
}

} // namespace
