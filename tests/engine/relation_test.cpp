#include "engine/relation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/evaluator.h"
#include "engine/hints.h"
#include "engine/messages.h"

namespace {

using Messages::BadExpression;
using Messages::BadNumber;

struct TReadCase {
  std::string Typed;
  TRelationSign Sign;
  std::string Expression;
};

// The rewriting the compiler then reads: blanks dropped, sides parenthesised.
TEST(ReadRelationOld, RewritesWhatPeopleType) {
  using enum TRelationSign;
  const TReadCase cases[] = {
      {"x^2+y^2-2", None, "x^2+y^2-2"},      {"x^2 + y^2 - 2", None, "x^2+y^2-2"},
      {"\tsin (x) ", None, "sin(x)"},        {"x y", None, "xy"}, // still refused, as "xy" is
      {"y = sin(x)", Equal, "(y)-(sin(x))"}, {"x^2+y^2=4", Equal, "(x^2+y^2)-(4)"},
      {"x = -1", Equal, "(x)-(-1)"},         {"x^2 + y^2 < 4", Less, "(x^2+y^2)-(4)"},
      {"x <= y", Less, "(x)-(y)"},           {"x < = y", Less, "(x)-(y)"}, // blanks go first
      {"x \xE2\x89\xA4 y", Less, "(x)-(y)"}, {"1/x > 0", Greater, "(1/x)-(0)"},
      {"x>=-y", Greater, "(x)-(-y)"},        {"x \xE2\x89\xA5 y", Greater, "(x)-(y)"},
      {"2x = y", Equal, "(2x)-(y)"}, // surplus operands: the evaluator refuses (2x)-(y) as it does 2x-y
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TRelation relation = ReadRelation(c.Typed);
    EXPECT_EQ(relation.Refusal, nullptr);
    EXPECT_EQ(relation.Sign, c.Sign);
    EXPECT_EQ(relation.Expression, c.Expression);
    EXPECT_EQ(relation.Columns.size(), relation.Expression.size() + 1);
  }
}

struct TRefusalCase {
  std::string Typed;
  const char* Message;
  int Column; // in characters of the typed text
};

// Each refusal with its caret, and the carets of messages about the
// rewritten text led back to the text as typed.
TEST(ReadRelation, PointsAtTheOffendingCharacterAsTyped) {
  const TRefusalCase cases[] = {
      // The relation itself.
      {"= y", BadExpression, 0},
      {"x =", BadExpression, 3},
      {"x = ", BadExpression, 4},
      {"x < ", BadExpression, 4},
      {"x = y = 2", BadExpression, 6},
      {"x == y", BadExpression, 3},
      {"x = y < 2", BadExpression, 6},
      {"x < y > 2", BadExpression, 6},
      {"x =< y", BadExpression, 3},
      {"x \xE2\x89\xA4 y \xE2\x89\xA5 2", BadExpression, 6},
      {"x+ = y", BadExpression, 3},
      {"x+(y = 1)", BadExpression, 5},
      {"x^^2 = y", BadExpression, 2},
      {"x = y^^2", BadExpression, 6},
      {"x \xE2\x89\xA4 y^^2", BadExpression, 6},
      {"x = 1..2", BadNumber, 6},
      {"1..2 = x^^2", BadNumber, 2},
      // The compiler's messages on a text with blanks.
      {"x ^^ 2", BadExpression, 3},
      {"x y", BadExpression, 2},
      {" 1 .. 2", BadNumber, 4},
      {"x + ", BadExpression, 4},
      {"   ", BadExpression, 3},
      {"(2 x) = y", Messages::EvalBadExpression, 3},
  };
  for (const TRefusalCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    std::string message;
    const TPostfixProgram program = CompileRelation(ReadRelation(c.Typed), message);
    EvaluatePostfix({}, program, message);
    EXPECT_EQ(message, c.Message);
    EXPECT_EQ(TypedCompileErrorColumn(c.Typed), c.Column);
  }
  EXPECT_EQ(TypedCompileErrorColumn("x^2 + y^2 < 4"), -1);
}

TEST(ReadRelation, DomainErrorsPointAtTheirStepAsTyped) {
  EXPECT_EQ(TypedEvaluationErrorColumn("y = ln(x)", {.VarX = -1}), 4);
  EXPECT_EQ(TypedEvaluationErrorColumn("  y - ln (x)", {.VarX = -1}), 6);
  EXPECT_EQ(TypedEvaluationErrorColumn("1/x \xE2\x89\xA5 0", {.VarX = 0}), 1);
  EXPECT_EQ(TypedEvaluationErrorColumn("y = ln(x)", {.VarX = 1}), -1);
}

struct THintCase {
  std::string Typed;
  TVariables At; // where the one evaluation runs
  std::string Hint;
};

// The hint as a Start meets it: the message of compiling and one evaluation,
// and its caret.
std::string HintOf(const std::string& typed, const TVariables& at) {
  std::string message;
  const TPostfixProgram program = CompileRelation(ReadRelation(typed), message);
  EvaluatePostfix(at, program, message);
  const bool domain = message != BadExpression && message != BadNumber && message != Messages::EvalBadExpression;
  const int column = domain ? TypedEvaluationErrorColumn(typed, at) : TypedCompileErrorColumn(typed);
  return HintFor(typed, message, column);
}

TEST(HintFor, NamesTheSlipUnderTheCaret) {
  const std::string product = "write 2*x, not 2x", exp = "write exp(x), not e^x", power = "write x^2, not x**2",
                    ln = "write ln(, not log(",
                    certified = "tick Certified (--certified) to draw only where f is defined";
  const THintCase cases[] = {
      {"2x", {}, product},
      {"y = 3 x", {}, product},
      {"2sin(x)", {}, product},
      {"2(x+1)", {}, product},
      {"e^x - y", {}, exp},
      {"y = 2*E^x", {}, exp},
      {"x**2 + y**2 - 4", {}, power},
      {"log(x) = y", {}, ln},
      {"y-LOG(x)", {}, ln},
      {"y - ln(x)", {.VarX = -1}, certified},
      {"y = sqrt(x)", {.VarX = -1}, certified},
      {"1/x", {}, certified},
      {"arcsin(x)", {.VarX = 2}, certified},
      {"arccos(x)", {.VarX = 2}, certified},
      {"x^0.5", {.VarX = -1}, certified},
      {"tan(x)", {.VarX = 1.5707963267948966}, certified},
      // No slip of the table, or one away from the caret.
      {"fa(x)", {.VarX = 0.5}, ""},
      {"x^^2", {}, ""},
      {"xy", {}, ""},
      {"2*x + e", {}, ""},
      {"sin(x)+2x", {.VarX = 1}, product},
      {"x^^2 + 2x", {}, ""},
      {"x + 1", {}, ""},
  };
  for (const THintCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(HintOf(c.Typed, c.At), c.Hint);
  }
}

} // namespace
