#include "engine/relation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/compiler.h"
#include "engine/evaluator.h"
#include "engine/hints.h"
#include "engine/messages.h"

namespace {

using Messages::BadExpression;
using Messages::BadNumber;

struct TReadCase {
  std::string Typed;
  TRelationSign Sign;
  std::string Described; // the described language's text of the same program
};

// The program is that of (A)-(B), blanks and all, as the described compiler
// makes it.
TEST(ReadRelation, ReadsWhatPeopleType) {
  using enum TRelationSign;
  const TReadCase cases[] = {
      {"x^2+y^2-2", None, "x^2+y^2-2"},      {"x^2 + y^2 - 2", None, "x^2+y^2-2"},
      {"\tsin (x) ", None, "sin(x)"},        {"x y", None, "x*y"},
      {"y = sin(x)", Equal, "(y)-(sin(x))"}, {"x^2+y^2=4", Equal, "(x^2+y^2)-(4)"},
      {"x = -1", Equal, "(x)-(-1)"},         {"x^2 + y^2 < 4", Less, "(x^2+y^2)-(4)"},
      {"x <= y", Less, "(x)-(y)"},           {"x < = y", Less, "(x)-(y)"},
      {"x \xE2\x89\xA4 y", Less, "(x)-(y)"}, {"1/x > 0", Greater, "(1/x)-(0)"},
      {"x>=-y", Greater, "(x)-(-y)"},        {"x \xE2\x89\xA5 y", Greater, "(x)-(y)"},
      {"2x = y", Equal, "(2*x)-(y)"},
  };
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TRelation relation = ReadRelation(c.Typed);
    EXPECT_EQ(relation.Code, TMessageCode::None);
    EXPECT_EQ(relation.Sign, c.Sign);
    std::string message, described;
    EXPECT_EQ(CompileRelation(relation, message), CompilePostfix(c.Described, described));
    EXPECT_EQ(message, "");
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
      {"x =< y", BadExpression, 3},
      {"x+ = y", BadExpression, 3},
      {"x+(y = 1)", BadExpression, 5},
      {"x^^2 = y", BadExpression, 2},
      {"x = y^^2", BadExpression, 6},
      {"x \xE2\x89\xA4 y^^2", BadExpression, 6},
      {"x = 1..2", BadNumber, 6},
      {"1..2 = x^^2", BadNumber, 2},
      // The compiler's messages on a text with blanks.
      {"x ^^ 2", BadExpression, 3},
      {"2 2y", BadExpression, 2},
      {" 1..2", BadNumber, 3},
      {" 1 .. 2", BadExpression, 3}, // blanks part tokens: ". 2" is no number
      {"x + ", BadExpression, 4},
      {"   ", BadExpression, 3},
      {"(x2) = y", Messages::EvalBadExpression, 2},
      {"y = (x)2", Messages::EvalBadExpression, 7},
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
  const std::string power = "write x^2, not x**2",
                    certified = "tick Certified (--certified) to draw only where f is defined";
  const THintCase cases[] = {
      // The reading's own advice for what it refused.
      {"x2", {}, "write x^2 or 2*x"},
      {"y = (x+1)3", {}, "write x^2 or 2*x"},
      {"y = 1 2", {}, "write 12 or 1*2"},
      {"sin x", {}, "write sin(x)"},
      {"y = Ln x", {}, "write Ln(x)"},
      {"y=sqrtx", {}, "write sqrt(x)"},
      {"y = log x", {}, "write log(x)"},
      {"sec(x) = y", {}, "unknown function sec"},
      {"y = 2 cot (x)", {}, "unknown function cot"},
      // The table's slips.
      {"x**2 + y**2 - 4", {}, power},
      {"y - ln(x)", {.VarX = -1}, certified},
      {"y = sqrt(x)", {.VarX = -1}, certified},
      {"1/x", {}, certified},
      {"arcsin(x)", {.VarX = 2}, certified},
      {"arccos(x)", {.VarX = 2}, certified},
      {"x^0.5", {.VarX = -1}, certified},
      {"tan(x)", {.VarX = 1.5707963267948966}, certified},
      {"log(x) = y", {}, certified},
      {"y = log(2, x)", {.VarX = -1}, certified},
      {"acosh(x)", {.VarX = 0.5}, certified},
      {"atanh(x)", {.VarX = 1}, certified},
      {"atan2(y, x)", {}, certified},
      {"mod(x, y)", {.VarX = 1}, certified},
      // Texts that draw now, and slips away from the caret.
      {"2x", {}, ""},
      {"e^x - y", {}, ""},
      {"y = 1e-3*x", {}, ""},
      {"sin(x)+2x", {.VarX = 1}, ""},
      {"fa(x)", {.VarX = 0.5}, ""},
      {"x^^2", {}, ""},
      {"x^^2 + x2", {}, ""},
      {"x + 1", {}, ""},
      {"y-LOG(x)", {.VarX = 2}, ""},
      {"max(1,5) = floor(x)", {}, ""},
  };
  for (const THintCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(HintOf(c.Typed, c.At), c.Hint);
  }
}

} // namespace
