// The preferences: kept with QSettings (in Qt's test location here), every
// default today's behaviour, and each choice drawing what the headless
// renderer draws with the same option.
#include <set>
#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "gui/picture_file.h"
#include "gui/plotter.h"
#include "gui/preferences.h"
#include "gui/preferences_dialog.h"
#include "gui_support.h"

// Takes preferences through storage, a live panel and a drawing, and checks each stage. The base
// class clears the stored settings and builds a panel before each test; a test then hands over
// preferences either through Restart, which stores them and builds a new panel, or through
// ApplyPreferences on the running one. Drawing tests press Button1, wait with WaitIdle, then
// compare the raster with the picture of a separate renderer process or read the boxes gathered in
// Dialogs.
class PreferencesTest : public TPanelTest {
  Q_OBJECT

  // A new panel, as the program starts with the stored preferences.
  void Restart(const TPreferences& preferences) {
    // Storing comes first, because the new panel takes its preferences from the settings. The old
    // panel is destroyed before the next is made, as a plain assignment would have both alive at
    // once. Dialogs is kept, so boxes shown earlier are still in it afterwards.
    SavePreferences(preferences);
    Panel.reset();
    Panel = std::make_unique<TControl_Panel>(*Dialogs);
    Panel->ShowPanel();
  }

  // The renderer's picture with these options over the panel's bounds.
  QImage Rendered(const QStringList& options) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("p.png"));
    QStringList arguments = options;
    // The bounds are read from the edits at the moment of the call, so a test sets them before.
    // Joined with the equals sign, a negative bound as in --y1=-2 stays one argument and cannot be
    // taken for an option.
    arguments << QStringLiteral("-e") << Form(*Panel).ComboBoxEq->currentText()
              << QStringLiteral("--x1=") + Form(*Panel).EditX1->text()
              << QStringLiteral("--x2=") + Form(*Panel).EditX2->text()
              << QStringLiteral("--y1=") + Form(*Panel).EditY1->text()
              << QStringLiteral("--y2=") + Form(*Panel).EditY2->text() << QStringLiteral("-o") << picture;
    const TChildResult run = RunToEnd(QStringLiteral(IMPLICURVE_RENDER), arguments);
    if (run.Code != 0 && run.Code != 1) return {};
    return QImage(picture).convertToFormat(QImage::Format_RGB888);
  }

