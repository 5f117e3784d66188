#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "described_reading.h"
#include "engine/compiler.h"
#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/operation_table.h"
#include "engine/relation.h"

namespace {

// The program of a typed text, or of a text of the described language.
TPostfixProgram Typed(const std::string& text) {
  std::string message;
  const TPostfixProgram program = CompileRelation(ReadRelation(text), message);
  EXPECT_EQ(message, "") << text;
  return program;
}

TPostfixProgram Described(const std::string& text) {
  std::string message;
  const TPostfixProgram program = CompilePostfix(text, message);
  EXPECT_EQ(message, "") << text;
  return program;
}

struct TMeaningCase {
  std::string Typed;
  std::string Described; // the same program in the described language
};

// Each rule of the notation, as the program the described language spells
// out in full.
TEST(FrontEnd, ReadsTheNotationAsTheDescribedLanguageWritesIt) {
  const std::string e = "2.718281828459045"; // the double nearest Euler's number
  const TMeaningCase cases[] = {
      // Implicit products: the precedence of "*", and where a number may follow.
      {"2x", "2*x"},
      {"2 x", "2*x"},
      {"x y", "x*y"},
      {"2(x+1)", "2*(x+1)"},
      {"(x-1)(x+1)", "(x-1)*(x+1)"},
      {"x(x-3)", "x*(x-3)"},
      {"3sin(x)", "3*sin(x)"},
      {"2pi", "2*pi"},
      {"2\u03C0 x", "2*pi*x"},
      {"|x||y|", "abs(x)*abs(y)"},
      {"1/2x", "(1/2)*x"},
      {"2x^2", "2*(x^2)"},
      {"-2x", "-(2*x)"},
      {"(x+1) 2", "(x+1)*2"},
      {"x 2", "x*2"},
      {"|x| 2^x", "abs(x)*2^x"},
      {"sin(x) cos(y)", "sin(x)*cos(y)"},
      {"x/y z", "x/y*z"},
      // Runs of letters, read from the left.
      {"xy", "x*y"},
      {"pix", "pi*x"},
      {"ex", e + "*x"},
      {"2xy", "2*x*y"},
      {"xsin(y)", "x*sin(y)"},
      {"ssqrt (x)", "s*sqrt(x)"},
      {"sqr(x)sqrt(y)", "sqr(x)*sqrt(y)"},
      {"asin(x)+ACOS(y)-atan(k)", "arcsin(x)+arccos(y)-arctan(k)"},
      {"tn", "t*n"},
      // Bars.
      {"|x|", "abs(x)"},
      {"||x| - 1|", "abs(abs(x)-1)"},
      {"|x - |y||", "abs(x-abs(y))"},
      {"|-x|", "abs(-x)"},
      {"y=|x|", "(y)-(abs(x))"},
      // Signs.
      {"2^-x", "2^(-x)"},
      {"2^-x^2", "(2^(-x))^2"},
      {"2^3^2", "(2^3)^2"},
      {"2^-3x", "2^(-3)*x"},
      {"2^+x", "2^x"},
      {"-x^2", "-x^2"},
      {"x = -y", "(x)-(-y)"},
      // Constants and numbers.
      {"e", e},
      {"E^x", e + "^x"},
      {"2e", "2*" + e},
      {"2e-x", "2*" + e + "-x"},
      {"1e-3", "0.001"},
      {"2.5E10", "25000000000"},
      {"1e+5", "100000"},
      {"1,5e2", "150"},
      {"1e-400", "0"},
      {"\u03C0", "pi"},
      // The decimal comma where no function takes two arguments.
      {"1,5", "1.5"},
      {"sin(1,5)", "sin(1.5)"},
      // Unicode signs and blanks.
      {"x\u00B2 \u2212 y\u00B3", "x^2-y^3"},
      {"x\u00B2y", "x^2*y"},
      {"x\u00B7y \u00D7 2 \u00F7 3", "x*y*2/3"},
      {"x\u00A0y", "x*y"},
      {"x \u2264 y", "(x)-(y)"},
  };
  for (const TMeaningCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    EXPECT_EQ(Typed(c.Typed), Described(c.Described));
  }
}

struct TRefusalCase {
  std::string Typed;
  const char* Message;
  int Column; // in typed characters
  std::string Hint;
};

// Every refusal with its message, caret and advice.
TEST(FrontEnd, RefusesWithMessageCaretAndHint) {
  using namespace Messages;
  const TRefusalCase cases[] = {
      // A number directly after an operand, two numbers with only blanks between.
      {"x2", EvalBadExpression, 1, "write x^2 or 2*x"},
      {"(x)2", EvalBadExpression, 3, "write x^2 or 2*x"},
      {"|x|2+y", EvalBadExpression, 3, "write x^2 or 2*x"},
      {"x2+*y", BadExpression, 1, "write x^2 or 2*x"},
      {"1 2", BadExpression, 2, "write 12 or 1*2"},
      {"1 000", BadExpression, 2, "write 12 or 1*2"},
      {"y = 2^3 4", BadExpression, 8, "write 12 or 1*2"},
      {"x\u00B2 2", BadExpression, 3, "write 12 or 1*2"},
      // Names.
      {"sinx", BadExpression, 3, "write sin(x)"},
      {"sin x", BadExpression, 4, "write sin(x)"},
      {"LN x", BadExpression, 3, "write LN(x)"},
      {"exp", BadExpression, 3, "write exp(x)"},
      {"sqrtx", BadExpression, 4, "write sqrt(x)"},
      {"sec(x)", BadExpression, 0, "unknown function sec"},
      {"y = cot (x)", BadExpression, 4, "unknown function cot"},
      {"d", BadExpression, 0, ""},
      {"x+dy", BadExpression, 2, ""},
      {"si", BadExpression, 2, ""},  // ends before "sin(" could
      {"tax", BadExpression, 2, ""}, // "ta" may begin "tan(", "tax" cannot
      // Bars and brackets.
      {"|x", BadExpression, 0, ""},
      {"x|", BadExpression, 1, ""},
      {"sin(|x+", BadExpression, 4, ""},
      {"y = ||x| - 1", BadExpression, 4, ""},
      {"(|x)|", BadExpression, 3, ""},
      {"x)", BadExpression, 1, ""},
      {"\u230Ax", BadExpression, 0, ""},
      {"x\u230B", BadExpression, 1, ""},
      // Signs.
      {"x*-y", BadExpression, 2, ""},
      {"2^--x", BadExpression, 3, ""},
      {"-+x", BadExpression, 1, ""},
      // Numbers.
      {"1e999", BadNumber, 0, ""},
      {"x+2.5E+99999", BadNumber, 2, ""},
      {"1..2", BadNumber, 2, ""},
      {"1..2)+(x", BadNumber, 2, ""},
      {"1..2+)", BadExpression, 2, ""},
      {"1..2 = x^^2", BadNumber, 2, ""},
      {".5", BadExpression, 0, ""},
      {"5.", BadExpression, 2, ""},
      {"x,5", BadExpression, 1, ""},
      // Characters, columns counted in characters.
      {"x\u00B2+\u017E", BadExpression, 3, ""},
      {"\u03C0 \u2264 y \u2264 \u017E", BadExpression, 8, ""},
      {"x;", BadExpression, 1, ""},
      {"x\xC7y", BadExpression, 1, ""},
      {"x\xE0\x80\xAFy", BadExpression, 1, ""}, // "/" written in three bytes
      {"", BadExpression, 0, ""},
      {"  ", BadExpression, 2, ""},
  };
  for (const TRefusalCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const TRelation relation = ReadRelation(c.Typed);
    EXPECT_STREQ(MessageText(relation.Code), c.Message);
    EXPECT_EQ(relation.Column, c.Column);
    EXPECT_EQ(relation.Hint, c.Hint);
  }
}

// A refused text keeps the first sign it holds.
TEST(FrontEnd, KeepsTheFirstSignOfARefusedText) {
  EXPECT_EQ(ReadRelation("x^^2 < y").Sign, TRelationSign::Less);
  EXPECT_EQ(ReadRelation("(x > y)").Sign, TRelationSign::Greater);
  EXPECT_EQ(ReadRelation("x = y < 2").Sign, TRelationSign::Equal);
}

// The parameters a text names, and only those: names and constants hold
// their letters.
TEST(FrontEnd, FindsTheVariablesTheTextNames) {
  const std::array<bool, VariableCount> used = VariablesUsed(ReadRelation("sqrt(x) + t e = pi k"));
  std::string letters;
  for (int i = 0; i < VariableCount; ++i)
    if (used[static_cast<std::size_t>(i)]) letters += VariableTable[i].Letter;
  EXPECT_EQ(letters, "XTK");
}

// A row taking two or more arguments, if the table has one.
const TOperation* MultiArgumentRow() {
  for (const TOperation& entry : OperationTable::Entries)
    if (!entry.Name.empty() && entry.Arity >= 2) return &entry;
  return nullptr;
}

TEST(FrontEnd, ACommaSeparatesTheArgumentsOfAFunctionOfTwo) {
  const TOperation* row = MultiArgumentRow();
  if (!row) GTEST_SKIP() << "no function of two arguments in the table";
  const std::string name(row->Name);
  const TRelation relation = ReadRelation(name + "(1,5)");
  ASSERT_EQ(relation.Code, TMessageCode::None);
  ASSERT_EQ(relation.Nodes.size(), 3u);
  EXPECT_EQ(relation.Nodes[0].Value, 1.0L);
  EXPECT_EQ(relation.Nodes[1].Value, 5.0L);
  EXPECT_EQ(relation.Nodes[2].Tag, row->Tag);
  // Inside parentheses of their own, a decimal comma again.
  EXPECT_EQ(ReadRelation(name + "((1,5), 2)").Nodes[0].Value, 1.5L);
  // A domain error points at the function, a text error at the argument.
  EXPECT_EQ(ReadRelation(name + "(x, 2..3)").Column, static_cast<int>(name.size()) + 6);
  if ((row->Flags & OpFlag::Variadic) != 0) {
    const TRelation chain = ReadRelation(name + "(x,y,k)");
    ASSERT_EQ(chain.Code, TMessageCode::None);
    EXPECT_EQ(chain.Nodes.size(), 5u); // x y f k f: a chain from the left
    EXPECT_EQ(chain.Nodes[2].Tag, row->Tag);
  } else {
    EXPECT_EQ(ReadRelation(name + "(x,y,k)").Column, static_cast<int>(name.size()) + 4);
  }
}

TEST(FrontEnd, BracketsAreFloorAndCeilWhenTheTableHasThem) {
  const TOperation* floor = OperationTable::FunctionByName("FLOOR", 1);
  const TOperation* ceil = OperationTable::FunctionByName("CEIL", 1);
  if (!floor || !ceil) {
    EXPECT_EQ(ReadRelation("y = \u230Ax\u230B").Column, 4);
    GTEST_SKIP() << "no floor and ceil in the table";
  }
  EXPECT_EQ(Typed("\u230Ax\u230B \u2308y\u2309"), Typed("floor(x)*ceil(y)"));
}

// The functions through the whole front end, text to value, and the comma
// rule: inside a function of two or more arguments a comma separates them,
// elsewhere it is the decimal comma.
TEST(FrontEnd, ReadsTheFunctionsToTheirValues) {
  struct TValueCase {
    std::string Text;
    TVariables At;
    double Value;
  };
  const double pi = 3.141592653589793;
  const TValueCase cases[] = {
      {"max(1,5)", {}, 5.0},
      {"min(3,1,2)", {}, 1.0},
      {"MAX(x, -x, 2)", {.VarX = -3}, 3.0},
      {"max((1,5), 1)", {}, 1.5},
      {"log(1000)", {}, 3.0},
      {"log(2, 8)", {}, 3.0},
      {"log(10, (0,01))", {}, -2.0},
      {"mod(-7, 3)", {}, 2.0},
      {"mod(7, -3)", {}, -2.0},
      {"mod(x, 1)", {.VarX = -0.25}, 0.75},
      {"atan2(1, -1)", {}, 3 * pi / 4},
      {"atan2(0, -1)", {}, pi},
      {"atan2(-1, 0)", {}, -pi / 2},
      {"\u230A-2.5\u230B", {}, -3.0},
      {"\u2308x\u2309", {.VarX = -2.5}, -2.0},
      {"floor(x)", {.VarX = 2}, 2.0},
      {"ceil(2,5)", {}, 3.0},
      {"sgn(0)", {}, 0.0},
      {"sign(x)", {.VarX = -1e-300}, -1.0},
      {"asin(1)", {}, pi / 2},
      {"acos(-1)", {}, pi},
      {"atan(1)", {}, pi / 4},
      {"sinh(1)", {}, std::sinh(1.0)},
      {"cosh(0)", {}, 1.0},
      {"tanh(-1)", {}, std::tanh(-1.0)},
      {"asinh(1)", {}, std::asinh(1.0)},
      {"arcosh(1)", {}, 0.0},
      {"atanh(0,5)", {}, std::atanh(0.5)},
      {"cbrt(-8)", {}, -2.0},
      {"sin(1,5)", {}, std::sin(1.5)},
      {"2max(x, 1)", {.VarX = 3}, 6.0},
  };
  for (const TValueCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string message;
    const double value = EvaluatePostfix(c.At, Typed(c.Text), message);
    EXPECT_EQ(message, "");
    EXPECT_DOUBLE_EQ(value, c.Value);
  }
}

// Outside a domain a function stops the run with its message, the caret
// under the function: log(1,5) is a logarithm to base 1.
TEST(FrontEnd, FunctionsRefuseOutsideTheirDomains) {
  struct TDomainCase {
    std::string Text;
    std::string Message;
    int Column;
  };
  const TDomainCase cases[] = {
      {"y - log(1,5)", Messages::BadLogBase, 4},     {"log(0, 5)", Messages::BadLogBase, 0},
      {"log(2, -1)", Messages::BadLogBase, 0},       {"1 + log(x)", Messages::BadLogArgument, 4},
      {"mod(1, x)", Messages::DivisionByZero, 0},    {"atan2(0, x)", Messages::BadAtan2Argument, 0},
      {"acosh(0,5)", Messages::BadAcoshArgument, 0}, {"atanh(-1)", Messages::BadAtanhArgument, 0},
      {"asin(2)", Messages::BadArcsinArgument, 0},
  };
  for (const TDomainCase& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string message;
    EvaluatePostfix({}, Typed(c.Text), message);
    EXPECT_EQ(message, c.Message);
    EXPECT_EQ(TypedEvaluationErrorColumn(c.Text, {}), c.Column);
  }
}

// Random sums and products of operands, written once with every product as
// "*" and once with the products implicit: the same program, so the same
// picture.
TEST(FrontEnd, ImplicitProductsMeanWhatTheStarMeans) {
  std::mt19937 random(24);
  const std::vector<std::string> operands = {"x", "y", "pi", "e", "(x+1)", "sin(x)", "|y-1|", "\u03C0", "t", "x^2"};
  const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  for (int i = 0; i < 300; ++i) {
    std::string starred, implicit;
    for (int term = 0, terms = 1 + static_cast<int>(random() % 3); term < terms; ++term) {
      const std::string sign = term == 0 ? "" : pick({" + ", " - "});
      starred += sign;
      implicit += sign;
      const std::string number = std::to_string(random() % 20);
      const bool numbered = random() % 2 == 0;
      if (numbered) {
        starred += number;
        implicit += number;
      }
      for (int factor = 0, factors = 1 + static_cast<int>(random() % 3); factor < factors; ++factor) {
        const std::string operand = pick(operands);
        starred += (numbered || factor > 0 ? "*" : "") + operand;
        implicit += (random() % 2 == 0 ? " " : "") + operand;
      }
    }
    SCOPED_TRACE(implicit);
    const TPostfixProgram a = Typed(starred), b = Typed(implicit);
    for (std::size_t slot = 0; slot < a.size() && a[slot].Tag != Token::End; ++slot) ASSERT_EQ(a[slot], b[slot]);
  }
}

// The parser keeps its stack on the heap: ten thousand open parentheses
// read within a 256 KB stack, in a child process that has only that.
TEST(FrontEnd, TenThousandParenthesesReadWithinASmallStack) {
  const std::string text = std::string(10000, '(') + "x" + std::string(10000, ')');
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{256 * 1024, 256 * 1024};
    if (setrlimit(RLIMIT_STACK, &limit) != 0) _exit(2);
    const TRelation relation = ReadRelation(text);
    _exit(relation.Code == TMessageCode::None && relation.Nodes.size() == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // One more is over the described limit of pending entries.
  EXPECT_EQ(ReadRelation("(" + text + ")").Column, 10000);
}

// Texts of the described engine's tests and corners, and random texts over
// its alphabet: the same program, or the same message and caret (where the
// front end does not read further).
TEST(FrontEnd, AgreesWithTheDescribedEngine) {
  const std::vector<std::string> texts = {
      "x^2+y^2-2",
      "y-sin(x)",
      "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2",
      "2^3^2",
      "8/2/2",
      "-x^2",
      "-x*y",
      "-x+y",
      "(-x)^2",
      "sin(x)^2",
      "2^sin(x)",
      "sin(cos(x))",
      "pi",
      "1,5*x",
      "((((x))))",
      "1..2",
      "x+1.2.3",
      ")x(",
      "x*-y",
      "2x",
      "x2",
      "(x)(y)",
      "pi(x)",
      "2sin(x)",
      "x^^2",
      "sin(x",
      "(x+y))",
      "",
      "x+",
      "-",
      "((x)",
      "e",
      "ARCCO",
      "5.",
      "sqrt",
      "1e5",
      "sinx",
      "pix",
      "xy",
      "Sin(X)+dx",
      "()",
      "sin()",
      "*x",
      "(+)",
      ".5",
      "x.5",
      "1..2+)",
      "x y",
      " x",
      "sin (x)",
      "x+\xC5\xBE",
      "x\xC7y",
      "x;",
      "(+x)",
      "+x",
      "fa(3)",
      "arccos(x)",
      "sqr(x)*sqrt(y)",
      "abs(x)-ln(y)+exp(t)-tan(z)+arctan(k)+arcsin(n)",
      "s+n",
      "t",
      "x^-2",
      "1..2)x(",
      "1..2)+(x",
      "x2+*y",
      "x2+1..2",
      "log(x)",
      "sec(x)",
      "ta(x)",
      "5.x",
      "1..x",
      "x)1..2(",
  };
  std::vector<std::string> all = texts;
  std::mt19937 random(24);
  const std::string alphabet = "xy12.,()+-*/^sinpealbqt";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    for (std::size_t k = 0, length = random() % 14; k < length; ++k) text += alphabet[random() % alphabet.size()];
    all.push_back(text);
  }
  for (const std::string& text : all) {
    const std::string difference = DescribedReading::Difference(text);
    EXPECT_TRUE(difference.empty()) << "'" << text << "': " << difference;
  }
}

} // namespace
