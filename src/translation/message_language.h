#pragma once
// The language in which a person reads the engine's messages. The engine
// keeps its Czech texts; they are translated only where they are shown.
#include <optional>
#include <string>
#include <string_view>

enum class TMessageLanguage { Czech, English };

// "cs" or "en"; nothing for any other text.
std::optional<TMessageLanguage> MessageLanguageNamed(std::string_view name);

// The language of a locale's name, installed or not: Czech for an empty name,
// "C", "C.<anything>" and "POSIX" (so a bare environment shows the messages
// as written) and for the language cs ("cs", "cs_CZ.UTF-8", "cs@latin");
// English for any other.
TMessageLanguage MessageLanguageOfLocale(std::string_view locale);

// The language of the environment: that of the first non-empty of LC_ALL,
// LC_MESSAGES and LANG (MessageLanguageOfLocale), Czech when none is set.
TMessageLanguage MessageLanguageFromEnvironment();

// The message as shown in the language: Czech is the text itself; English is
// its translation from the table made from implicurve_en.ts at build time, or
// the text itself when the table has none (a text that is no engine message,
// such as a fault).
std::string ShownMessage(const std::string& message, TMessageLanguage language);
