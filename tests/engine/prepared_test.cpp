/*
 * Holds the prepared form of a postfix program to the plain interpreter: value bits, message and
 * fault must agree. The programs come from a random generator, from equation pieces strung
 * together at random, and from chosen edge cases. The tests of EvaluateMany mostly take the
 * one-point call as their reference instead and compare a row evaluated in one call with the same
 * row taken point by point. Where programs are random, counters at the end make sure that enough
 * of them were compared.
 */
#include "engine/prepared.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/compiler.h"
#include "engine/messages.h"
#include "outcome.h"
#include "program_notation.h"
#include "random_programs.h"
#include "run_outcome.h"

namespace {

TEST(PreparedPostfix, AgreesWithThePlainInterpreterOnRandomPrograms) {
  TRandomPrograms random(20240611);
  int values = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const TPostfixProgram program = random.Program();
    // One prepared form serves four points, so anything it wrongly kept from one evaluation to the
    // next could show as a difference.
    const TPreparedPostfix prepared(program);
    for (int point = 0; point < 4; ++point) {
      const TVariables vars = random.Variables();
      const TOutcome plain = PlainOutcome(program, vars);
      const TOutcome fromPrepared = CaptureOutcome([&](std::string& text) { return prepared.Evaluate(vars, text); });
      ASSERT_EQ(fromPrepared, plain) << "trial " << trial;
      // Adds 1 where the plain run gave neither message nor fault; of the 80000 comparisons more
      // than 5000 must be such.
      values += plain.Message.empty() && !plain.Fault;
    }
  }
  EXPECT_GT(values, 5000); // the programs are not all refusals
}

// Whole constant exponents are resolved at preparation; every other exponent
// keeps the full power rules, including their faults at evaluation time.
TEST(PreparedPostfix, AgreesOnConstantExponents) {
  // Many values sit on edges: 2147483647.5 and -2147483648.5 lie just outside the 32-bit integer
  // range, 2.0000000000000004 is the next double above 2, and 1075 takes 0.5 below 2^-1074, the
  // smallest positive double.
  const double exponents[] = {
      0.0,  -0.0, 1.0,   2.0,    3.0,    -1.0,    -2.0,         0.5,           -0.5, 7.0,    16.0,
      17.0, 64.0, -64.0, 1075.0, 1100.0, -1100.0, 2147483647.5, -2147483648.5, 3e9,  1e-300, 2.0000000000000004};
  const double bases[] = {0.0, -0.0, 1e-16, -1e-16, 1e-15, 0.5, -0.5, 2.0, -2.0, 1.0, -1.0, 3.7, 1e20, 1e200, -1e-300};
  for (const double exponent : exponents) {
    TPostfixProgram program = ProgramOf("X 0 ^");
    program[1].Value = exponent;
    const TPreparedPostfix prepared(program);
    for (const double base : bases) {
      const TVariables vars{.VarX = base};
      const TOutcome plain = PlainOutcome(program, vars);
      ASSERT_EQ(CaptureOutcome([&](std::string& text) { return prepared.Evaluate(vars, text); }), plain)
          << base << " ^ " << exponent;
    }
  }
}

