#include "translation/message_language.h"

#include <QString>
#include <QTranslator>

namespace {

// The catalogue is loaded once, on first use, and only read afterwards; it is
// never destroyed, as a message may be shown until the program ends.
const QTranslator& EnglishCatalogue() {
  static const QTranslator* const catalogue = [] {
    auto* translator = new QTranslator;
    (void)translator->load(QStringLiteral(":/translations/implicurve_en.qm"));
    return translator;
  }();
  return *catalogue;
}

} // namespace

std::optional<TMessageLanguage> MessageLanguageNamed(std::string_view name) {
  if (name == "cs") return TMessageLanguage::Czech;
  if (name == "en") return TMessageLanguage::English;
  return std::nullopt;
}

std::string ShownMessage(const std::string& message, TMessageLanguage language) {
  if (language == TMessageLanguage::Czech) return message;
  const QString translated = EnglishCatalogue().translate("Messages", message.c_str());
  return translated.isEmpty() ? message : translated.toStdString();
}
