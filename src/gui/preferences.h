#pragma once
// The desktop program's preferences, kept with QSettings. Every default is the
// program's described behaviour. The renderer never reads them: it takes the
// same choices as options.
#include <QString>

#include "plane/canvas.h"
#include "plane/graph_paper.h"
#include "scan/aspect.h"
#include <optional>

#include "translation/message_language.h"

struct TPreferences {
  TAxesStyle Axes = TAxesStyle::Described;
  TAspect Aspect = TAspect::Free;
  std::optional<TMessageLanguage> Messages; // none: as the system (MessageLanguageFromEnvironment)
  bool NewCurvesCertified = false;          // the Certified box's state at start-up
  bool PaletteColours = false;              // each Start takes the next colour of CurvePalette
  bool PointCoordinates = false;            // an SVG or PDF with points shown gives their coordinates beside them
  friend bool operator==(const TPreferences&, const TPreferences&) = default;
};

// The language the messages are shown in: the one chosen, else the system's.
inline TMessageLanguage ShownLanguage(const TPreferences& preferences) {
  return preferences.Messages.value_or(MessageLanguageFromEnvironment());
}

// The stored preferences; a value that is missing or unknown counts as its
// default.
TPreferences LoadPreferences();
// Empty when stored, else why the settings file could not be written.
QString SavePreferences(const TPreferences& preferences);

// Eight colours for new curves that stay apart also for readers who do not
// tell red from green.
inline constexpr TRgb CurvePalette[8] = {{0, 114, 178},  {230, 159, 0}, {0, 158, 115},  {204, 121, 167},
                                         {86, 180, 233}, {213, 94, 0},  {240, 228, 66}, {0, 0, 0}};
