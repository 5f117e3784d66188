#include "environment_language.h"

#include <cstdlib>
#include <string_view>

TMessageLanguage LanguageFromEnvironment() {
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (locale.empty() || locale == "C" || locale.starts_with("C.") || locale == "POSIX") return TMessageLanguage::Czech;
  // The language is what comes before the territory, the code set and the modifier.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  return language == "cs" ? TMessageLanguage::Czech : TMessageLanguage::English;
}