// Equations built from a few pieces; those that compile are evaluated both
// ways. The compiler must never deliver a program that runs short of
// operands: refusing missing operands is its job, not the evaluator's.
TEST(PreparedPostfix, AgreesOnCompiledEquations) {
  const char* const pieces[] = {"x",       "y",    "2",    "0.5", "pi",   "+",    "-",     "*",
                                "/",       "^",    "(",    ")",   "sin(", "ln(",  "sqrt(", "fa(",
                                "arcsin(", "tan(", "exp(", "t",   "1,5",  "sqr(", "abs("};
  TRandomPrograms random(7);
  int compiled = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    std::string text;
    const std::size_t count = 1 + random.Pick(12);
    for (std::size_t i = 0; i < count; ++i) text += pieces[random.Pick(std::size(pieces))];
    std::string errorText;
    const TPostfixProgram program = CompilePostfix(text, errorText);
    if (!errorText.empty()) continue;
    ++compiled;
    // Follows the stack height the program would have. x+2 is X 2 + in postfix order: the height
    // goes to 1, then 2, and + needs two operands and leaves 1.
    int depth = 0;
    for (const TPostfixSlot& slot : program) {
      if (slot.Tag == Token::End) break;
      // Negation and functions take one operand, the five operators two, and every other tag
      // counts as a value that takes none.
      const int operands = Token::IsNegationOrFunction(slot.Tag)                                                   ? 1
                           : std::string_view("+-*/^").find(static_cast<char>(slot.Tag)) != std::string_view::npos ? 2
                                                                                                                   : 0;
      ASSERT_GE(depth, operands) << "'" << text << "'";
      depth += 1 - operands;
    }
    // One value is the least that must remain. A greater height is let through, and the comparison
    // of outcomes below covers it.
    ASSERT_GE(depth, 1) << "'" << text << "'";
    const TVariables vars = random.Variables();
    ASSERT_EQ(PreparedOutcome(program, vars), PlainOutcome(program, vars)) << "'" << text << "'";
  }
  EXPECT_GT(compiled, 1000);
}

// The same power twice, or a square inside a cube, is computed once; the
// results must not change for it.
TEST(PreparedPostfix, AgreesWhereOperationsRepeat) {
  const char* const equations[] = {"(x+y)^3+(x+y)^2-sqr(x+y)", "x^2*x^3/x^2",   "1/x+1/x",
                                   "ln(x)+ln(x)*x^0",          "x^1-x^16+x^17", "(x*x)^2-x^4"};
  // Squaring 1e200 leaves the range of double at the top and squaring -1e-300 at the bottom, so
  // shared powers are also compared where they overflow or vanish.
  const double xs[] = {0.0, 1e-16, -2.5, 3.0, 1e20, 1e200, -1e-300};
  for (const char* equation : equations) {
    std::string errorText;
    const TPostfixProgram program = CompilePostfix(equation, errorText);
    ASSERT_EQ(errorText, "") << equation;
    for (const double x : xs)
      ASSERT_EQ(PreparedOutcome(program, {.VarX = x, .VarY = 0.5}), PlainOutcome(program, {.VarX = x, .VarY = 0.5}))
          << equation << " at " << x;
  }
}

// Steps on constants alone are computed at preparation, unless they fail:
// then preparation raises nothing and the failure comes at evaluation, in
// program order after the steps before it.
TEST(PreparedPostfix, FoldsConstantsButKeepsTheirFailuresForEvaluation) {
  // In sqrt(0-1)*0+x the factor 0 must not hide the root of a negative number. 1/x+ln(0) at x = 0
  // has two steps outside their domain, and the outcome has to be the one the plain interpreter
  // arrives at. (1+2)*x has a part that can be folded to 3.
  const char* const equations[] = {
      "x+2^1024",          "y*(1/0)",   "ln(0)+x",          "x-0.99999967^2147483647", "2^3^2+x",
      "sqrt(0-1)*0+x",     "fa(13)+x",  "fa(3000000000)-y", "(1+2)*x-sin(pi/2)",       "0^(0-1)+y",
      "exp(710)-exp(710)", "1/x+ln(0)", "x^(1+1)-y^(2^3)",  "arcsin(2)+arccos(1)",     "tan(pi/2)*x",
      "2^(0-1100)*x"};
  const double xs[] = {0.0, 1.5, -2.0, 1e-16, 1e300};
  for (const char* equation : equations) {
    std::string errorText;
    const TPostfixProgram program = CompilePostfix(equation, errorText);
    ASSERT_EQ(errorText, "") << equation;
    // The optional lets the object be built inside the assertion and still be used after it.
    std::optional<TPreparedPostfix> prepared;
    ASSERT_NO_THROW(prepared.emplace(program)) << equation;
    for (const double x : xs) {
      const TVariables vars{.VarX = x, .VarY = -x / 3};
      ASSERT_EQ(CaptureOutcome([&](std::string& text) { return prepared->Evaluate(vars, text); }),
                PlainOutcome(program, vars))
          << equation << " at " << x;
    }
  }
}

