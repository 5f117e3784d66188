#pragma once
// The language in which a person reads the engine's messages. The engine
// keeps its Czech texts; they are translated only where they are shown.
#include <optional>
#include <string>
#include <string_view>

enum class TMessageLanguage { Czech, English };

// "cs" or "en"; nothing for any other text.
std::optional<TMessageLanguage> MessageLanguageNamed(std::string_view name);

// The message as shown in the language: Czech is the text itself; English is
// its translation from the embedded catalogue, or the text itself when the
// catalogue has none (a text that is no engine message, such as a fault).
std::string ShownMessage(const std::string& message, TMessageLanguage language);
