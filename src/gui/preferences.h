#pragma once
// The desktop program's preferences, kept with QSettings. Every default is the
// program's described behaviour. The renderer never reads them: it takes the
// same choices as options.
#include "plane/graph_paper.h"
#include "scan/aspect.h"
#include <optional>

#include "translation/message_language.h"

struct TPreferences {
  TAxesStyle Axes = TAxesStyle::Described;
  TAspect Aspect = TAspect::Free;
  std::optional<TMessageLanguage> Messages; // none: as the system (MessageLanguageFromEnvironment)
  bool NewCurvesCertified = false;          // the Certified box's state at start-up
  friend bool operator==(const TPreferences&, const TPreferences&) = default;
};

// The language the messages are shown in: the one chosen, else the system's.
inline TMessageLanguage ShownLanguage(const TPreferences& preferences) {
  return preferences.Messages.value_or(MessageLanguageFromEnvironment());
}

// The stored preferences; a value that is missing or unknown counts as its
// default.
TPreferences LoadPreferences();
void SavePreferences(const TPreferences& preferences);
