#include <gtest/gtest.h>

#include <string>

#include "engine/messages.h"
#include "translation/message_language.h"

namespace {

TEST(MessageLanguage, EveryEngineMessageHasItsEnglishText) {
  struct TCase {
    const char* Czech;
    const char* English;
  };
  const TCase cases[] = {
      {Messages::BadExpression, "Malformed expression"},
      {Messages::BadNumber, "Malformed number"},
      {Messages::EvalBadExpression, "Malformed expression"},
      {Messages::DivisionByZero, "Division by zero"},
      {Messages::BadPowerBase, "Invalid base of a real power"},
      {Messages::BadLogArgument, "Invalid argument of logarithm"},
      {Messages::UndefinedTangent, "Undefined tangent"},
      {Messages::NegativeSqrtArgument, "Negative argument of square root"},
      {Messages::BadArcsinArgument, "Invalid argument of arcsin"},
      {Messages::BadArccosArgument, "Invalid argument of arccos"},
      {Messages::BadFactorialArgument, "Invalid argument of factorial"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ShownMessage(c.Czech, TMessageLanguage::English), c.English) << c.Czech;
    EXPECT_EQ(ShownMessage(c.Czech, TMessageLanguage::Czech), c.Czech);
  }
}

TEST(MessageLanguage, OtherTextsAreShownAsTheyAre) {
  for (const char* text : {Messages::FaultOverflow, "Floating point overflow.", "", "Chybny"})
    EXPECT_EQ(ShownMessage(text, TMessageLanguage::English), text);
}

TEST(MessageLanguage, Names) {
  EXPECT_EQ(MessageLanguageNamed("cs"), TMessageLanguage::Czech);
  EXPECT_EQ(MessageLanguageNamed("en"), TMessageLanguage::English);
  EXPECT_EQ(MessageLanguageNamed("EN"), std::nullopt);
  EXPECT_EQ(MessageLanguageNamed(""), std::nullopt);
}

} // namespace