private slots:
  void DefaultsAreTheDescribedBehaviour() {
    QVERIFY(QSettings(QStringLiteral("implicurve"), QStringLiteral("implicurve"))
                .fileName()
                .contains(QStringLiteral("qttest")));
    QVERIFY(Panel->Preferences() == TPreferences{});
    QVERIFY(!Form(*Panel).CertifiedBox->isChecked());
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(RasterImage(Panel->Draw2D().Image1) == Rendered({}));
  }

  void ChoicesAreKept() {
    const TPreferences chosen{TAxesStyle::Paper, TAspect::Equal, TMessageLanguage::English, true};
    Panel->ApplyPreferences(chosen);
    // Checked before Restart, which stores the choice itself and would hide an ApplyPreferences
    // that had not.
    QVERIFY(LoadPreferences() == chosen);
    Restart(chosen);
    QVERIFY(Panel->Preferences() == chosen);
    QVERIFY(Form(*Panel).CertifiedBox->isChecked());
  }

  void EachChoiceDrawsAsTheRenderer_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("graph paper") << 0 << QStringList{QStringLiteral("--axes"), QStringLiteral("paper")};
    QTest::newRow("equal aspect") << 1 << QStringList{QStringLiteral("--aspect"), QStringLiteral("equal")};
    QTest::newRow("certified") << 2 << QStringList{QStringLiteral("--certified")};
  }

  void EachChoiceDrawsAsTheRenderer() {
    QFETCH(int, choice);
    QFETCH(QStringList, options);
    TPreferences preferences;
    if (choice == 0) preferences.Axes = TAxesStyle::Paper;
    if (choice == 1) preferences.Aspect = TAspect::Equal;
    if (choice == 2) preferences.NewCurvesCertified = true;
    Restart(preferences);
    // With x from -5 to 5 the window is now 10 wide and 5 high on a square plane, so equal aspect
    // has something to do: y grows about its middle 0.5 to 5 each way, giving -4.5 and 5.5.
    Form(*Panel).EditY1->setText(QStringLiteral("-2"));
    Form(*Panel).EditY2->setText(QStringLiteral("3"));
    // Rendered before the click, since drawing with equal aspect rewrites the edits; afterwards
    // the renderer would be handed the widened window instead of the typed one.
    const QImage expected = Rendered(options);
    QVERIFY(!expected.isNull());
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(RasterImage(Panel->Draw2D().Image1) == expected);
    if (choice == 1) QVERIFY(EditsWindow(*Panel) == (TWindow{-5, 5, -4.5, 5.5})); // the edits show the widened window
  }

  void EnglishMessagesInTheBoxAndTheStatusLine() {
    Restart({TAxesStyle::Described, TAspect::Free, TMessageLanguage::English, false});
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("ln(x)"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Boxes[0].Text, QStringLiteral("Invalid argument of logarithm"));
    QVERIFY(Form(*Panel).StatusLine->text().startsWith(QStringLiteral("Invalid argument of logarithm")));
  }

  // "As the system", the default, reads the language from the environment;
  // a language chosen holds whatever it says.
  void MessagesAsTheSystemUnlessChosen() {
    const QByteArray before = qgetenv("LC_ALL");
    qputenv("LC_ALL", "en_US.UTF-8");
    const auto message = [this](const TPreferences& preferences) {
      Restart(preferences);
      Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^^2"));
      Form(*Panel).Button1->click();
      // The test macros return without a value and so cannot stand in this lambda; a timeout comes
      // back as an empty text, which fails the comparisons below.
      const bool idle = WaitIdle(*Panel);
      const QString text = Dialogs->Boxes.empty() ? QString() : Dialogs->Boxes.back().Text;
      // The boxes outlive Restart; left here, one from this run could be read as the answer of the
      // next.
      Dialogs->Boxes.clear();
      return idle ? text : QString();
    };
    // Each chosen language is the opposite of the environment's, so it cannot pass by merely
    // following LC_ALL.
    const QString system = message({}), czech = message({.Messages = TMessageLanguage::Czech});
    qputenv("LC_ALL", "cs_CZ.UTF-8");
    const QString systemCzech = message({}), english = message({.Messages = TMessageLanguage::English});
    // Put back before the first comparison, because a failing one leaves the function and later
    // tests would run under the Czech locale.
    qputenv("LC_ALL", before);
    QCOMPARE(system, QStringLiteral("Malformed expression"));
    QCOMPARE(czech, QStringLiteral("Chybny vyraz"));
    QCOMPARE(systemCzech, QStringLiteral("Chybny vyraz"));
    QCOMPARE(english, QStringLiteral("Malformed expression"));
    QVERIFY(LoadPreferences() == TPreferences{.Messages = TMessageLanguage::English});
    const TPreferencesDialog dialog(TPreferences{}, nullptr);
    QCOMPARE(dialog.MessagesBox->count(), 3);
    QCOMPARE(dialog.MessagesBox->currentText(), QStringLiteral("as the system"));
    QVERIFY(dialog.Chosen() == TPreferences{});
  }

  // The New curves choice ticks or clears the Certified box when accepted.
  void NewCurvesAppliesAtOnce() {
    TPreferences preferences;
    preferences.NewCurvesCertified = true;
    Panel->ApplyPreferences(preferences);
    QVERIFY(Form(*Panel).CertifiedBox->isChecked());
    preferences.NewCurvesCertified = false;
    Panel->ApplyPreferences(preferences);
    QVERIFY(!Form(*Panel).CertifiedBox->isChecked());
  }

  // A settings file that cannot be written: the status line says so, and
  // the choice holds for this run.
  void UnsavablePreferencesHoldForThisRun() {
    const QString file = QSettings(QStringLiteral("implicurve"), QStringLiteral("implicurve")).fileName();
    // mkpath cannot make a folder where a file stands, so a settings file already there goes
    // first.
    QFile::remove(file);
    QVERIFY(QDir().mkpath(file)); // a folder where the file would be
    TPreferences preferences;
    preferences.Axes = TAxesStyle::Paper;
    Panel->ApplyPreferences(preferences);
    // Removed ahead of the checks, so that a failing one does not leave the settings unwritable
    // for the tests after it.
    QDir(file).removeRecursively();
    QVERIFY2(Form(*Panel).StatusLine->text().startsWith(QStringLiteral("Preferences not saved")),
             qPrintable(Form(*Panel).StatusLine->text()));
    QCOMPARE(Panel->Preferences().Axes, TAxesStyle::Paper);
  }

  // With the palette each Start takes the next of its colours, all apart;
  // Clear begins it again.
  void PaletteGivesEachNewCurveTheNextColour() {
    const std::set<std::tuple<int, int, int>> distinct = [] {
      std::set<std::tuple<int, int, int>> colours;
      for (const TRgb& colour : CurvePalette) colours.insert({colour.Red, colour.Green, colour.Blue});
      return colours;
    }();
    QCOMPARE(distinct.size(), std::size_t(8));
    TPreferences preferences;
    preferences.PaletteColours = true;
    Panel->ApplyPreferences(preferences);
    for (const char* equation : {"x-y", "x+y", "x*y-1"}) {
      Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(equation));
      Form(*Panel).Button1->click();
      QVERIFY(WaitIdle(*Panel));
    }
    const std::vector<TPlotter::TListed>& listed = Panel->Plotter().Listed();
    QCOMPARE(listed.size(), std::size_t(3));
    for (std::size_t i = 0; i < listed.size(); ++i) QVERIFY(listed[i].Curve.Colour == CurvePalette[i]);
    // After three curves with entries 0 to 2 the swatch already shows entry 3, the colour of the
    // next Start.
    QCOMPARE(SwatchColour(*Panel), QColor(CurvePalette[3].Red, CurvePalette[3].Green, CurvePalette[3].Blue));
    Form(*Panel).Button3->click();
    QCOMPARE(SwatchColour(*Panel), QColor(CurvePalette[0].Red, CurvePalette[0].Green, CurvePalette[0].Blue));
    QVERIFY(!TPreferences{}.PaletteColours); // off unless chosen
  }

  void CtrlCommaOpensTheDialog() {
    // Queued before the key press because the press returns only once the modal dialog has closed;
    // the timer fires in the dialog's own event loop, fills it in and accepts it.
    QTimer::singleShot(0, [] {
      auto* dialog = qobject_cast<TPreferencesDialog*>(QApplication::activeModalWidget());
      if (!dialog) return CloseModalWindow();
      QCOMPARE(dialog->AxesBox->currentIndex(), 0);
      dialog->AxesBox->setCurrentIndex(1);
      dialog->NewCurvesBox->setCurrentIndex(1);
      dialog->accept();
    });
    Activate(Panel->PlaneWindow());
    QTest::keyClick(&Panel->PlaneWindow(), Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(Panel->Preferences().Axes, TAxesStyle::Paper);
    QVERIFY(Panel->Preferences().NewCurvesCertified);
    QCOMPARE(LoadPreferences().Axes, TAxesStyle::Paper);
  }
};

namespace {
// The initialiser runs before main and enters the class in the registry that main looks through;
// nothing reads the constant.
const bool Registered = RegisterTests<PreferencesTest>("PreferencesTest");
} // namespace

#include "gui_preferences_test.moc"
