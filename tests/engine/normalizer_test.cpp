/*
 * Checks by table what string NormalizeExpression makes of a typed expression. One parameterised
 * body compares exact strings, and three sets of rows feed it: well-formed texts, malformed ones
 * that pass through, and texts refused at once. The closing test goes further and takes function
 * names through compiler and evaluator, comparing each value with the standard library's. A change
 * in accepted spelling shows in the tables, a change in what a name computes in the last test.
 */
#include "engine/normalizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/compiler.h"
#include "engine/evaluator.h"
#include "engine/messages.h"

namespace {

// A refusal comes back in place of the token string, as the message text itself, so one string
// comparison covers both results.
const std::string Refused = Messages::BadExpression;

// In Tokens a code byte is a hex escape, which takes in each hex digit that follows it. A code
// followed by a digit or a letter from A to F, as for the text -2, has to be split into two
// adjacent literals.
struct TNormalizeCase {
  std::string Text;
  std::string Tokens; // Refused for a refused text
};

// GoogleTest finds this overload through the argument's namespace; without it a failure report
// would show the struct as raw bytes.
void PrintTo(const TNormalizeCase& c, std::ostream* out) { *out << "'" << c.Text << "'"; }

class NormalizeExpressionTable : public testing::TestWithParam<TNormalizeCase> {};

TEST_P(NormalizeExpressionTable, GivesTokenStringOrRefuses) {
  EXPECT_EQ(NormalizeExpression(GetParam().Text), GetParam().Tokens);
}

// Code bytes: 0xC7 negation, 0xC8 SIN, 0xC9 COS, 0xCA EXP, 0xCB LN, 0xCC ARCTAN,
// 0xCD TAN, 0xCE SQR, 0xCF SQRT, 0xD0 ABS, 0xD1 ARCSIN, 0xD2 ARCCOS, 0xD3 FA.
INSTANTIATE_TEST_SUITE_P(
    Accepted, NormalizeExpressionTable,
    testing::Values(TNormalizeCase{"x^2+y^2-2", "X^2+Y^2-2"}, TNormalizeCase{"y-sin(x)", "Y-\xC8(X)"},
                    TNormalizeCase{"Sin(X)", "\xC8(X)"}, TNormalizeCase{"-x^2", "\xC7X^2"},
                    TNormalizeCase{"(-x)*y", "(\xC7X)*Y"}, TNormalizeCase{"-(-x)", "\xC7(\xC7X)"},
                    TNormalizeCase{"+x", "X"}, TNormalizeCase{"(+x)", "(X)"}, TNormalizeCase{"x*(-y)", "X*(\xC7Y)"},
                    TNormalizeCase{"x-y", "X-Y"}, TNormalizeCase{"1,5*x", "1.5*X"}, TNormalizeCase{"0.5", "0.5"},
                    TNormalizeCase{"1..2", "1..2"}, TNormalizeCase{"1.2.3", "1.2.3"}, TNormalizeCase{"pi", "P"},
                    TNormalizeCase{"2*pi*x", "2*P*X"}, TNormalizeCase{"sqrt(x)", "\xCF(X)"},
                    TNormalizeCase{"sqr(x)", "\xCE(X)"}, TNormalizeCase{"s+n", "S+N"}, TNormalizeCase{"t", "T"},
                    TNormalizeCase{"k*r*z", "K*R*Z"}, TNormalizeCase{"tan(t)", "\xCD(T)"},
                    TNormalizeCase{"arccos(x)", "\xD2(X)"}, TNormalizeCase{"arcsin(x)", "\xD1(X)"},
                    TNormalizeCase{"arctan(x)", "\xCC(X)"}, TNormalizeCase{"abs(x)", "\xD0(X)"},
                    TNormalizeCase{"exp(x)", "\xCA(X)"}, TNormalizeCase{"ln(x)", "\xCB(X)"},
                    TNormalizeCase{"fa(3)", "\xD3(3)"}, TNormalizeCase{"cos(z)", "\xC9(Z)"},
                    TNormalizeCase{"sin(cos(x))", "\xC8(\xC9(X))"}));

// Texts that are no well-formed expression but pass here: the compiler or the
// evaluator refuses them.
INSTANTIATE_TEST_SUITE_P(PassedOn, NormalizeExpressionTable,
                         testing::Values(TNormalizeCase{")x(", ")X("}, TNormalizeCase{"2x", "2X"},
                                         TNormalizeCase{"x2", "X2"}, TNormalizeCase{"x(y)", "X(Y)"},
                                         TNormalizeCase{"(x)(y)", "(X)(Y)"}, TNormalizeCase{"2pi", "2P"},
                                         TNormalizeCase{"pi(x)", "P(X)"}, TNormalizeCase{"x+", "X+"},
                                         TNormalizeCase{"*x", "*X"}, TNormalizeCase{"(^2)", "(^2)"},
                                         TNormalizeCase{"-", "\xC7"}, TNormalizeCase{"+", ""},
                                         TNormalizeCase{"()", "()"}, TNormalizeCase{"sin()", "\xC8()"}));

// Several rows are near twins of rows that pass. A minus sign is taken at the start or after an
// opening parenthesis, so x*-y fails where x*(-y) passes. A number may not open or close with a
// point, yet 1..2 goes through. An unclosed ((x) fails, but )x( is passed on.
INSTANTIATE_TEST_SUITE_P(
    Refused, NormalizeExpressionTable,
    testing::Values(TNormalizeCase{"", Refused}, TNormalizeCase{"x*-y", Refused}, TNormalizeCase{"x^-2", Refused},
                    TNormalizeCase{"--x", Refused}, TNormalizeCase{"(x+)", Refused}, TNormalizeCase{".5", Refused},
                    TNormalizeCase{"5.", Refused}, TNormalizeCase{"x.5", Refused}, TNormalizeCase{"(.5)", Refused},
                    TNormalizeCase{"1e5", Refused}, TNormalizeCase{"2.5e-3", Refused}, TNormalizeCase{"x y", Refused},
                    TNormalizeCase{"sin (x)", Refused}, TNormalizeCase{"x\t", Refused}, TNormalizeCase{"x;y", Refused},
                    TNormalizeCase{"x+\xC5\xBE", Refused}, // a letter with a diacritic, UTF-8
                    TNormalizeCase{"x+\x9E", Refused},     // the same letter, one byte
                    TNormalizeCase{"\xC8(x)", Refused},    // a token code typed in
                    TNormalizeCase{"sinx", Refused}, TNormalizeCase{"sin", Refused}, TNormalizeCase{"sqrtx", Refused},
                    TNormalizeCase{"arcsinh(x)", Refused}, TNormalizeCase{"xy", Refused}, TNormalizeCase{"e", Refused},
                    TNormalizeCase{"e(x)", Refused}, TNormalizeCase{"a", Refused}, TNormalizeCase{"pix", Refused},
                    TNormalizeCase{"b+x", Refused}, TNormalizeCase{"i", Refused}, TNormalizeCase{"o", Refused},
                    TNormalizeCase{"q", Refused}, TNormalizeCase{"d", Refused}, TNormalizeCase{"x+u", Refused},
                    TNormalizeCase{"((x)", Refused}));

// What each entry of the names means, held against the mathematics library:
// the first is never matched, the last is the constant, every other one
// calls the function it names. A name that is misspelt, missing, moved into
// the first or last place, or led to another function's code fails here.
TEST(FunctionNames, EachEntryReadsAsWhatItNames) {
  // Reference is a plain function pointer, to which the captureless lambdas convert; the wrapping
  // also settles which overload of a library function is meant. At must lie in the function's
  // domain.
  struct TMeaning {
    std::string_view Name;
    double (*Reference)(double);
    double At;
  };
  // 0.3 lies in the domain of arcsin, arccos, ln and sqrt and keeps close functions apart: sin
  // gives 0.2955, arctan 0.2915, arcsin 0.3047 and tan 0.3093. ABS takes -0.3, so that handing
  // back the argument unchanged would fail, and FA takes 4, where tgamma(5) is 24.
  const TMeaning functions[] = {
      {"ABS", [](double x) { return std::fabs(x); }, -0.3},   {"SIN", [](double x) { return std::sin(x); }, 0.3},
      {"SQR", [](double x) { return x * x; }, 0.3},           {"SQRT", [](double x) { return std::sqrt(x); }, 0.3},
      {"COS", [](double x) { return std::cos(x); }, 0.3},     {"ARCTAN", [](double x) { return std::atan(x); }, 0.3},
      {"ARCSIN", [](double x) { return std::asin(x); }, 0.3}, {"ARCCOS", [](double x) { return std::acos(x); }, 0.3},
      {"EXP", [](double x) { return std::exp(x); }, 0.3},     {"LN", [](double x) { return std::log(x); }, 0.3},
      {"TAN", [](double x) { return std::tan(x); }, 0.3},     {"FA", [](double x) { return std::tgamma(x + 1); }, 4},
  };
  // Twelve rows plus the first and last entries make 14 names, so a name added to FunctionNames
  // needs a row here. The assertion also stops the test before front and back could meet an empty
  // list.
  ASSERT_EQ(FunctionNames.size(), 2 + std::size(functions));
  EXPECT_EQ(FunctionNames.front(), "E");
  EXPECT_EQ(NormalizeExpression("e(x)"), Refused);
  EXPECT_EQ(FunctionNames.back(), "PI");
  std::string message;
  EXPECT_EQ(EvaluatePostfix({}, CompilePostfix("pi", message), message), std::numbers::pi);
  for (std::size_t i = 1; i + 1 < FunctionNames.size(); ++i) {
    const std::string_view name = FunctionNames[i];
    SCOPED_TRACE(std::string(name));
    const auto meaning =
        std::find_if(std::begin(functions), std::end(functions), [&](const TMeaning& m) { return m.Name == name; });
    ASSERT_NE(meaning, std::end(functions));
    const TPostfixProgram program = CompilePostfix(std::string(name) + "(x)", message);
    const double value = EvaluatePostfix({.VarX = meaning->At}, program, message);
    EXPECT_EQ(message, "");
    // The allowed error is relative, a few units in the last place: for FA at 4 it is 24 * 1e-15,
    // or 2.4e-14. The constant above is held to exact equality instead.
    EXPECT_NEAR(value, meaning->Reference(meaning->At), 1e-15 * std::fabs(meaning->Reference(meaning->At)));
  }
}

} // namespace
