/*
 * Translates the preferences to words in the settings store and back. LoadPreferences starts from
 * the defaults of TPreferences and changes most fields only on the exact word for the other
 * choice, while SavePreferences writes a word for every field, defaults included. The two have to
 * agree on the store's names, the keys and the words, or a choice is lost at the next load.
 */
#include "gui/preferences.h"

#include <QSettings>
#include <QString>

namespace {

// Each choice is stored as a word, so that a settings file reads plainly.
QString Read(const QSettings& settings, const char* key) { return settings.value(QLatin1String(key)).toString(); }

} // namespace

TPreferences LoadPreferences() {
  const QSettings settings(QStringLiteral("implicurve"), QStringLiteral("implicurve"));
  TPreferences preferences;
  if (Read(settings, "axes") == QLatin1String("paper")) preferences.Axes = TAxesStyle::Paper;
  if (Read(settings, "aspect") == QLatin1String("equal")) preferences.Aspect = TAspect::Equal;
  // The word goes on as it is, including the "system" that SavePreferences writes for no choice;
  // MessageLanguageNamed decides what becomes of it.
  preferences.Messages = MessageLanguageNamed(Read(settings, "messages").toStdString());
  if (Read(settings, "newCurves") == QLatin1String("certified")) preferences.NewCurvesCertified = true;
  if (Read(settings, "newColours") == QLatin1String("palette")) preferences.PaletteColours = true;
  if (Read(settings, "pointCoordinates") == QLatin1String("beside")) preferences.PointCoordinates = true;
  return preferences;
}

QString SavePreferences(const TPreferences& preferences) {
  QSettings settings(QStringLiteral("implicurve"), QStringLiteral("implicurve"));
  settings.setValue(QStringLiteral("axes"),
                    preferences.Axes == TAxesStyle::Paper ? QStringLiteral("paper") : QStringLiteral("described"));
  settings.setValue(QStringLiteral("aspect"),
                    preferences.Aspect == TAspect::Equal ? QStringLiteral("equal") : QStringLiteral("free"));
  // An empty optional compares unequal to English, so the test for no choice has to come first
  // below; otherwise it would be stored as "cs".
  const bool english = preferences.Messages == TMessageLanguage::English;
  settings.setValue(QStringLiteral("messages"), !preferences.Messages ? QStringLiteral("system")
                                                : english             ? QStringLiteral("en")
                                                                      : QStringLiteral("cs"));
  settings.setValue(QStringLiteral("newCurves"),
                    preferences.NewCurvesCertified ? QStringLiteral("certified") : QStringLiteral("sign-change"));
  settings.setValue(QStringLiteral("newColours"),
                    preferences.PaletteColours ? QStringLiteral("palette") : QStringLiteral("chosen"));
  settings.setValue(QStringLiteral("pointCoordinates"),
                    preferences.PointCoordinates ? QStringLiteral("beside") : QStringLiteral("none"));
  // setValue may only change the values in memory; sync writes them now, so that the status read
  // next covers the writing.
  settings.sync();
  if (settings.status() == QSettings::NoError) return {};
  return QStringLiteral("cannot write %1").arg(settings.fileName());
}
