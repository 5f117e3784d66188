// The control panel: its controls and their order, the curve colour, the
// status line after every command, plain text, the real Qt boxes, and
// numbers under the user's locale.
#include <clocale>
#include <functional>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include "gui/parameter_panel.h"
#include "gui/picture_file.h"
#include "gui/plotter.h"
#include "gui/qt_dialogs.h"
#include "gui_support.h"

// Drives one control panel and its plane window as a user would and reads the outcome back from
// widgets, raster and status line. The tests expect the panel at its start-up state: bounds -5 to
// 5, curve colour 0, 0, 200, nothing drawn. Answers for dialogs are put into Dialogs before the
// command that asks, and Dialogs records the boxes and colour presets it was given. Drawing can go
// on after a click returns, so pixels, curves and final status are read after WaitIdle. One test
// leaves Dialogs aside and runs TQtDialogs, answering its modal windows from timers.
class PanelTest : public TPanelTest {
  Q_OBJECT

private slots:
  void StartUpPlacesWindowsWithTheirDefaults() {
    TControl_Panel& panel = *Panel;
    QCOMPARE(panel.windowTitle(), QStringLiteral("Control_Panel"));
    QCOMPARE(panel.frameGeometry(), QRect(36, 104, 349, 281));
    QVERIFY(panel.isVisible());

    TPlaneWindow& plane = panel.PlaneWindow();
    QCOMPARE(plane.windowTitle(), QStringLiteral("Implicit Curve f(x,y)=0"));
    QCOMPARE(plane.frameGeometry().topLeft(), QPoint(410, 100));
    QCOMPARE(plane.size(), QSize(500, 500));
    QVERIFY(plane.isVisible());
    // Three bytes per pixel, 3 * 500 * 500 = 750000 in all, each 255: the raster starts white,
    // without axes or a curve.
    QCOMPARE(Pixels(panel.Draw2D().Image1), TPixels(3 * 500 * 500, 255));
    QCOMPARE(CurveColour(panel), QColor(0, 0, 200));
    QCOMPARE(Form(panel).ColorIndicator->pixmap().size(), QSize(97, 25));
    QCOMPARE(SwatchColour(panel), QColor(0, 0, 200));

    // Geometry is relative to each control's parent, and FontPixels is a pixel size, so neither
    // depends on the screen's resolution. A control that is moved or renamed on purpose needs its
    // row here changed too.
    const struct {
      QWidget* Widget;
      QRect Geometry;
      QString Text;
      int FontPixels;
    } controls[] = {
        {Form(panel).Button1, {7, 7, 65, 26}, "Start", 10},
        {Form(panel).Button3, {80, 8, 65, 25}, "Clear", 10},
        {Form(panel).Button2, {157, 7, 59, 26}, "Exit", 10},
        {Form(panel).ComboBoxEq, {12, 44, 253, 24}, "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", 15},
        {Form(panel).StaticText1, {271, 49, 21, 20}, "= 0", 15},
        {Form(panel).StaticText5, {13, 91, 39, 20}, "Scale", 15},
        {Form(panel).StaticText2, {13, 117, 10, 20}, "x", 15},
        {Form(panel).EditX1, {26, 117, 40, 21}, "-5", 10},
        {Form(panel).EditX2, {78, 117, 40, 21}, "5", 10},
        {Form(panel).StaticText7, {137, 116, 11, 20}, "y", 15},
        {Form(panel).EditY1, {150, 116, 39, 21}, "-5", 10},
        {Form(panel).EditY2, {202, 116, 39, 21}, "5", 10},
        {Form(panel).CheckBox1, {13, 150, 163, 20}, "Show Axes", 15},
        {Form(panel).Button4, {8, 200, 89, 25}, "Curve Color", 10},
        {Form(panel).ColorIndicator, {104, 200, 97, 25}, "", 10},
    };
    // The four casts are to unrelated widget classes, so at most one succeeds and sets the text.
    // The check box is read as a button, and the colour indicator is a label whose text must be
    // empty.
    for (const auto& control : controls) {
      QString text;
      if (auto* button = qobject_cast<QAbstractButton*>(control.Widget)) text = button->text();
      if (auto* edit = qobject_cast<QLineEdit*>(control.Widget)) text = edit->text();
      if (auto* label = qobject_cast<QLabel*>(control.Widget)) text = label->text();
      if (auto* combo = qobject_cast<QComboBox*>(control.Widget)) text = combo->currentText();
      const QRect geometry = control.Widget->geometry();
      QCOMPARE(geometry.topLeft(), control.Geometry.topLeft());
      QCOMPARE(geometry.height(), control.Geometry.height());
      // The static texts may grow to show their text in the stand-in font.
      const bool staticText = qobject_cast<QLabel*>(control.Widget) && control.Widget != Form(panel).ColorIndicator;
      // The colour indicator is a QLabel as well but was left out of staticText, so its width must
      // be exactly 97, the width of its pixmap.
      if (staticText)
        QVERIFY(geometry.width() >= control.Geometry.width());
      else
        QCOMPARE(geometry.width(), control.Geometry.width());
      QCOMPARE(text, control.Text);
      QCOMPARE(control.Widget->font().pixelSize(), control.FontPixels);
    }

    QVERIFY(Form(panel).CheckBox1->isChecked());
    QVERIFY(Form(panel).ComboBoxEq->isEditable());
    QCOMPARE(Form(panel).ComboBoxEq->count(), int(PresetEquations.size()));
    // The box offers the presets in the order of PresetEquations, and each row of the drop-down
    // list asks for a height of 16 pixels.
    for (int i = 0; i < Form(panel).ComboBoxEq->count(); ++i) {
      QCOMPARE(Form(panel).ComboBoxEq->itemText(i), QString::fromLatin1(PresetEquations[static_cast<std::size_t>(i)]));
      QCOMPARE(Form(panel).ComboBoxEq->view()->sizeHintForRow(i), 16);
    }

    QCOMPARE(panel.focusWidget(), Form(panel).Button1);
    // The tab order follows the panel from top to bottom, left to right.
    std::vector<QWidget*> tabOrder = {Form(panel).Button1,    Form(panel).Button3,     Form(panel).Button2,
                                      Form(panel).ComboBoxEq, Form(panel).EditX1,      Form(panel).EditX2,
                                      Form(panel).EditY1,     Form(panel).EditY2,      Form(panel).CheckBox1,
                                      Form(panel).Button4,    Form(panel).CertifiedBox};
    // Each parameter row adds five stops, from its value to its step, after all the fixed
    // controls.
    for (const TParameterPanel::TRow& row : Form(panel).Parameters->Rows)
      tabOrder.insert(tabOrder.end(), {row.Value, row.Slider, row.Low, row.High, row.Step});
    // The focus chain is a ring through all widgets of the window, also those Tab does not stop
    // at, so the walk ends on coming back to Button1. Widgets outside tabOrder are passed over;
    // one that is missing from the ring or stands in another place makes the two lists differ.
    std::vector<QWidget*> walked = {Form(panel).Button1};
    for (QWidget* next = Form(panel).Button1->nextInFocusChain(); next != Form(panel).Button1;
         next = next->nextInFocusChain())
      if (std::find(tabOrder.begin(), tabOrder.end(), next) != tabOrder.end()) walked.push_back(next);
    QVERIFY(walked == tabOrder);
  }

