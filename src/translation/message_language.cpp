/*
 * Picks the display language from a name, a locale or the environment, and turns a Czech message
 * into English by looking up its exact text in a table compiled into the program.
 */
#include "translation/message_language.h"

#include <cstdlib>

namespace {

struct TTranslation {
  std::string_view Source, Translation;
};

constexpr TTranslation EnglishMessages[] = {
#include "implicurve_en.inc"
};

} // namespace

std::optional<TMessageLanguage> MessageLanguageNamed(std::string_view name) {
  if (name == "cs") return TMessageLanguage::Czech;
  if (name == "en") return TMessageLanguage::English;
  return std::nullopt;
}

TMessageLanguage MessageLanguageOfLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") return TMessageLanguage::Czech;
  // language[_territory][.codeset][@modifier]
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  // The whole language part is compared, not a prefix: "cs_CZ.UTF-8" is cut to "cs", but "csb_PL"
  // to "csb", which gives English.
  return language == "cs" ? TMessageLanguage::Czech : TMessageLanguage::English;
}

TMessageLanguage MessageLanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty string is passed over like an unset one.
    if (value && *value) return MessageLanguageOfLocale(value);
  }
  return TMessageLanguage::Czech;
}

std::string ShownMessage(const std::string& message, TMessageLanguage language) {
  if (language == TMessageLanguage::Czech) return message;
  for (const TTranslation& each : EnglishMessages)
    if (each.Source == message) return std::string(each.Translation);
  return message;
}
