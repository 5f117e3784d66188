// The value-level logic of if(P, a, b) over boxes: comparisons and
// connectives give truths, if takes the branch the truth decides.
#include "interval/logic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/logic_program.h"
#include "engine/relation.h"
#include "interval/interval_program.h"
#include "points/jet.h"

namespace {

// The program of a lone f holding an if.
TPostfixProgram ProgramOf(const std::string& typed) {
  std::string message;
  TLogicProgram logic = CompileLogic(ReadRelation(typed), message);
  EXPECT_EQ(message, "") << typed;
  return logic.Comparisons.at(0).Program();
}

struct TBox {
  TInterval X, Y;
};

struct TTruthCase {
  std::string Condition;
  TBox Box;
  TTruth Truth;
};

TTruth TruthOver(const std::string& condition, const TBox& box) {
  const TEnclosure value = TIntervalProgram(ProgramOf("if(" + condition + ", 1, 0)"), {}).Evaluate(box.X, box.Y);
  if (value.Count == 1 && value.Pieces[0] == Interval::Point(1.0L)) return TTruth::True;
  if (value.Count == 1 && value.Pieces[0] == Interval::Point(0.0L)) return TTruth::False;
  EXPECT_FALSE(value.Continuous) << condition;
  return TTruth::Unknown;
}

// True where it holds at every point of the box, its sides defined all over
// it; false where it fails wherever they are defined; unknown otherwise.
TEST(IntervalLogic, DecidesComparisonsOverTheBox) {
  using enum TTruth;
  const TBox below{{0, 0.5}, {0, 0}}, above{{2, 3}, {0, 0}}, across{{0, 2}, {0, 0}}, toOne{{0, 1}, {0, 0}},
      fromOne{{1, 2}, {0, 0}}, one{{1, 1}, {0, 0}}, negative{{-2, -1}, {0, 0}}, straddling{{-1, 0.25}, {0, 0}},
      aroundZero{{-1, 1}, {0, 0}};
  const TTruthCase cases[] = {
      {"x < 1", below, True},
      {"x < 1", above, False},
      {"x < 1", across, Unknown},
      {"x < 1", toOne, Unknown},
      {"x < 1", fromOne, False},
      {"x <= 1", toOne, True},
      {"x <= 1", fromOne, Unknown},
      {"x > 1", fromOne, Unknown},
      {"x >= 1", fromOne, True},
      {"x > 1", toOne, False},
      {"x >= 1", below, False},
      {"x = 1", one, True},
      {"x = 1", above, False},
      {"x = 1", across, Unknown},
      {"x != 1", above, True},
      {"x != 1", one, False},
      {"sqrt(x) < 1", negative, False},
      {"sqrt(x) < 1", straddling, Unknown},
      {"sqrt(x) < 1", below, True},
      {"1/x = 0", aroundZero, False},
      {"1/x > 0", aroundZero, Unknown},
      {"0 < x < 1", {{0.2, 0.5}, {0, 0}}, True},
      // The connectives over truths.
      {"x < 1 and y < 1", {{0, 0.5}, {2, 3}}, False},
      {"x < 1 and y < 1", {{0, 0.5}, {0, 2}}, Unknown},
      {"x < 1 and y < 1", {{0, 0.5}, {0, 0.5}}, True},
      {"x < 1 or y < 1", {{0, 0.5}, {0, 2}}, True},
      {"x < 1 or y < 1", {{0, 2}, {0, 2}}, Unknown},
      {"x < 1 or y < 1", {{2, 3}, {2, 3}}, False},
      {"not x < 1", across, Unknown},
      {"not x < 1", above, True},
  };
  for (const TTruthCase& c : cases)
    EXPECT_EQ(TruthOver(c.Condition, c.Box), c.Truth)
        << c.Condition << " on [" << static_cast<double>(c.Box.X.Lo) << ", " << static_cast<double>(c.Box.X.Hi) << "]";
}

// if gives its branch's enclosure as it is where the condition is decided,
// else both branches' values, not continuous.
TEST(IntervalLogic, IfTakesTheDecidedBranch) {
  const TIntervalProgram step(ProgramOf("if(x < 0, -1, 1)"), {});
  const TEnclosure right = step.Evaluate({1, 2}, {0, 0});
  EXPECT_EQ(right.Count, 1u);
  EXPECT_EQ(right.Pieces[0], Interval::Point(1.0L));
  EXPECT_TRUE(right.Continuous);
  const TEnclosure jump = step.Evaluate({-1, 1}, {0, 0});
  ASSERT_EQ(jump.Count, 2u);
  EXPECT_EQ(jump.Pieces[0], Interval::Point(-1.0L));
  EXPECT_EQ(jump.Pieces[1], Interval::Point(1.0L));
  EXPECT_TRUE(jump.Defined);
  EXPECT_FALSE(jump.Continuous);

  const TIntervalProgram partial(ProgramOf("if(x < 0, sqrt(x), 1)"), {});
  const TEnclosure undefined = partial.Evaluate({-1, -0.5}, {0, 0});
  EXPECT_EQ(undefined.Count, 0u);
  EXPECT_FALSE(undefined.Defined);
  const TEnclosure across = partial.Evaluate({-1, 1}, {0, 0});
  EXPECT_FALSE(across.Defined);
  EXPECT_FALSE(across.Continuous);
}

// The mean value form follows the branch taken; the branch not taken may
// be undefined on the box.
TEST(IntervalLogic, MeanValueFollowsTheBranchTaken) {
  const TIntervalProgram curve(ProgramOf("if(x < 0, x^2, sqrt(x)) - y"), {});
  struct TCase {
    TBox Box;
    bool Formed;
  };
  const TCase cases[] = {
      {{{-0.6, -0.5}, {0, 0.1}}, true},
      {{{0.5, 0.6}, {0, 0.1}}, true},
      {{{-0.1, 0.1}, {0, 0.1}}, false},
  };
  for (const TCase& c : cases) {
    TInterval result{0, 0};
    ASSERT_EQ(curve.MeanValue(c.Box.X, c.Box.Y, result), c.Formed) << static_cast<double>(c.Box.X.Lo);
    if (!c.Formed) continue;
    // It holds f at the box's corners.
    for (const long double x : {c.Box.X.Lo, c.Box.X.Hi})
      for (const long double y : {c.Box.Y.Lo, c.Box.Y.Hi}) {
        const long double f = (x < 0 ? x * x : std::sqrt(x)) - y;
        EXPECT_LE(result.Lo, f);
        EXPECT_GE(result.Hi, f);
      }
  }
}

// The jets have no derivatives of a truth: they refuse the program.
TEST(IntervalLogic, JetsRefuseTheValueLevelLogic) {
  const TJetProgram jets(ProgramOf("if(x < 0, x^2, x) - y"), {});
  TJet jet;
  EXPECT_FALSE(jets.Evaluate({1, 2}, {1, 2}, jet, true));
}

} // namespace
