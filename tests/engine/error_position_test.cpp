#include "engine/error_position.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/compiler.h"
#include "engine/evaluator.h"
#include "engine/messages.h"

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct TColumnCase {
  std::string Text;
  double X, Y;         // where the one evaluation runs
  const char* Message; // what compiling and evaluating there leaves
  int Column;
};

// The message as the Start command meets it: compile, then one evaluation.
std::string MessageAt(const std::string& text, const TVariables& at) {
  std::string message;
  const TPostfixProgram program = CompilePostfix(text, message);
  EvaluatePostfix(at, program, message);
  return message;
}

bool IsTextMessage(const std::string& message) {
  return message == Messages::BadExpression || message == Messages::BadNumber || message == Messages::EvalBadExpression;
}

TEST(ErrorColumnTest, PointsAtTheCharacterThatCausedTheMessage) {
  using namespace Messages;
  const double halfPi = std::numbers::pi / 2;
  const TColumnCase cases[] = {
      {"x^2+y^2-2", 1, 1, "", -1},
      {"x^^2", 0, 0, BadExpression, 2},
      {"sin(x", 0, 0, BadExpression, 5},
      {"(x+y))", 0, 0, BadExpression, 5},
      {"1..2", 0, 0, BadNumber, 2},
      {"x+1.2.3", 0, 0, BadNumber, 5},
      {"pi(x)", 0, 0, EvalBadExpression, 2},
      {"2x", 0, 0, EvalBadExpression, 1},
      {"x2", 0, 0, EvalBadExpression, 1},
      {"2sin(x)", 0, 0, EvalBadExpression, 1},
      {"(x)(y)", 0, 0, EvalBadExpression, 3},
      // The text ends too early: the column is one past its end.
      {"", 0, 0, BadExpression, 0},
      {"x+", 0, 0, BadExpression, 2},
      {"-", 0, 0, BadExpression, 1},
      {"((x)", 0, 0, BadExpression, 4},
      {"e", 0, 0, BadExpression, 1},
      {"ARCCO", 0, 0, BadExpression, 5},
      {"5.", 0, 0, BadExpression, 2},
      {"sqrt", 0, 0, BadExpression, 4},
      // Words, numbers and the order of operators and parentheses.
      {"1e5", 0, 0, BadExpression, 1},
      {"sinx", 0, 0, BadExpression, 3},
      {"pix", 0, 0, BadExpression, 2},
      {"xy", 0, 0, BadExpression, 1},
      {"Sin(X)+dx", 0, 0, BadExpression, 7},
      {"()", 0, 0, BadExpression, 1},
      {"sin()", 0, 0, BadExpression, 4},
      {"*x", 0, 0, BadExpression, 0},
      {"x*-y", 0, 0, BadExpression, 2},
      {"(+)", 0, 0, BadExpression, 2},
      {")x(", 0, 0, BadExpression, 0},
      {".5", 0, 0, BadExpression, 0},
      {"x.5", 0, 0, BadExpression, 1},
      {"1..2+)", 0, 0, BadExpression, 2},
      // Blanks and bytes outside the language: the first one, wherever it is.
      {" x", 0, 0, BadExpression, 0},
      {"x y", 0, 0, BadExpression, 1},
      {"x ", 0, 0, BadExpression, 1},
      {"sin (x)", 0, 0, BadExpression, 3},
      {"x+\xC5\xBE", 0, 0, BadExpression, 2},
      {"x\xC7y", 0, 0, BadExpression, 1},
      {"x;", 0, 0, BadExpression, 1},
      // The limits of 10,000 program entries and 10,000 pending operators:
      // the first token that no continuation can fit.
      {Repeat("x+", 4999) + "x", 0, 0, "", -1},
      {"-x" + Repeat("+x", 4999), 0, 0, "", -1},
      {"-x" + Repeat("+x", 5000), 0, 0, BadExpression, 10000},
      {Repeat("x+", 5000) + "x", 0, 0, BadExpression, 9999},
      {Repeat("(", 10000) + "x" + Repeat(")", 10000), 0, 0, "", -1},
      {Repeat("(", 10001) + "x" + Repeat(")", 10001), 0, 0, BadExpression, 10000},
      {Repeat("(", 10050) + "x" + Repeat(")", 10049), 0, 0, BadExpression, 10000},
      // A domain error: the operator or function whose step raised it.
      {"x/(y-y)", 1, 1, DivisionByZero, 1},
      {"y-ln(x)", 0, 1, BadLogArgument, 2},
      {"ln(x)*(1/y)", 1, 0, DivisionByZero, 8},
      {"1/0+ln(0)", 0, 0, DivisionByZero, 1},
      {"ln(0)+1/0", 0, 0, BadLogArgument, 0},
      {"2^ln(x)", 0, 0, BadLogArgument, 2},
      {"x^0.5", -1, 0, BadPowerBase, 1},
      {"-sqrt(x)", -1, 0, NegativeSqrtArgument, 1},
      {"y+tan(x)", halfPi, 0, UndefinedTangent, 2},
      {"arcsin(x)+arccos(y)", 0, 2, BadArccosArgument, 10},
      {"((ARCSIN(x)))", 2, 0, BadArcsinArgument, 2},
      {"x*fa(y)", 1, 2.5, BadFactorialArgument, 2},
  };
  for (const TColumnCase& c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 40));
    const TVariables at{.VarX = c.X, .VarY = c.Y};
    const std::string message = MessageAt(c.Text, at);
    ASSERT_EQ(message, c.Message);
    const int column = IsTextMessage(message) ? CompileErrorColumn(c.Text) : EvaluationErrorColumn(c.Text, at);
    EXPECT_EQ(column, c.Column);
  }
}

// A text only the first failing character of which matters: the column holds
// whatever follows it.
TEST(ErrorColumnTest, TheColumnDoesNotDependOnWhatFollows) {
  for (const std::string tail : {"", "x", ")", "+1)((", "sin(", "\xC5\xBE"})
    EXPECT_EQ(CompileErrorColumn("(x+y)^^2" + tail), 6) << tail;
}

// BeginsEquation tries only a few continuations; every continuation from a
// small alphabet that makes an equation must be found by it as well.
TEST(ErrorColumnTest, BeginsEquationMissesNoContinuation) {
  const std::vector<std::string> texts = {
      "x^2+y^2-2", "y-sin(x)",     "-x*(y+1)", "2x",   "pi(x)",       "1..2", "5.5*t",     "sqrt(x)-abs(y)",
      "+x-e",      "tan(z)/(s+n)", "1,5*x",    "((x)", "fa(3)+ln(k)", "x.5",  "exp(x)",    "arccos(x)",
      "2*pi",      "s(x)",         "e(x)",     "1e5",  "x)",          "x^-2", "(-x)+(+x)", "sqr(x)",
      "5,",        ".5",           "0.",       "p",    "(x)(",        "s+ni", "n.",
  };
  const std::string alphabet = "x0.()+*sinep";
  std::vector<std::string> continuations = {""};
  for (std::size_t length = 1, from = 0; length <= 3; ++length) {
    const std::size_t to = continuations.size();
    for (std::size_t i = from; i < to; ++i)
      for (char c : alphabet) continuations.push_back(continuations[i] + c);
    from = to;
  }
  for (const std::string& text : texts)
    for (std::size_t length = 0; length <= text.size(); ++length) {
      const std::string head = text.substr(0, length);
      if (BeginsEquation(head)) continue;
      for (const std::string& continuation : continuations)
        EXPECT_FALSE(IsEquation(head + continuation)) << "'" << head << "' + '" << continuation << "'";
    }
}

} // namespace
