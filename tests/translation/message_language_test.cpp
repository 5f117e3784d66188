/*
 * Checks how engine messages reach a reader in Czech or English and how that language is chosen.
 * The engine's constants are themselves the Czech text, so ShownMessage takes that text and
 * returns it unchanged when it has no English for it. The language comes from an exact name, a
 * locale string or the environment, whose deciding value is judged like a locale string. The
 * environment belongs to the whole process, so each case there sets or clears all three variables
 * before asking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/messages.h"
#include "translation/message_language.h"

namespace {

TEST(MessageLanguage, EveryEngineMessageHasItsEnglishText) {
  struct TCase {
    const char* Czech;
    const char* English;
  };
  // BadExpression and EvalBadExpression share one English text, so an English message does not
  // tell which constant it came from.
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
  // A message added to the engine's table without its entry in the catalogue
  // would reach an English reader in Czech.
  for (const TMessageEntry& entry : MessageTable) {
    // Entries of other kinds are not required to differ between the languages.
    if (entry.Kind != TMessageKind::Text && entry.Kind != TMessageKind::Domain) continue;
    const std::string english = ShownMessage(entry.Text, TMessageLanguage::English);
    // An unknown text comes back as it went in, so equality here means a missing entry.
    EXPECT_NE(english, entry.Text);
    // Only printable ASCII, 0x20 to 0x7e, passes; the UTF-8 bytes of an accented letter fail
    // whether char is signed or not.
    EXPECT_TRUE(std::all_of(english.begin(), english.end(), [](char c) { return c > 0x1f && c < 0x7f; })) << english;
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

TEST(MessageLanguage, OfLocale) {
  using enum TMessageLanguage;
  // The language part must be cs as a whole: csb_PL begins with the same letters yet gives
  // English. C may carry an encoding, POSIX may not, and case matters, as Cs_CZ shows.
  const std::pair<const char*, TMessageLanguage> cases[] = {
      {"", Czech},
      {"C", Czech},
      {"C.UTF-8", Czech},
      {"C.utf8", Czech},
      {"POSIX", Czech},
      {"cs", Czech},
      {"cs_CZ.UTF-8", Czech},
      {"cs_CZ", Czech},
      {"cs@latin", Czech},
      {"en_US.UTF-8", English},
      {"en", English},
      {"de_DE.UTF-8", English},
      {"csb_PL", English},
      {"Cs_CZ", English},
      {"CZ", English},
      {"POSIX.UTF-8", English},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(MessageLanguageOfLocale(locale), language) << locale;
}

// The first non-empty of LC_ALL, LC_MESSAGES and LANG decides; none is Czech.
TEST(MessageLanguage, FromEnvironment) {
  using enum TMessageLanguage;
  struct TCase {
    const char *All, *Messages, *Lang; // nullptr: unset
    TMessageLanguage Language;
  };
  const TCase cases[] = {
      {nullptr, nullptr, nullptr, Czech},
      {"", "", "", Czech},
      {nullptr, nullptr, "en_US.UTF-8", English},
      {"", "", "en_US.UTF-8", English},
      {nullptr, "cs_CZ.UTF-8", "en_US.UTF-8", Czech},
      {"C", "en_US.UTF-8", "en_US.UTF-8", Czech},
      {"en_GB", "cs_CZ.UTF-8", "cs_CZ.UTF-8", English},
      {"", "POSIX", "en_US.UTF-8", Czech},
      {"xx_YY.not-installed", nullptr, nullptr, English},
  };
  for (const TCase& c : cases) {
    const std::pair<const char*, const char*> variables[] = {
        {"LC_ALL", c.All}, {"LC_MESSAGES", c.Messages}, {"LANG", c.Lang}};
    // The 1 lets setenv replace what the previous case left. Unset and empty are separate inputs,
    // so nullptr must remove the variable.
    for (const auto& [name, value] : variables) value ? setenv(name, value, 1) : unsetenv(name);
    EXPECT_EQ(MessageLanguageFromEnvironment(), c.Language)
        << (c.All ? c.All : "-") << ' ' << (c.Messages ? c.Messages : "-") << ' ' << (c.Lang ? c.Lang : "-");
  }
}

} // namespace