// Reference for the runs in one call. It stops at the first point that leaves a message and
// returns the count with that point included, so a message at index 2 gives 3. The same text goes
// into each call, so a message present on entry reaches the first one.
TRunOutcome OneByOne(const TPreparedPostfix& prepared, const std::vector<TVariables>& points, std::string errorText) {
  return CaptureRun(points.size(), errorText, [&](std::vector<double>& values, std::string& text) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      values[i] = prepared.Evaluate(points[i], text);
      if (!text.empty()) return i + 1;
    }
    return points.size();
  });
}

TRunOutcome AllAtOnce(const TPreparedPostfix& prepared, const std::vector<TVariables>& points, std::string errorText) {
  return CaptureRun(points.size(), errorText, [&](std::vector<double>& values, std::string& text) {
    return prepared.EvaluateMany(points, values, text);
  });
}

// Programs of the operations that run in blocks, over rows of points some of
// which overflow, divide by a tiny value or meet a bad power base, anywhere in
// a block, so that the block is taken apart and the first failure found.
TEST(PreparedPostfixMany, AgreesWithOneCallPerPoint) {
  const char* const pieces[] = {"x", "y",  "2",  "0.5",   "+",   "-",    "*",    "/",  "(",
                                ")", "^2", "^3", "^(-1)", "^17", "abs(", "sqr(", "-x", "0.0000000000000001",
                                "t"};
  TRandomPrograms random(99);
  int runs = 0;
  int failures = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    std::string text;
    for (std::size_t i = 0, count = 1 + random.Pick(10); i < count; ++i) text += pieces[random.Pick(std::size(pieces))];
    std::string errorText;
    const TPreparedPostfix prepared(CompilePostfix(text, errorText));
    if (!errorText.empty()) continue;
    // Between 0 and 199 points, so empty rows occur too.
    std::vector<TVariables> points(random.Pick(200));
    const bool rare = random.Pick(2) == 0; // mostly harmless points, a failure somewhere late
    for (TVariables& point : points) {
      // In a rare row each coordinate is drawn freely about once in 50 points, so a row of 150
      // gets some three free x values. Otherwise x is 1.5 plus a thousandth of a random value and
      // y is -0.75.
      point.VarX = rare && random.Pick(50) != 0 ? random.Value() * 1e-3 + 1.5 : random.Value();
      point.VarY = rare && random.Pick(50) != 0 ? -0.75 : random.Value();
    }
    const TRunOutcome expected = OneByOne(prepared, points, "");
    ASSERT_EQ(AllAtOnce(prepared, points, ""), expected) << "'" << text << "'";
    ++runs;
    failures += !expected.Message.empty() || expected.Fault.has_value();
  }
  EXPECT_GT(runs, 1000);
  EXPECT_GT(failures, 100);
}

// Point by point, a function's result is reused while its operand repeats:
// runs of equal operands, the two zeros (whose results differ in sign),
// operands that fail their domain test or overflow.
TEST(PreparedPostfixMany, AgreesWhereOperandsRepeat) {
  // y reads this list backwards, divided by 1000, so 800 becomes 0.8 and stays in the domain of
  // arcsin, while as x it takes exp past the largest double, which happens near 709.78.
  const double runs[] = {0.0, 0.0, -0.0, -0.0, 0.0, 1.5, 1.5, 1.5, -1.0, -1.0, 2.0, 2.0, 800.0, 800.0};
  for (const char* text : {"sin(x)+cos(y)", "ln(x)+sqrt(y)", "tan(x)*arcsin(y)-arccos(y)", "exp(x)+arctan(y)",
                           "sin(x)+sin(y)", "sin(x)"}) {
    std::string errorText;
    const TPreparedPostfix prepared(CompilePostfix(text, errorText));
    // A run ends at its first failure, so later starts let later operands be reached: from 6,
    // ln(x) gets 1.5 twice before it meets -1.
    for (std::size_t start = 0; start < std::size(runs); ++start) {
      std::vector<TVariables> points;
      for (std::size_t i = start; i < std::size(runs); ++i)
        points.push_back({.VarX = runs[i], .VarY = runs[std::size(runs) - 1 - i] / 1000});
      EXPECT_EQ(AllAtOnce(prepared, points, ""), OneByOne(prepared, points, "")) << text << " from " << start;
    }
  }
}

