/*
 * Pins down how expression text becomes a postfix program, from single tokens up to the capacity
 * limits. The token checks call ScanToken directly, while the others hand whole texts to
 * CompilePostfix, which returns the program and reports through the caller's errorText. Expected
 * programs are written in a short notation that ProgramOf expands and SameProgram compares. A
 * compile ends in one of three ways: a program with an empty message, a refusal with a message and
 * only end tags, or a thrown TArithFault that leaves errorText as it was.
 */
#include "engine/compiler.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <string>

#include "engine/arith_fault.h"
#include "engine/messages.h"
#include "program_notation.h"

namespace {

// Slot by slot, values bit for bit, so every unused slot is checked too.
testing::AssertionResult SameProgram(const TPostfixProgram& actual, const TPostfixProgram& expected) {
  for (std::size_t i = 0; i < PostfixSlots; ++i) {
    const TPostfixSlot& a = actual[i];
    const TPostfixSlot& e = expected[i];
    // Comparing bits tells -0.0 from 0.0, which == would treat as equal, and lets a NaN match an
    // identical NaN.
    if (a.Tag != e.Tag || std::bit_cast<std::uint64_t>(a.Value) != std::bit_cast<std::uint64_t>(e.Value))
      return testing::AssertionFailure() << "slot " << i << ": tag 0x" << std::hex << int(a.Tag) << " value " << a.Value
                                         << ", expected tag 0x" << int(e.Tag) << " value " << e.Value;
  }
  return testing::AssertionSuccess();
}

// Positions count from 1. A failed scan is recorded but does not stop the test, so the caller's
// own checks still run on the token returned.
TScannedToken Scan(std::string_view tokens, std::size_t position) {
  TScannedToken token;
  EXPECT_TRUE(ScanToken(tokens, position, token));
  return token;
}

TEST(ScanToken, ReadsNumbersWithTheirLength) {
  const TScannedToken number = Scan("12.5+X", 1);
  EXPECT_EQ(number.Kind, '$');
  EXPECT_EQ(number.Value, 12.5);
  EXPECT_EQ(number.Length, 4u);

  // Position 3 of "X+0.25" is the "0", so the scan starts in the middle of the text and runs to
  // its end.
  const TScannedToken tail = Scan("X+0.25", 3);
  EXPECT_EQ(tail.Kind, '$');
  EXPECT_EQ(tail.Value, 0.25);
  EXPECT_EQ(tail.Length, 4u);
}

TEST(ScanToken, ReadsOtherTokensAsOneCharacter) {
  for (const char c : std::string_view("+(XP\xC7\xD3")) {
    const std::string tokens(1, c);
    // The "2" that follows shows that a one-character token does not draw in a digit after it.
    const TScannedToken token = Scan(tokens + "2", 1);
    // Where plain char is signed, \xC7 would compare as -57 instead of 199 without this cast.
    EXPECT_EQ(token.Kind, static_cast<unsigned char>(c));
    EXPECT_EQ(token.Length, 1u);
  }
}

TEST(ScanToken, PastTheEndGivesFalseAndLeavesTheTokenAlone) {
  TScannedToken token;
  token.Kind = 'Q';
  token.Length = 7;
  // "X+1" has three characters, so 4 is the first position past the end; in the empty text that is
  // already position 1.
  EXPECT_FALSE(ScanToken("X+1", 4, token));
  EXPECT_FALSE(ScanToken("", 1, token));
  EXPECT_EQ(token.Kind, 'Q');
  EXPECT_EQ(token.Length, 7u);
}

// The exponent letter never comes through the normalizer, but the number's
// extent and its conversion follow the same rules.
TEST(ScanToken, TakesAnExponentAndReportsWhatDoesNotConvert) {
  // Kind '#' marks a number whose whole extent is taken although it does not convert: "1.2.3+X"
  // gives up five characters and stops at the "+". A sign belongs to the number only right after
  // the exponent letter, so "2.5E-3)" has length 6 but "7-2" ends after the 7.
  struct TCase {
    std::string Tokens;
    unsigned char Kind;
    std::size_t Length;
    double Value;
  } const cases[] = {
      {"1E5*X", '$', 3, 1e5},   {"2.5E-3)", '$', 6, 2.5e-3}, {"1E+", '#', 3, 0.0},   {"1..2", '#', 4, 0.0},
      {"1.2.3+X", '#', 5, 0.0}, {".", '#', 1, 0.0},          {"1E5E3", '#', 5, 0.0}, {"7-2", '$', 1, 7.0},
  };
  for (const TCase& c : cases) {
    const TScannedToken token = Scan(c.Tokens, 1);
    EXPECT_EQ(token.Kind, c.Kind) << c.Tokens;
    EXPECT_EQ(token.Length, c.Length) << c.Tokens;
    // For '#' the 0.0 in the table is only a filler, so the value is not compared.
    if (c.Kind == '$') { EXPECT_EQ(token.Value, c.Value) << c.Tokens; }
  }
}

struct TCompileCase {
  std::string Text;
  std::string Program; // in the notation of program_notation.h
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// TCompileCase. Failures then show the text instead of raw bytes.
void PrintTo(const TCompileCase& c, std::ostream* out) { *out << "'" << c.Text << "'"; }

class CompilePostfixTable : public testing::TestWithParam<TCompileCase> {};

TEST_P(CompilePostfixTable, GivesTheProgramSlotBySlot) {
  std::string errorText = Messages::DivisionByZero; // any earlier message is cleared on success
  const TPostfixProgram program = CompilePostfix(GetParam().Text, errorText);
  EXPECT_EQ(errorText, "");
  EXPECT_TRUE(SameProgram(program, ProgramOf(GetParam().Program)));
}

// The rows fix precedence and grouping. Equal operators group from the left, even powers: "2^3^2"
// is (2^3)^2 = 64, not 2^9 = 512. A leading minus takes in powers and products but not sums, so
// "-x^2" negates the square while "-x+y" negates x alone. A comma is read as a decimal point.
INSTANTIATE_TEST_SUITE_P(
    Programs, CompilePostfixTable,
    testing::Values(TCompileCase{"x^2+y^2-2", "X 2 ^ Y 2 ^ + 2 -"}, TCompileCase{"y-sin(x)", "Y X SIN -"},
                    TCompileCase{"((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", "X Y + 3 ^ Y X - 2 ^ + X 2 ^ * 2 X Y + 2 ^ * -"},
                    TCompileCase{"x^3+y^3-6*x*y", "X 3 ^ Y 3 ^ + 6 X * Y * -"}, TCompileCase{"2^3^2", "2 3 ^ 2 ^"},
                    TCompileCase{"8/2/2", "8 2 / 2 /"}, TCompileCase{"x-y-z", "X Y - Z -"},
                    TCompileCase{"2*x^2", "2 X 2 ^ *"}, TCompileCase{"-x^2", "X 2 ^ neg"},
                    TCompileCase{"-x*y", "X Y * neg"}, TCompileCase{"-x+y", "X neg Y +"},
                    TCompileCase{"(-x)^2", "X neg 2 ^"}, TCompileCase{"sin(x)^2", "X SIN 2 ^"},
                    TCompileCase{"2^sin(x)", "2 X SIN ^"}, TCompileCase{"sin(cos(x))", "X COS SIN"},
                    TCompileCase{"fa(3)*abs(x)/sqrt(y)", "3 FA X ABS * Y SQRT /"}, TCompileCase{"pi", "pi"},
                    TCompileCase{"1,5*x", "1.5 X *"}, TCompileCase{"((((x))))", "X"},
                    TCompileCase{"t+r+s+z+k+n", "T R + S + Z + K + N +"},
                    // Surplus operands are the evaluator's to refuse.
                    TCompileCase{"2x", "2 X"}, TCompileCase{"x(y)", "X Y"}, TCompileCase{"2sin(x)", "2 X SIN"}));

TEST(CompilePostfix, ConvertsThroughExtendedPrecision) {
  // Just above the midpoint between 1 and the next double: a direct rounding
  // gives 1 + 2^-52; through the 64-bit significand the excess is lost first
  // and the tie then goes to the even 1.
  std::string errorText;
  // The final digit adds 10^-54 to 1 + 2^-53, far less than the 2^-63 step of a 64-bit significand
  // at 1. Dropping that digit would leave an exact tie and the test would no longer tell the two
  // roundings apart.
  const TPostfixProgram program = CompilePostfix("1.000000000000000111022302462515654042363166809082031251", errorText);
  EXPECT_EQ(errorText, "");
  EXPECT_EQ(program[0].Value, 1.0);
}

TEST(CompilePostfix, TinyNumbersBecomeDenormalOrZeroSilently) {
  std::string errorText;
  // 319 zeros and a 1 make 10^-320, below DBL_MIN (about 2.2e-308) but above the smallest
  // denormal, about 4.9e-324. The 400 zeros further down make 10^-401, which rounds to 0.
  const TPostfixProgram denormal = CompilePostfix("0." + std::string(319, '0') + "1", errorText);
  EXPECT_EQ(errorText, "");
  EXPECT_GT(denormal[0].Value, 0.0);
  EXPECT_LT(denormal[0].Value, DBL_MIN);
  const TPostfixProgram zero = CompilePostfix("0." + std::string(400, '0') + "1", errorText);
  EXPECT_EQ(errorText, "");
  EXPECT_EQ(zero[0].Value, 0.0);
}

TEST(CompilePostfix, NumberBeyondDoubleRangeRaisesOverflowAndKeepsTheErrorText) {
  std::string errorText = "before";
  try {
    // A 1 with 309 zeros is 10^309, past the largest double of about 1.8e308.
    CompilePostfix("x+1" + std::string(309, '0'), errorText);
    FAIL() << "no fault";
  } catch (const TArithFault& fault) { EXPECT_EQ(fault.Kind(), TFaultKind::Overflow); }
  // A fault leaves by exception before errorText is touched, so a caller must not read an old
  // message as the outcome of this compile.
  EXPECT_EQ(errorText, "before");
  // The largest double itself compiles.
  const TPostfixProgram largest = CompilePostfix("179769313486231570" + std::string(291, '0'), errorText);
  EXPECT_EQ(errorText, "");
  // The 18 digits and 291 zeros give 1.7976931348623157e308, slightly under DBL_MAX but nearer to
  // it than to any other double.
  EXPECT_EQ(largest[0].Value, DBL_MAX);
}

struct TRefusedCase {
  std::string Text;
  std::string Message;
};

void PrintTo(const TRefusedCase& c, std::ostream* out) { *out << "'" << c.Text << "'"; }

class CompilePostfixRefusal : public testing::TestWithParam<TRefusedCase> {};

TEST_P(CompilePostfixRefusal, SetsTheMessageAndDeliversOnlyEndTags) {
  std::string errorText;
  const TPostfixProgram program = CompilePostfix(GetParam().Text, errorText);
  EXPECT_EQ(errorText, GetParam().Message);
  // "x+1.2.3" fails only after a valid start, so this also checks that no partly built program is
  // handed back.
  EXPECT_TRUE(SameProgram(program, ProgramOf("")));
}

// Counting alone would let some of these through. ")x(" has as many "(" as ")", and "2x+" has two
// operands for its "+", so "2 X +" would even evaluate; the compiler must check that each operand
// and parenthesis stands where it may.
INSTANTIATE_TEST_SUITE_P(
    Messages, CompilePostfixRefusal,
    testing::Values(TRefusedCase{"1..2", Messages::BadNumber}, TRefusedCase{"x+1.2.3", Messages::BadNumber},
                    TRefusedCase{")x(", Messages::BadExpression}, TRefusedCase{"x)+(y", Messages::BadExpression},
                    TRefusedCase{"x*-y", Messages::BadExpression}, TRefusedCase{"", Messages::BadExpression},
                    // Missing operands.
                    TRefusedCase{"x+", Messages::BadExpression}, TRefusedCase{"*x", Messages::BadExpression},
                    TRefusedCase{"(^2)", Messages::BadExpression}, TRefusedCase{"-", Messages::BadExpression},
                    TRefusedCase{"*", Messages::BadExpression}, TRefusedCase{"()", Messages::BadExpression},
                    TRefusedCase{"sin()", Messages::BadExpression}, TRefusedCase{"+", Messages::BadExpression},
                    TRefusedCase{"(-)", Messages::BadExpression}, TRefusedCase{"2x+", Messages::BadExpression},
                    TRefusedCase{"*2x", Messages::BadExpression}, TRefusedCase{"x+()", Messages::BadExpression},
                    // The first failure in reading order decides.
                    TRefusedCase{"1..2+x)+(", Messages::BadNumber}, TRefusedCase{"x)+(1..2", Messages::BadExpression}));

// x+x+...+x with `count` operands after `lead`: 2 * count - 1 tokens.
std::string SumOf(int count, std::string lead = "") {
  std::string text = lead + "x";
  for (int i = 1; i < count; ++i) text += "+x";
  return text;
}

TEST(CompilePostfixCapacity, ExactlyTenThousandEntriesFit) {
  std::string errorText;
  const TPostfixProgram program = CompilePostfix(SumOf(5000, "-"), errorText); // 1 + 1 + 2 * 4999 entries
  ASSERT_EQ(errorText, "");
  EXPECT_EQ(program[0].Tag, 'X');
  EXPECT_EQ(program[1].Tag, Token::Negation);
  // The sum groups from the left, so after the negated first x each further operand is followed at
  // once by its "+". The last pair fills slots 9998 and 9999, and the end tag checked below needs
  // one slot beyond the entry limit.
  for (std::size_t i = 2; i < MaxProgramEntries; i += 2) {
    // ASSERT stops at the first wrong slot; EXPECT could report thousands of them.
    ASSERT_EQ(program[i].Tag, 'X') << i;
    ASSERT_EQ(program[i + 1].Tag, '+') << i;
  }
  EXPECT_EQ(program[MaxProgramEntries].Tag, Token::End);
}

TEST(CompilePostfixCapacity, TenThousandAndOneEntriesAreRefused) {
  std::string errorText;
  CompilePostfix(SumOf(5001), errorText); // 2 * 5001 - 1 entries
  EXPECT_EQ(errorText, Messages::BadExpression);
  // The first part already fills the program, and "-1" adds two more entries, the number and its
  // minus.
  CompilePostfix(SumOf(5000, "-") + "-1", errorText);
  EXPECT_EQ(errorText, Messages::BadExpression);
}

TEST(CompilePostfixCapacity, TenThousandPendingEntriesFit) {
  std::string errorText;
  // Parentheses wait among the pending entries but never reach the program, so 10,000 levels still
  // compile to a single X.
  const TPostfixProgram program = CompilePostfix(std::string(10000, '(') + "x" + std::string(10000, ')'), errorText);
  EXPECT_EQ(errorText, "");
  EXPECT_TRUE(SameProgram(program, ProgramOf("X")));
  // One level more is refused although the program itself would hold one entry: the two limits are
  // separate.
  CompilePostfix(std::string(10001, '(') + "x" + std::string(10001, ')'), errorText);
  EXPECT_EQ(errorText, Messages::BadExpression);
  // Each function pushes its code and its "(".
  std::string nested = "x";
  // 5000 levels at two pending entries each make exactly 10,000, while the program needs only 5001
  // entries, so just the pending limit is put to the test. The extra "sin(" below brings it to
  // 10,002.
  for (int i = 0; i < 5000; ++i) nested = "sin(" + nested + ")";
  CompilePostfix(nested, errorText);
  EXPECT_EQ(errorText, "");
  CompilePostfix("sin(" + nested + ")", errorText);
  EXPECT_EQ(errorText, Messages::BadExpression);
}

} // namespace