  // The swatch always shows the curve colour, and the dialog opens at it.
  void CurveColorSetsTheCurveOnlyWhenAccepted() {
    TControl_Panel& panel = *Panel;
    // One answer for each click below, taken in order; nullopt stands for Cancel.
    Dialogs->ColorAnswers = {std::nullopt, QColor(255, 0, 0), std::nullopt};

    Form(panel).Button4->click(); // Cancel before any colour was accepted
    QCOMPARE(SwatchColour(panel), QColor(0, 0, 200));
    QCOMPARE(CurveColour(panel), QColor(0, 0, 200));

    Form(panel).Button4->click(); // pure red accepted
    QCOMPARE(SwatchColour(panel), QColor(255, 0, 0));
    QCOMPARE(CurveColour(panel), QColor(255, 0, 0));

    Form(panel).Button4->click(); // Cancel keeps red
    QCOMPARE(SwatchColour(panel), QColor(255, 0, 0));
    QCOMPARE(CurveColour(panel), QColor(255, 0, 0));

    // The colour each dialog opened at: the first Cancel leaves blue for the second click, and the
    // accepted red is what the third one starts from.
    const std::vector<QColor> presets = {QColor(0, 0, 200), QColor(0, 0, 200), QColor(255, 0, 0)};
    QVERIFY(Dialogs->Presets == presets);
    QVERIFY(Dialogs->Boxes.empty());
    QCOMPARE(Form(panel).StatusLine->text(), QStringLiteral("Curve colour unchanged: 255, 0, 0."));
  }

