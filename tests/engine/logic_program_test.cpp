#include "engine/logic_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/relation.h"
#include "logic_notation.h"

namespace {

std::string Structure(const std::string& typed) {
  std::string message;
  const TLogicProgram logic = CompileLogic(ReadRelation(typed), message);
  EXPECT_EQ(message, "") << typed;
  return LogicNotation(logic);
}

struct TStructureCase {
  std::string Typed;
  std::string Logic; // LogicNotation of its program
};

// Connectives in every spelling, their binding, chains, the signs and if.
TEST(CompileLogic, ReadsConnectivesChainsAndIf) {
  const TStructureCase cases[] = {
      {"x^2 + y^2 < 4 && y > 0", "[X 2 ^ Y 2 ^ + 4 - <] [Y 0 - >] and"},
      {"y = x \u2228 y = -x", "[Y X - =] [Y X neg - =] or"},
      {"y = x || y = -x", "[Y X - =] [Y X neg - =] or"},
      {"y = |x| || y = 1", "[Y X ABS - =] [Y 1 - =] or"},
      {"(y = x) || (y = 2)", "[Y X - =] [Y 2 - =] or"},
      {"x > 0 \u2227 y > 0", "[X 0 - >] [Y 0 - >] and"},
      {"x > 0 AnD y > 0 oR x = 1", "[X 0 - >] [Y 0 - >] and [X 1 - =] or"},
      {"\u00AC(x^2 + y^2 < 1)", "[X 2 ^ Y 2 ^ + 1 - <] not"},
      {"NOT x < 1", "[X 1 - <] not"},
      {"!(x < 1) and y > 0", "[X 1 - <] not [Y 0 - >] and"},
      // not before and before or; parentheses group relations.
      {"x < 1 or y < 1 and not x > 0", "[X 1 - <] [Y 1 - <] [X 0 - >] not and or"},
      {"y = sin(40/x) \u2227 (x > 0 \u2228 y > 0)", "[Y 40 X / SIN - =] [X 0 - >] [Y 0 - >] or and"},
      {"((x < 1)) and (y)^2 < 1", "[X 1 - <] [Y 2 ^ 1 - <] and"},
      // Chains: the middle written out for each neighbour.
      {"0 < y < x", "[0 Y - <] [Y X - <] and"},
      {"-1 \u2264 x \u2264 1", "[1 neg X - <=] [X 1 - <=] and"},
      {"0 < y = x", "[0 Y - <] [Y X - =] and"},
      {"1 < x+1 < 2 < y", "[1 X 1 + - <] [X 1 + 2 - <] and [2 Y - <] and"},
      {"not 0 < x < 1", "[0 X - <] [X 1 - <] and not"},
      // The signs.
      {"x >= y", "[X Y - >=]"},
      {"x > = y", "[X Y - >=]"},
      {"x \u2265 y", "[X Y - >=]"},
      {"x == y", "[X Y - =]"},
      {"x != y", "[X Y - =] not"},
      {"x \u2260 y", "[X Y - =] not"},
      // if: a value, its condition run by the value-level rows.
      {"if(x < 0, x^2, sqrt(x))", "[X 0 lt X 2 ^ X SQRT IF =]"},
      {"if(x < 0, -1, 1) = y", "[X 0 lt 1 neg 1 IF Y - =]"},
      {"y = if(x <= 0 or not y >= 1, 1, 2)", "[Y X 0 le Y 1 ge not or 1 2 IF - =]"},
      {"if(x != 1, 1, if(0 < y < 1, 2, 3)) > 0", "[X 1 eq not 1 0 Y lt Y 1 lt and 2 3 IF IF 0 - >]"},
      // Bars stay bars where no relation ends.
      {"|x||y| = 1", "[X ABS Y ABS * 1 - =]"},
      {"||x| - 1| = y", "[X ABS 1 - ABS Y - =]"},
      {"x", "[X =]"},
  };
  for (const TStructureCase& c : cases) EXPECT_EQ(Structure(c.Typed), c.Logic) << c.Typed;
}

// A relation of one comparison runs the program CompileRelation makes, bit
// for bit; its sign is kept apart from the strict one.
TEST(CompileLogic, KeepsOneComparisonAsCompileRelationMakesIt) {
  struct TCase {
    std::string Typed;
    TCompareSign Sign;
    int Column;
  };
  const TCase cases[] = {
      {"x^2 + y^2 - 4", TCompareSign::Equal, -1}, {"y = sin(x)", TCompareSign::Equal, 2},
      {"x < y", TCompareSign::Less, 2},           {"x <= y", TCompareSign::LessEqual, 2},
      {"x > y", TCompareSign::Greater, 2},        {"x \u2265 y", TCompareSign::GreaterEqual, 2},
      {"(x = 1)", TCompareSign::Equal, 3},        {"x2 = 1", TCompareSign::Equal, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TRelation relation = ReadRelation(c.Typed);
    EXPECT_FALSE(relation.IsCompound());
    std::string logicMessage, message;
    const TLogicProgram logic = CompileLogic(relation, logicMessage);
    ASSERT_EQ(logic.Comparisons.size(), 1u);
    ASSERT_EQ(logic.Steps.size(), 1u);
    EXPECT_EQ(logic.Comparisons[0].Program(), CompileRelation(relation, message));
    EXPECT_EQ(logicMessage, message);
    EXPECT_EQ(logic.Comparisons[0].Sign, c.Sign);
    EXPECT_EQ(logic.Comparisons[0].Column, c.Column);
  }
}

// Every compound relation is a region; its comparisons know their signs'
// columns, and CompileRelation gives the first one's difference.
TEST(CompileLogic, MakesEveryCompoundRelationARegion) {
  for (const char* typed : {"y = x or y = -x", "0 < y = x", "x != 1", "if(x < 0, 1, 2) = y", "if(x < 0, 1, 2)"}) {
    SCOPED_TRACE(typed);
    const TRelation relation = ReadRelation(typed);
    EXPECT_TRUE(relation.IsCompound());
    EXPECT_TRUE(relation.IsRegion());
    std::string message = "unset";
    const TLogicProgram logic = CompileLogic(relation, message);
    EXPECT_EQ(CompileRelation(relation, message), logic.Comparisons.at(0).Program());
    EXPECT_EQ(message, "");
  }
  EXPECT_FALSE(ReadRelation("y = x").IsRegion());
  std::string message;
  const TLogicProgram chain = CompileLogic(ReadRelation("0 < y = x"), message);
  EXPECT_EQ(chain.Comparisons.at(0).Column, 2);
  EXPECT_EQ(chain.Comparisons.at(1).Column, 6);
  EXPECT_EQ(ReadRelation("0 < y = x").Sign, TRelationSign::Less);
}

TEST(CompileLogic, NamesTheVariablesOfEveryPart) {
  const auto used = VariablesUsed(ReadRelation("if(t < 0, x, 1) = k and not r > 0"));
  std::string letters;
  for (int i = 0; i < VariableCount; ++i)
    if (used[static_cast<std::size_t>(i)]) letters += VariableTable[i].Letter;
  EXPECT_EQ(letters, "XTRK");
}

struct TRefusalCase {
  std::string Typed;
  TMessageCode Code;
  int Column;
  std::string Hint;
};

constexpr const char* Join = "and, or and not join comparisons, as in x > 0 and y < 1";
constexpr const char* Value = "a comparison has no value here; write if(x < 1, a, b)";
constexpr const char* Condition = "the first argument of if is a comparison, as in if(x < 0, -x, x)";

TEST(CompileLogic, RefusesWithMessageCaretAndHint) {
  using enum TMessageCode;
  const TRefusalCase cases[] = {
      // A connective with a side missing, or a number for a side.
      {"&& x < 1", BadExpression, 0, Join},
      {"x < 1 and", BadExpression, 9, Join},
      {"x < 1 or or y < 1", BadExpression, 9, Join},
      {"x < 1 not y < 1", BadExpression, 6, Join},
      {"x && y", BadExpression, 2, Join},
      {"x and y > 1", BadExpression, 2, Join},
      {"x < 1 || y", BadExpression, 6, Join},
      {"not x", BadExpression, 0, Join},
      {"x + not y < 1", BadExpression, 4, Join},
      // A relation where a number belongs.
      {"sin(x < 1)", BadExpression, 6, Value},
      {"|x < 1| = 1", BadExpression, 3, Value},
      {"2*(x < 1)", BadExpression, 5, Value},
      {"(x < 1) + 2", BadExpression, 8, Value},
      {"(x < 1)^2 = y", BadExpression, 7, Value},
      {"x < (y < 1)", BadExpression, 7, Value},
      {"(x < 1) < 2", BadExpression, 8, Value},
      {"max(x, y or x) = 1", BadExpression, 9, Value},
      {"if(x < 0, y < 1, 2)", BadExpression, 12, Value},
      // A number where a relation belongs.
      {"if(x, 1, 2)", BadExpression, 4, Condition},
      {"if(x < 0, 1)", BadExpression, 11, ""},
      // Parentheses and characters.
      {"(x < 1 and y > 1", BadExpression, 16, ""},
      {"x < 1) or y > 1", BadExpression, 5, ""},
      {"x < 1 & y > 1", BadExpression, 6, ""},
      {"android = 1", BadExpression, 1, ""},
      {"notx < 1", BadExpression, 1, ""},
      // Side by side operands: no evaluator runs a compound relation.
      {"x2 < 1 or y > 1", EvalBadExpression, 1, "write x^2 or 2*x"},
  };
  for (const TRefusalCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TRelation relation = ReadRelation(c.Typed);
    EXPECT_EQ(relation.Code, c.Code);
    EXPECT_EQ(relation.Column, c.Column);
    EXPECT_EQ(relation.Hint, c.Hint);
    std::string message;
    const TLogicProgram logic = CompileLogic(relation, message);
    EXPECT_TRUE(logic.Steps.empty());
    EXPECT_EQ(message, MessageText(c.Code));
  }
}

// A compact program keeps the slots up to its end tag and gives the fixed
// array back as it was; a run of slots without an end tag keeps none, and
// one that fills the whole array stays without one.
TEST(CompactProgram, KeepsTheSlotsUpToTheEndTag) {
  const TPostfixSlot x{'X', 0.0}, y{'Y', 0.0}, minus{'-', 0.0}, end{Token::End, 0.0}, one{Token::Number, 1.0};
  const std::vector<TPostfixSlot> full(PostfixSlots + 5, one);
  struct TCase {
    const char* Name;
    std::vector<TPostfixSlot> Given, Kept;
  };
  const TCase cases[] = {
      {"nothing", {}, {end}},
      {"no end tag", {x, y, minus}, {x, y, minus, end}},
      {"slots past the end tag", {x, end, y, minus}, {x, end}},
      {"the whole array without an end", full, {full.begin(), full.begin() + PostfixSlots}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TCompactProgram compact(c.Given);
    EXPECT_TRUE(std::ranges::equal(compact.Slots(), c.Kept));
    TPostfixProgram program;
    program.fill(end);
    std::ranges::copy(c.Kept, program.begin());
    EXPECT_EQ(compact.Program(), program);
    EXPECT_EQ(TCompactProgram(program), compact);
  }
}

// The point evaluators never run a compound relation; handed the
// value-level rows anyway, they refuse the program as ill formed.
TEST(CompileLogic, PointEvaluatorRefusesTheValueLevelLogic) {
  std::string message;
  const TLogicProgram logic = CompileLogic(ReadRelation("if(x < 0, -1, 1) = y"), message);
  TEngineError error;
  EvaluateProgram({}, logic.Comparisons.at(0).Program(), error);
  EXPECT_EQ(error.Code, TMessageCode::EvalBadExpression);
}

} // namespace
