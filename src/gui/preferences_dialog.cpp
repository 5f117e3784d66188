/*
 * Shows each preference as a combo box and reads the choices back by position. The constructor
 * turns the given values into indexes and Chosen turns the indexes into values, so the order of a
 * box's entries is the contract between them, while the texts are free to change. Chosen reads the
 * boxes as they stand, whether the dialog was accepted or rejected, so the caller has to look at
 * the dialog's result before using it.
 */
#include "gui/preferences_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace {

// A box of two choices, the first being the default; `second` selects the other.
QComboBox* Choice(const QString& first, const QString& second, bool chooseSecond, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems({first, second});
  box->setCurrentIndex(chooseSecond ? 1 : 0);
  return box;
}

} // namespace

TPreferencesDialog::TPreferencesDialog(const TPreferences& preferences, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Preferences"));
  AxesBox = Choice(QStringLiteral("as described"), QStringLiteral("graph paper"), preferences.Axes == TAxesStyle::Paper,
                   this);
  AspectBox = Choice(QStringLiteral("free"), QStringLiteral("equal"), preferences.Aspect == TAspect::Equal, this);
  MessagesBox = Choice(QStringLiteral("as the system"), QStringLiteral("Czech (as written)"), false, this);
  // This third entry has to exist before index 2 is selected below; an index without an entry
  // would leave the box with nothing selected.
  MessagesBox->addItem(QStringLiteral("English"));
  // With no language chosen the box stays at 0, as Choice left it.
  if (preferences.Messages) MessagesBox->setCurrentIndex(*preferences.Messages == TMessageLanguage::Czech ? 1 : 2);
  NewCurvesBox =
      Choice(QStringLiteral("sign-change"), QStringLiteral("certified"), preferences.NewCurvesCertified, this);
  ColoursBox = Choice(QStringLiteral("the chosen curve colour"), QStringLiteral("the next of a palette"),
                      preferences.PaletteColours, this);
  PointsBox = Choice(QStringLiteral("markers only"), QStringLiteral("markers and coordinates"),
                     preferences.PointCoordinates, this);
  PointsBox->setToolTip(QStringLiteral("How an SVG or PDF picture shows the points, when they are shown"));

  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("Axes:"), AxesBox);
  layout->addRow(QStringLiteral("Aspect:"), AspectBox);
  layout->addRow(QStringLiteral("Messages:"), MessagesBox);
  layout->addRow(QStringLiteral("New curves:"), NewCurvesBox);
  layout->addRow(QStringLiteral("New colours:"), ColoursBox);
  layout->addRow(QStringLiteral("Points in SVG/PDF:"), PointsBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The buttons only end the dialog with its result; the choices stay in the boxes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
}

TPreferences TPreferencesDialog::Chosen() const {
  TPreferences chosen;
  // Any index but 1 counts as the default, here and in the other boxes of two choices.
  chosen.Axes = AxesBox->currentIndex() == 1 ? TAxesStyle::Paper : TAxesStyle::Described;
  chosen.Aspect = AspectBox->currentIndex() == 1 ? TAspect::Equal : TAspect::Free;
  // Index 0 meets neither test, so Messages stays empty, meaning the system's language.
  if (MessagesBox->currentIndex() == 1) chosen.Messages = TMessageLanguage::Czech;
  if (MessagesBox->currentIndex() == 2) chosen.Messages = TMessageLanguage::English;
  chosen.NewCurvesCertified = NewCurvesBox->currentIndex() == 1;
  chosen.PaletteColours = ColoursBox->currentIndex() == 1;
  chosen.PointCoordinates = PointsBox->currentIndex() == 1;
  return chosen;
}