  // ReadPanel hands the equation and the bounds over as text, so a bound that is no number still
  // arrives here unchanged. Both letters lie beyond ASCII and take two bytes each in UTF-8; a
  // Latin-1 conversion would give a single byte and fail.
  void TextsReachTheEngineAsUtf8() {
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x\u00C7"));
    Form(*Panel).EditY2->setText(QStringLiteral("\u00E9"));
    const TPanelInputs inputs = Panel->ReadPanel();
    QCOMPARE(inputs.Equation, std::string("x\xC3\x87"));
    QCOMPARE(inputs.EditY2, std::string("\xC3\xA9"));
  }

  // Closing the panel only hides it; the plane's menu and Ctrl+P in the
  // plane show it again.
  void ClosingThePanelHidesItAndThePlaneShowsItAgain() {
    TPlaneWindow& plane = Panel->PlaneWindow();
    // Counts the plane's own Closed signal through both rounds; it must stay at 0, since closing
    // the panel must not pass for closing the plane.
    QSignalSpy planeClosed(&plane, &TPlaneWindow::Closed);
    Panel->close();
    QVERIFY(!Panel->isVisible());
    QVERIFY(plane.isVisible());
    QCOMPARE(planeClosed.count(), 0);

    // Qt delivers a shortcut only in the active window, so the plane is activated before the key
    // is sent.
    Activate(plane);
    QTest::keyClick(&plane, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(Panel->isVisible());

    Panel->close();
    QAction* show = nullptr;
    for (QAction* action : plane.findChild<QMenu*>()->actions())
      if (action->text() == QStringLiteral("Show Control Panel")) show = action;
    QVERIFY(show != nullptr);
    // The menu entry must carry the same key that was pressed above, so that the menu shows users
    // the shortcut that works.
    QCOMPARE(show->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    show->trigger();
    QVERIFY(Panel->isVisible());
    QVERIFY(plane.isVisible());
    QCOMPARE(planeClosed.count(), 0);
  }

  // No command leaves the text of the one before it on the status line.
  void EveryCommandEndsWithItsStatus() {
    TControl_Panel& panel = *Panel;
    // The rows run in order on the same panel, and later rows lean on earlier ones. The cancelled
    // colour must come before the accepted one, as its status names the starting blue. The Home
    // row needs a Clear with no successful Start after it; the Start on the overflowing bound
    // fails and does not count.
    const struct {
      const char* Command;
      std::function<void()> Run;
      QString Status;
    } commands[] = {
        {"Clear", [&] { Form(panel).Button3->click(); }, "Cleared."},
        {"colour cancelled", [&] { Form(panel).Button4->click(); }, "Curve colour unchanged: 0, 0, 200."},
        {"colour accepted",
         [&] {
           Dialogs->ColorAnswers = {QColor(0, 140, 0)};
           Form(panel).Button4->click();
         },
         "Curve colour 0, 140, 0."},
        {"overflowing bound",
         [&] {
           // 1e400 is beyond the largest double, about 1.8e308. The bound goes back to -5
           // afterwards, so that the rows below do not meet the bad text.
           Form(panel).EditX1->setText(QStringLiteral("1e400"));
           Form(panel).Button1->click();
           Form(panel).EditX1->setText(QStringLiteral("-5"));
         },
         "Floating point overflow."},
        {"Esc with nothing drawn", [&] { panel.StopDrawing(); }, "Nothing is being drawn."},
        {"picture not saved", [&] { panel.SavePicture(); }, "Picture not saved."},
        {"session not saved", [&] { panel.SaveSession(); }, "Session not saved."},
        {"no session opened", [&] { panel.OpenSession(); }, "No session opened."},
        {"Back at the first view", [&] { QTest::keyClick(&panel.PlaneWindow(), Qt::Key_Backspace); },
         "No earlier view."},
        {"Home before any Start", [&] { QTest::keyClick(&panel.PlaneWindow(), Qt::Key_Home); },
         "No Start since Clear."},
        {"parameter value",
         [&] {
           // Rows[1] belongs to R, and the equation uses it in lower case. Setting the text alone
           // is not the command; the Return key enters the value.
           Form(panel).ComboBoxEq->setEditText(QStringLiteral("x-r"));
           Form(panel).Parameters->Rows[1].Value->setText(QStringLiteral("2"));
           QTest::keyClick(Form(panel).Parameters->Rows[1].Value, Qt::Key_Return);
         },
         "R = 2"},
    };
    for (const auto& command : commands) {
      // A marker no command writes, so a command that leaves the status line alone fails instead
      // of passing on the text of the row before.
      Form(panel).StatusLine->setText(QStringLiteral("stale"));
      command.Run();
      QVERIFY(WaitIdle(panel));
      QVERIFY2(Form(panel).StatusLine->text() == command.Status,
               qPrintable(
                   QStringLiteral("%1: %2").arg(QString::fromLatin1(command.Command), Form(panel).StatusLine->text())));
    }
    // Only the overflowing bound may raise a box; cancelled dialogs and commands with nothing to
    // do report on the status line alone.
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Boxes[0].Text, QStringLiteral("Floating point overflow."));
  }

  // Text from the user or a file never turns into markup.
  void UserAndFileTextsStayPlainText() {
    // A QLabel left at its default, Qt::AutoText, would render text that looks like HTML.
    QCOMPARE(Form(*Panel).StatusLine->textFormat(), Qt::PlainText);
    // A bound edit's tooltip shows its whole text, as typed.
    Form(*Panel).EditX1->setText(QStringLiteral("0.7999999999999998"));
    QCOMPARE(Form(*Panel).EditX1->toolTip(), QStringLiteral("0.7999999999999998"));
    Form(*Panel).EditX1->setText(QStringLiteral("<img src=x>"));
    // A tooltip has no plain text setting: Qt guesses from the content. Text that could pass for
    // markup is therefore escaped and wrapped in a paragraph, whose pre style keeps the spaces as
    // typed; the harmless number above stays bare.
    QCOMPARE(Form(*Panel).EditX1->toolTip(), QStringLiteral("<p style='white-space:pre'>&lt;img src=x&gt;</p>"));
  }

  // Each real dialog blocks its caller in a nested event loop, so a zero timer is set first and
  // fires inside that loop, where it inspects and answers the window. If another kind of window is
  // active, it is closed so that the call returns and the checks below fail instead of hanging.
  void QtDialogsShowTheBoxAndTheColourDialog() {
    TQtDialogs dialogs;
    QMessageBox::Icon icon{};
    QString title, text;
    // Starts at a value other than the expected one, so the PlainText check cannot pass unless the
    // timer really read the box.
    Qt::TextFormat format = Qt::RichText;
    int buttons = 0;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return CloseModalWindow();
      icon = box->icon();
      title = box->windowTitle();
      text = box->text();
      format = box->textFormat();
      buttons = int(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    dialogs.ShowErrorBox(QStringLiteral("Error"), QStringLiteral("Dělení nulou"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("Dělení nulou"));
    QCOMPARE(buttons, 1);
    QCOMPARE(format, Qt::PlainText); // a session's text may hold markup

    // The save dialog answers with the selected filter; its name gets that
    // filter's extension before the dialog asks about replacing a file.
    QTemporaryDir folder;
    std::optional<TSaveAnswer> answer;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return CloseModalWindow();
      auto* filters = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      if (filters == nullptr) return CloseModalWindow();
      // Index 1 is the second filter, PPM. Choosing one that is not the default shows that both
      // the returned filter and the added extension follow the selection: pic1 becomes pic1.ppm.
      filters->setCurrentIndex(1);
      dialog->selectFile(folder.filePath(QStringLiteral("pic1")));
      // QFileDialog::accept is protected, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    answer = dialogs.AskSavePath(QStringLiteral("Save"), QString::fromLatin1(PictureFilter));
    QVERIFY(answer.has_value());
    QCOMPARE(answer->Filter, QStringLiteral("PPM picture (*.ppm)"));
    QCOMPARE(answer->Path, folder.filePath(QStringLiteral("pic1.ppm")));

    for (const bool accept : {false, true}) {
      QColor preset;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return CloseModalWindow();
        preset = dialog->currentColor();
        // The colour is changed before both endings, so Cancel must give no colour even though the
        // dialog already shows another one.
        dialog->setCurrentColor(QColor(0, 128, 0));
        accept ? dialog->accept() : dialog->reject();
      });
      const std::optional<QColor> picked = dialogs.PickColor(QColor(1, 2, 3));
      QCOMPARE(preset, QColor(1, 2, 3));
      QCOMPARE(picked.has_value(), accept);
      if (accept) QCOMPARE(*picked, QColor(0, 128, 0));
    }
  }

  // "= 0" stands beside an expression, not beside a relation; Enter in a
  // bound starts as in the box; a decimal comma reads as a point; the edits
  // show the shortest text of a bound.
  void BoxAndBoundsReadAsTyped() {
    // isVisibleTo asks whether the label would show if the panel were shown, so the result does
    // not depend on the panel itself being on screen.
    QLabel* equalsZero = Form(*Panel).StaticText1;
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2 = 4"));
    QVERIFY(!equalsZero->isVisibleTo(Panel.get()));
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("y < x"));
    QVERIFY(!equalsZero->isVisibleTo(Panel.get()));
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-4"));
    QVERIFY(equalsZero->isVisibleTo(Panel.get()));

    Form(*Panel).EditX1->setText(QStringLiteral("-2,5"));
    Form(*Panel).EditY2->setFocus();
    // Return in the last bound must start the drawing without a click on Start. The comma text
    // gives a left bound of -2.5, and the picture is compared over -2.5 to 5 by -5 to 5.
    QTest::keyClick(Form(*Panel).EditY2, Qt::Key_Return);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    TCurve circle = DefaultCurve();
    circle.Equation = "x^2+y^2-4";
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({circle}, {-2.5, 5, -5, 5}));