TEST(PreparedPostfixMany, KeepsTheEntryCheckOfTheFirstCall) {
  std::string errorText;
  const TPreparedPostfix prepared(CompilePostfix("x*x-y", errorText));
  const std::vector<TVariables> points(100, TVariables{.VarX = 2, .VarY = 1});
  for (const char* onEntry : {Messages::BadExpression, Messages::BadNumber, Messages::DivisionByZero, ""}) {
    const TRunOutcome expected = OneByOne(prepared, points, onEntry);
    EXPECT_EQ(AllAtOnce(prepared, points, onEntry), expected) << onEntry;
  }
  // Without points OneByOne makes no call and the text stays as it came; EvaluateMany must leave
  // it alone too.
  EXPECT_EQ(AllAtOnce(prepared, {}, Messages::BadNumber), OneByOne(prepared, {}, Messages::BadNumber));
}

TEST(PreparedPostfixMany, EvaluatesNoMorePointsThanThereAreValues) {
  std::string errorText;
  const TPreparedPostfix prepared(CompilePostfix("x+1", errorText));
  // 70 points but 65 places: the count returned is the smaller one, and the last place, index 64,
  // holds 2 + 1 = 3.
  const std::vector<TVariables> points(70, TVariables{.VarX = 2});
  std::vector<double> values(65, 0.0);
  EXPECT_EQ(prepared.EvaluateMany(points, values, errorText), 65u);
  EXPECT_EQ(values[64], 3.0);
}

// A program of end tags alone has nothing to compute, and a default-constructed form must give the
// outcome the plain interpreter gives for it. A message already present has to outlive the call.
TEST(PreparedPostfix, DefaultEvaluatesLikeEndTagsOnly) {
  const TPreparedPostfix prepared;
  TPostfixProgram endTags;
  endTags.fill({Token::End, 0.0});
  std::string errorText;
  EXPECT_EQ(CaptureOutcome([&](std::string& text) { return prepared.Evaluate({}, text); }), PlainOutcome(endTags, {}));
  errorText = Messages::BadExpression;
  prepared.Evaluate({}, errorText);
  EXPECT_EQ(errorText, Messages::BadExpression);
}

TEST(PreparedPostfix, EvaluatesThePresetsAtManyPoints) {
  const char* const presets[] = {
      "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", "x^3+y^3-6*x*y", "y-sin(x)", "x^2+y^2-2", "x^2-y^2-2", "x^2-y^2"};
  for (const char* preset : presets) {
    std::string errorText;
    const TPostfixProgram program = CompilePostfix(preset, errorText);
    const TPreparedPostfix prepared(program);
    TVariables vars;
    for (int row = 0; row < 50; ++row) {
      vars.VarY = 5.0 - row * 0.2;
      for (int column = 0; column < 50; ++column) {
        // The step is slightly more than 0.2, so x drifts off the grid of the rows: column 25
        // gives 0.0000025, where a step of 0.2 would give 0.
        vars.VarX = -5.0 + column * 0.2000001;
        std::string plainText;
        const double plain = EvaluatePostfix(vars, program, plainText);
        const double fast = prepared.Evaluate(vars, errorText);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(plain)) << preset;
        ASSERT_EQ(errorText, "");
      }
    }
  }
}

} // namespace
