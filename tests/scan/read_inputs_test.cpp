/*
 * Pins down how the panel's bound texts and equation become a window and a curve text, from a
 * single number up to the whole set. Two failures are kept apart: a text that is no number is
 * refused through the return value and changes nothing, while a number too large for a double
 * raises TArithFault when it is stored. The last test holds the plain reading and the one that
 * fills the plane to the same results.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/arith_fault.h"
#include "plane/draw2d.h"
#include "reference/construction.h"
#include "scan/read_inputs.h"

namespace {

struct TBoundCase {
  const char* Text;
  bool Accepted;
  long double Value;
};

TEST(ReadBoundTest, AcceptsWholeDecimalNumbersOnly) {
  const TBoundCase cases[] = {
      {"-5", true, -5.0L},
      {"5", true, 5.0L},
      {"", true, 0.0L},
      {"   ", true, 0.0L},
      {"0.5 ", true, 0.5L},
      {"\t-2.5 ", true, -2.5L},
      {"+.5", true, 0.5L},
      {"5.", true, 5.0L},
      {"1e3", true, 1000.0L},
      {"2.5E-3", true, 2.5e-3L},
      {"-1e-400", true, -1e-400L},
      {"1e400", true, 1e400L},
      {"2,5", false, 0},
      {"-2.5x", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"2e3 x", false, 0},
      {"1..2", false, 0},
      {"--1", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"0x10", false, 0},
      {"1 2", false, 0},
  };
  for (const auto& c : cases) {
    const auto value = ReadBound(c.Text);
    EXPECT_EQ(value.has_value(), c.Accepted) << '"' << c.Text << '"';
    // The 0 in the refused cases is only a filler, so values are compared for accepted texts
    // alone.
    if (value && c.Accepted) { EXPECT_EQ(*value, c.Value) << '"' << c.Text << '"'; }
  }
}

TEST(ReadBoundTest, ErrorColumnPointsAtTheFirstCharacterNoNumberHolds) {
  // Columns count from 0 with leading blanks included, and -1 means no error. A text that ends too
  // early gives its length, as "1e+" gives 3. In "2e3 x" the blank may end a number, so the fault
  // is the x at 4.
  const std::pair<const char*, int> cases[] = {
      {"-5", -1}, {"  0.5 ", -1}, {"abc", 0}, {"-2.5x", 4}, {"2,5", 1},      {"1..2", 2}, {"--1", 1},
      {"nan", 0}, {"0x10", 1},    {"1 2", 2}, {"2e3 x", 4}, {"\t5x", 2},     {"-", 1},    {".", 1},
      {"1e", 2},  {"1e+", 3},     {"- 5", 1}, {"5e3.", 3},  {"\xC5\xBE", 0},
  };
  for (const auto& [text, column] : cases) EXPECT_EQ(BoundErrorColumn(text), column) << '"' << text << '"';
}

TEST(ReadBoundTest, FirstBadBoundInTheOrderOfTheEdits) {
  TPanelInputs inputs;
  EXPECT_EQ(FirstBadBound(inputs), -1);
  inputs.EditY2 = std::string("x"); // assigning the literal itself trips a false -Wrestrict in GCC 12
  EXPECT_EQ(FirstBadBound(inputs), 3);
  inputs.EditX2 = "5,";
  // EditY2 is still bad, but EditX2 comes before it, so the answer drops from 3 to 1.
  EXPECT_EQ(FirstBadBound(inputs), 1);
}

class ReadInputsTest : public ::testing::Test {
protected:
  TDescribedPlane Draw2D;
  std::string EquationText = "before";
  TPanelInputs Inputs;

  ReadInputsTest() {
    // Values that none of the tests read in, so a bound left untouched can be told from a stored
    // one.
    Draw2D.XMin = 11;
    Draw2D.XMax = 12;
    Draw2D.YMin = 13;
    Draw2D.YMax = 14;
    Inputs.Equation = "x-y";
  }
  void ExpectWindow(double xMin, double xMax, double yMin, double yMax) const {
    EXPECT_EQ(Draw2D.XMin, xMin);
    EXPECT_EQ(Draw2D.XMax, xMax);
    EXPECT_EQ(Draw2D.YMin, yMin);
    EXPECT_EQ(Draw2D.YMax, yMax);
  }
};

TEST_F(ReadInputsTest, StoresTheFourBoundsAndTheEquation) {
  Inputs.EditX1 = "-1.5";
  Inputs.EditY2 = "";
  ASSERT_TRUE(ReadInputs(Inputs, Draw2D, EquationText));
  // EditX2 and EditY1 keep their defaults 5 and -5; the empty EditY2 reads as 0.
  ExpectWindow(-1.5, 5, -5, 0);
  EXPECT_EQ(EquationText, "x-y");
}

TEST_F(ReadInputsTest, RefusedTextChangesNothing) {
  // The last of the four bounds is the bad one: the three good ones before it must not be stored
  // either.
  Inputs.EditY2 = "2,5";
  EXPECT_FALSE(ReadInputs(Inputs, Draw2D, EquationText));
  ExpectWindow(11, 12, 13, 14);
  EXPECT_EQ(EquationText, "before");
}

TEST_F(ReadInputsTest, OverflowingBoundFaultsWithEarlierBoundsStored) {
  // Unlike "2,5" this is a well-formed number, so it is not refused. The bounds are stored in the
  // order X1, X2, Y1, Y2, and the fault comes at Y1: the x bounds are new, the y bounds and the
  // equation still old.
  Inputs.EditY1 = "1e400";
  try {
    ReadInputs(Inputs, Draw2D, EquationText);
    FAIL() << "no fault";
  } catch (const TArithFault& fault) { EXPECT_STREQ(fault.what(), "Floating point overflow"); }
  ExpectWindow(-5, 5, 13, 14);
  EXPECT_EQ(EquationText, "before");
}

// The plain reading the programs use gives what the adapter stores, refuses
// what it refuses and faults where it faults.
TEST_F(ReadInputsTest, ReadStartAgreesWithTheAdapter) {
  // Two accepted sets, one refused and one that faults. The second has blanks, exponents and
  // reversed x bounds, which reading lets through.
  const std::vector<std::array<const char*, 4>> cases = {
      {"-1.5", "5", "-5", ""}, {" 2e-3 ", "-7", "0.25", "1E2"}, {"1", "2", "2,5", "3"}, {"1", "2", "1e400", "3"}};
  for (const auto& bounds : cases) {
    Inputs.EditX1 = bounds[0], Inputs.EditX2 = bounds[1], Inputs.EditY1 = bounds[2], Inputs.EditY2 = bounds[3];
    std::optional<TStartText> start;
    bool plainFaulted = false, adapterFaulted = false, read = false;
    // Each reading has its own try block, so a fault in the first does not keep the second from
    // running.
    try {
      start = ReadStart(Inputs);
    } catch (const TArithFault&) { plainFaulted = true; }
    try {
      read = ReadInputs(Inputs, Draw2D, EquationText);
    } catch (const TArithFault&) { adapterFaulted = true; }
    EXPECT_EQ(plainFaulted, adapterFaulted) << bounds[2];
    // Holds for the faulting set too: start is still empty and read still false.
    EXPECT_EQ(start.has_value(), read) << bounds[2];
    if (!start) continue;
    EXPECT_EQ(start->Window, (TWindow{Draw2D.XMin, Draw2D.XMax, Draw2D.YMin, Draw2D.YMax})) << bounds[0];
    EXPECT_EQ(start->Equation, EquationText);
  }
}

} // namespace