    // Shortest means fewest characters: 1500 stays plain, while 1e22, which would need 23 digits,
    // is written as 1e+22.
    QVERIFY(Panel->Plotter().ShowWindow({-10, 1500, -0.25, 1e22}));
    QCOMPARE(Form(*Panel).EditX1->text(), QStringLiteral("-10"));
    QCOMPARE(Form(*Panel).EditX2->text(), QStringLiteral("1500"));
    QCOMPARE(Form(*Panel).EditY1->text(), QStringLiteral("-0.25"));
    QCOMPARE(Form(*Panel).EditY2->text(), QStringLiteral("1e+22"));
    QVERIFY(WaitIdle(*Panel));
  }

  // After a plain curve stops on a domain message, the status line holds the
  // whole message and its hint, and "Draw certified" draws that curve
  // certified, as an undoable change of the list.
  void DomainStopOffersTheCertifiedDrawing() {
    // The view reaches from -5 to 5, so half of it has negative x, where ln is undefined and the
    // plain drawing stops.
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("ln(x) - y"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QLabel* status = Form(*Panel).StatusLine;
    QVERIFY2(
        status->text().endsWith(QStringLiteral("hint: tick Certified (--certified) to draw only where f is defined")),
        qPrintable(status->text()));
    QVERIFY(status->toolTip().contains(QStringLiteral("hint: tick Certified")));
    // The label must be at least as tall as its text needs when wrapped at its width.
    QVERIFY(status->height() >= status->heightForWidth(status->width())); // wrapped, never cut
    QPushButton* offer = Form(*Panel).DrawCertified;
    QVERIFY(offer->isVisibleTo(Panel.get()));
    QVERIFY(!offer->geometry().intersects(status->geometry()));
    offer->click();
    QVERIFY(WaitIdle(*Panel));
    // Still the one box from the plain drawing: the certified one raised none.
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Panel->Plotter().Curves()[0].Mode, TDrawMode::Certified);
    QVERIFY(!offer->isVisibleTo(Panel.get()));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList(Panel->Plotter().Curves(), {-5, 5, -5, 5}));
    // Undo takes back only the change of mode; the curve stays in the list and is drawn plainly
    // again.
    Form(*Panel).Undo->undo();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Panel->Plotter().Curves()[0].Mode, TDrawMode::SignChange);

    // No offer for a curve already certified, nor for a message it cannot
    // avoid, nor for a text defined nowhere, which it would leave blank.
    std::size_t boxes = 1;
    for (const char* text : {"fa(x) - y", "y = log(1, x)"}) {
      // Clear comes first, so that the box and the status belong to this text alone.
      Form(*Panel).Button3->click();
      Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(text));
      Form(*Panel).Button1->click();
      QVERIFY(WaitIdle(*Panel));
      // Each text must add exactly one box, so the count goes from 1 to 2 and then 3.
      QCOMPARE(Dialogs->Boxes.size(), ++boxes);
      QVERIFY(!offer->isVisibleTo(Panel.get()));
      QVERIFY2(!status->text().contains(QStringLiteral("hint")), qPrintable(status->text()));
    }
  }

  // Run once more under a comma locale (LC_ALL=cs_CZ.UTF-8): the edits, the
  // slider and the status line still write numbers with a point, and the
  // next Start reads them.
  void NumbersKeepThePointUnderTheUsersLocale() {
    // With the variable set, the C library must really use a comma; otherwise the checks below
    // would pass without testing anything. Without it the test runs under whatever locale is in
    // force.
    if (!qEnvironmentVariableIsEmpty("IMPLICURVE_COMMA_LOCALE"))
      QCOMPARE(std::localeconv()->decimal_point, ","); // else the locale is missing: scripts/install-deps.sh
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-r"));
    // Position 750 reads 2.50, which fits -5 + 750 / 100; the sessions test has 650 for 1.50 on
    // the same scale.
    Form(*Panel).Parameters->Rows[1].Slider->setValue(750);
    QCOMPARE(Form(*Panel).Parameters->Rows[1].Value->text(), QStringLiteral("2.50"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    // Exactly three decimals after a point, with anchors so that nothing else may stand on the
    // line.
    QVERIFY(
        Form(*Panel).StatusLine->text().contains(QRegularExpression(QStringLiteral("^Drawn in \\d+\\.\\d{3} s\\.$"))));
    // The pixel is away from the centre at 250, 250, where a zoom gives bounds with fractions, so
    // that a wrong decimal sign would have a place to show.
    Wheel(&Panel->PlaneWindow(), {137, 362}, 1);
    QVERIFY(WaitIdle(*Panel));
    // Needs its own check, because a bound typed with a comma is accepted: the Start below would
    // read such a text without complaint.
    for (const QLineEdit* edit : {Form(*Panel).EditX1, Form(*Panel).EditX2, Form(*Panel).EditY1, Form(*Panel).EditY2})
      QVERIFY2(!edit->text().contains(u','), qPrintable(edit->text()));
    // The texts must read back to exactly the shown window, so writing the bounds loses nothing.
    QVERIFY(EditsWindow(*Panel) == Panel->Plotter().View());
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    // Moving the mouse over the plane puts the position on the status line. The pattern allows one
    // comma, the one between x and y.
    QTest::mouseMove(&Panel->PlaneWindow(), {100, 100});
    const QString cursor = Form(*Panel).StatusLine->text();
    QVERIFY2(cursor.contains(QRegularExpression(QStringLiteral("^x = -?[0-9.]+, y = -?[0-9.]+$"))), qPrintable(cursor));
  }
};

namespace {
// The call runs while statics are initialized. The unnamed namespace keeps Registered local to
// this file, as the other test files define the same name.
const bool Registered = RegisterTests<PanelTest>("PanelTest");
} // namespace

#include "gui_panel_test.moc"
