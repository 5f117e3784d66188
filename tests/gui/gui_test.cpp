// The desktop program driven through its real windows under the offscreen
// platform; boxes and the colour dialog are fakes, so nothing blocks. The
// same executable, started with --child, runs the whole program for the tests
// that must see the process end.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QSlider>
#include <QImageReader>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "construction.h"
#include "control_panel.h"
#include "draw2d.h"
#include "fake_dialogs.h"
#include "headless_host.h"
#include "plotter.h"
#include "parameter_panel.h"
#include "picture_file.h"
#include "program.h"
#include "qt_dialogs.h"
#include "read_inputs.h"
#include "redraw.h"

namespace {

using TPixels = std::vector<std::uint8_t>;

// Flattens the raster into one block of three bytes per pixel, row 0 first and nothing between the
// rows, so whole pictures can be compared with ==. A 500 by 500 plane gives 750000 bytes.
TPixels Pixels(const TRaster& raster) {
  TPixels pixels;
  for (int row = 0; row < raster.Height(); ++row)
    pixels.insert(pixels.end(), raster.ScanLine(row), raster.ScanLine(row) + 3 * raster.Width());
  return pixels;
}

// Works for pictures 500 pixels wide, as the offset is fixed at 1500 bytes a row: row 2 begins at
// byte 3000. `row` counts from 0, unlike the row numbers that RowCommitted reports.
TPixels Row(const TPixels& pixels, int row) {
  const auto begin = pixels.begin() + row * 3 * 500;
  return TPixels(begin, begin + 3 * 500);
}

// One Start on a plane at its start-up state, without any window.
TPixels HeadlessRaster(const TPanelInputs& inputs) {
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(500, 500);
  // The white ground and the start colour are set by hand because no panel is there to do it. They
  // have to match the state in which a freshly shown panel takes its first Start, or the
  // comparisons with the window fail.
  Draw2D.FillPlane(255, 255, 255);
  Draw2D.CurveRed = StartCurveRed;
  Draw2D.CurveGreen = StartCurveGreen;
  Draw2D.CurveBlue = StartCurveBlue;
  std::string equationText;
  THeadlessHost host(inputs);
  Construction(Draw2D, equationText, host);
  return Pixels(Draw2D.Image1);
}

// Has `action` run once, right after row `row` (counted from 1) of a curve
// was written into the raster: between two rows, as a click of the user.
void AtRow(TControl_Panel& panel, int row, std::function<void()> action) {
  // The flag lives on the heap because the lambda keeps a const copy of its captures and is called
  // long after this function has returned.
  auto done = std::make_shared<bool>(false);
  // The panel is the context object, so the connection ends with the panel and cannot call into a
  // destroyed one.
  QObject::connect(&panel.Plotter(), &TPlotter::RowCommitted, &panel, [=](int rows) {
    // `rows` is the count of rows done, so 100 means that rows 0 to 99 are written. The flag is
    // set before the action runs, because the action may click Start, and the new scan will pass
    // the same row again.
    if (rows != row || *done) return;
    *done = true;
    action();
  });
}

// Runs the event loop until the drawing has ended.
bool WaitIdle(TControl_Panel& panel, int milliseconds = 30000) {
  // Returns true at once when nothing is being drawn. False means that the time ran out with a
  // scan still going, so callers wrap the call in QVERIFY.
  QElapsedTimer clock;
  clock.start();
  // Each pass handles events for at most about 50 ms, so the deadline is looked at regularly even
  // when the scan keeps the event queue busy.
  while (panel.Plotter().Drawing() && clock.elapsed() < milliseconds)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return !panel.Plotter().Drawing();
}

// The list drawn headless over the window on a raster of the given size.
TPixels HeadlessList(const TCurveList& curves, const TWindow& window, int width = 500, int height = 500) {
  // Unlike HeadlessRaster, this sets neither a ground nor a curve colour first: the size, the list
  // and the window are the whole input. A match with the window's raster therefore shows that the
  // picture follows from these alone.
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(width, height);
  DrawCurveList(Draw2D, curves, window);
  return Pixels(Draw2D.Image1);
}

// What one Start on an untouched panel adds to the list: the first preset, with the other members
// at their defaults. Tests change single members to describe other curves.
TCurve DefaultCurve() {
  TCurve curve;
  curve.Equation = PresetEquations[0];
  return curve;
}

// sendEvent delivers before it returns, so the widget has reacted by the next line of a test.
// `held` is the state after the event, as Qt defines it: a press includes its own button, a
// release no longer does.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Plays a whole gesture: press, a move to the midpoint, a move to the end, release. The moves name
// no button as their cause and carry the dragged one as held, which is how Qt reports real moves.
void Drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button) {
  Mouse(widget, QEvent::MouseButtonPress, from, button, button);
  Mouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
  Mouse(widget, QEvent::MouseMove, to, Qt::NoButton, button);
  Mouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// Qt measures wheel turns in eighths of a degree, and a usual notch is 15 degrees, hence 120 per
// notch. Two notches arrive as one event with a delta of 240, not as two events.
void Wheel(QWidget* widget, QPoint at, int notches) {
  QWheelEvent event(QPointF(at), widget->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

// Reads the window back from the four edits, in the order XMin, XMax, YMin, YMax. Each edit must
// hold a readable number, since the result of ReadBound is dereferenced directly.
TWindow EditsWindow(const TControl_Panel& panel) {
  auto read = [](const QLineEdit* edit) { return double(*ReadBound(edit->text().toStdString())); };
  return {read(panel.EditX1), read(panel.EditX2), read(panel.EditY1), read(panel.EditY2)};
}

// Shortcuts act in the active window only.
void Activate(QWidget& window) {
  window.activateWindow();
  // activateWindow is a request to the platform that may take effect later. This call makes the
  // window active for the application at once, so that a key sent next finds its shortcut.
  QApplication::setActiveWindow(&window);
}

// Lets a test that found the wrong window fail instead of hanging.
void CloseModalWindow() {
  if (QWidget* window = QApplication::activeModalWidget()) window->close();
}

// One corner pixel stands for the whole swatch, which holds as long as the swatch is filled evenly
// up to its edge.
QColor SwatchColour(const TControl_Panel& panel) {
  return panel.ColorIndicator->pixmap().toImage().pixelColor(0, 0);
}

// The colour the next curve will be drawn in, taken from the plane itself. Tests compare it with
// the swatch to see that the two stay in step.
QColor CurveColour(TControl_Panel& panel) {
  return QColor(panel.Draw2D().CurveRed, panel.Draw2D().CurveGreen, panel.Draw2D().CurveBlue);
}

// --- the child program: the real start-up and event loop, one scenario ---

int RunChild(const std::string& scenario) {
  // Start is clicked from a timer, so the scan begins once the event loop runs. After ten rows the
  // scenario acts from inside the scan. The parent judges the run by the exit status and the exact
  // text printed.
  TFakeDialogs dialogs;
  int rowsFinished = 0;
  RunProgram(dialogs, [&](TControl_Panel& panel) {
    QObject::connect(&panel.Plotter(), &TPlotter::RowCommitted, [&](int) { ++rowsFinished; });
    // A zero timer fires when control is back in the event loop, so the click meets the program in
    // its normal running state and not in the middle of start-up.
    QTimer::singleShot(0, &panel, [&panel] { panel.Button1->click(); });
    AtRow(panel, 10, [&panel, scenario] {
      // With stdout going to a pipe this text waits in the stdio buffer, so the parent sees it if
      // the process ends in a way that flushes the buffer.
      std::printf("acting mid-scan\n");
      if (scenario == "exit") panel.Button2->click();
      if (scenario == "close-plane") panel.PlaneWindow().close();
    });
  });
  // Reached when RunProgram returns. The tests expect output without this line, which is how they
  // tell a process that ended inside the click or close from one whose loop ran out normally.
  std::printf("loop ended after %d rows\n", rowsFinished);
  return 0;
}

// Status tells a crash from an ordinary exit. Code has a meaning in the second case, so tests
// check Status first.
struct TChildResult {
  QProcess::ExitStatus Status;
  int Code;
  QString Output;
};

// Blocks until the child has ended or two minutes have passed. A separate process is needed
// because the scenarios end the whole program, which would take the test run with it.
TChildResult StartChild(const QString& scenario) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), scenario});
  if (!child.waitForFinished(120000)) child.kill();
  return {child.exitStatus(), child.exitCode(), QString::fromLocal8Bit(child.readAllStandardOutput())};
}

} // namespace

// QTest calls the private slots as tests, with init before and cleanup after each one, and also
// around each row of a data-driven test. So every test gets a new panel and new fakes, and nothing
// carries over.
class GuiTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TFakeDialogs> Dialogs;
  // Declared after Dialogs, because the panel is built on a reference to them and members are
  // destroyed in reverse order.
  std::unique_ptr<TControl_Panel> Panel;

private slots:
  void init() {
    // The fakes come first, as the panel's constructor takes them by reference.
    Dialogs = std::make_unique<TFakeDialogs>();
    Panel = std::make_unique<TControl_Panel>(*Dialogs);
    Panel->ShowPanel();
  }
  void cleanup() {
    // The panel goes before the fakes it was given, so it never holds a reference to destroyed
    // ones.
    Panel.reset();
    Dialogs.reset();
  }

  void StartUpPlacesWindowsWithTheirDefaults() {
    TControl_Panel& panel = *Panel;
    QCOMPARE(panel.windowTitle(), QStringLiteral("Control_Panel"));
    // frameGeometry counts the window frame and size() does not. The panel is thus checked by its
    // outer rectangle, while the plane further down is checked by its drawing area, which has to
    // be 500 by 500.
    QCOMPARE(panel.frameGeometry(), QRect(36, 104, 349, 281));
    QVERIFY(panel.isVisible());

    TPlaneWindow& plane = panel.PlaneWindow();
    QCOMPARE(plane.windowTitle(), QStringLiteral("Implicit Curve f(x,y)=0"));
    QCOMPARE(plane.frameGeometry().topLeft(), QPoint(410, 100));
    QCOMPARE(plane.size(), QSize(500, 500));
    QVERIFY(plane.isVisible());
    // 3 * 500 * 500 bytes of 255 are a wholly white plane: no axes are drawn before the first
    // Start.
    QCOMPARE(Pixels(panel.Draw2D().Image1), TPixels(3 * 500 * 500, 255));
    QCOMPARE(CurveColour(panel), QColor(0, 0, 200));
    QCOMPARE(panel.ColorIndicator->pixmap().size(), QSize(97, 25));
    QCOMPARE(SwatchColour(panel), QColor(0, 0, 200));

    // Expected place, text and font size of each control. The text of ColorIndicator is empty
    // because that label shows a pixmap.
    const struct {
      QWidget* Widget;
      QRect Geometry;
      QString Text;
      int FontPixels;
    } controls[] = {
        {panel.Button1, {7, 7, 65, 26}, "Start", 10},
        {panel.Button3, {80, 8, 65, 25}, "Clear", 10},
        {panel.Button2, {157, 7, 59, 26}, "Exit", 10},
        {panel.ComboBoxEq, {12, 44, 253, 24}, "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", 15},
        {panel.StaticText1, {271, 49, 21, 20}, "= 0", 15},
        {panel.StaticText5, {13, 91, 39, 20}, "Scale", 15},
        {panel.StaticText2, {13, 117, 10, 20}, "x", 15},
        {panel.EditX1, {26, 117, 40, 21}, "-5", 10},
        {panel.EditX2, {78, 117, 40, 21}, "5", 10},
        {panel.StaticText7, {137, 116, 11, 20}, "y", 15},
        {panel.EditY1, {150, 116, 39, 21}, "-5", 10},
        {panel.EditY2, {202, 116, 39, 21}, "5", 10},
        {panel.CheckBox1, {13, 150, 163, 20}, "Show Axes", 15},
        {panel.Button4, {8, 200, 89, 25}, "Curve Color", 10},
        {panel.ColorIndicator, {104, 200, 97, 25}, "", 10},
    };
    for (const auto& control : controls) {
      // The listed controls each match one of these casts, and the others give null and leave the
      // text alone. The check box is read through QAbstractButton like the push buttons.
      QString text;
      if (auto* button = qobject_cast<QAbstractButton*>(control.Widget)) text = button->text();
      if (auto* edit = qobject_cast<QLineEdit*>(control.Widget)) text = edit->text();
      if (auto* label = qobject_cast<QLabel*>(control.Widget)) text = label->text();
      if (auto* combo = qobject_cast<QComboBox*>(control.Widget)) text = combo->currentText();
      const QRect geometry = control.Widget->geometry();
      // Position and height are compared exactly for every control, and the width apart, since it
      // may be larger for some of the labels.
      QCOMPARE(geometry.topLeft(), control.Geometry.topLeft());
      QCOMPARE(geometry.height(), control.Geometry.height());
      // The static texts may grow to show their text in the stand-in font.
      const bool staticText = qobject_cast<QLabel*>(control.Widget) && control.Widget != panel.ColorIndicator;
      // ColorIndicator is a QLabel too but is left out of the looser check, because its width is
      // that of the swatch and not of a text.
      if (staticText) QVERIFY(geometry.width() >= control.Geometry.width());
      else QCOMPARE(geometry.width(), control.Geometry.width());
      QCOMPARE(text, control.Text);
      QCOMPARE(control.Widget->font().pixelSize(), control.FontPixels);
    }

    QVERIFY(panel.CheckBox1->isChecked());
    QVERIFY(panel.ComboBoxEq->isEditable());
    // Order matters here as well as content: other tests pick presets by index.
    QCOMPARE(panel.ComboBoxEq->count(), int(PresetEquations.size()));
    for (int i = 0; i < panel.ComboBoxEq->count(); ++i) {
      QCOMPARE(panel.ComboBoxEq->itemText(i), QString::fromLatin1(PresetEquations[i]));
      QCOMPARE(panel.ComboBoxEq->view()->sizeHintForRow(i), 16);
    }

    QCOMPARE(panel.focusWidget(), panel.Button1);
    const std::vector<QWidget*> tabOrder = {panel.Button1, panel.Button2, panel.EditX1, panel.EditX2,
                                            panel.EditY1,  panel.EditY2,  panel.CheckBox1, panel.Button3,
                                            panel.Button4, panel.ComboBoxEq};
    std::vector<QWidget*> walked = {panel.Button1};
    // The focus chain is a ring through all widgets of the window, including labels and inner
    // children. Those not in the table are skipped, and the walk ends on coming back to Button1.
    for (QWidget* next = panel.Button1->nextInFocusChain(); next != panel.Button1; next = next->nextInFocusChain())
      if (std::find(tabOrder.begin(), tabOrder.end(), next) != tabOrder.end()) walked.push_back(next);
    // Comparing whole vectors catches a wrong order and also a control missing from the chain,
    // which would make the walked list shorter.
    QVERIFY(walked == tabOrder);
  }

  void StartWithDefaultsDrawsWhatTheHeadlessScanDraws() {
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    // Holds as long as the defaults of TPanelInputs equal what the untouched panel shows: the
    // first preset, bounds from -5 to 5 and the axes on.
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessRaster(TPanelInputs{}));
  }

  void ClearDuringScanKeepsOnlyTheRowsAfterIt() {
    // The click comes when rows 0 to 99 are written. Clear wipes them but leaves the scan running,
    // so row 100 is the first one that stays.
    AtRow(*Panel, 100, [this] { Panel->Button3->click(); });
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));

    TPanelInputs withoutAxes;
    // Clear also wipes the axes, and the running scan does not draw them again. The rows below
    // must therefore match a scan without axes.
    withoutAxes.ShowAxes = false;
    const TPixels expected = HeadlessRaster(withoutAxes);
    const TPixels shown = Pixels(Panel->Draw2D().Image1);
    // 1500 bytes of 255 are one white row of 500 pixels. The row number is passed as the message,
    // so a failure names its row.
    for (int row = 0; row < 100; ++row) QVERIFY2(Row(shown, row) == TPixels(1500, 255), qPrintable(QString::number(row)));
    for (int row = 100; row < 500; ++row) QVERIFY2(Row(shown, row) == Row(expected, row), qPrintable(QString::number(row)));
  }

  // The running scan stops, the list is drawn again whole, then the new
  // Start runs and reads the new text.
  void StartDuringScanStopsItAndStartsAnew() {
    // Both steps run inside the first scan's row signal, so the second Start is given while the
    // first is still at work.
    AtRow(*Panel, 10, [this] {
      Panel->ComboBoxEq->setEditText(QStringLiteral("x^2+"));
      Panel->Button1->click();
    });
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    // The one box belongs to the second Start; stopping the first scan shows none.
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Boxes[0].Text, QStringLiteral("Chybny vyraz"));
    // The refused curve is put in the expected list, so anything its Start does to the raster is
    // part of the comparison. The panel's own list must still hold just the first curve, which the
    // last check makes sure of.
    TCurve refused = DefaultCurve();
    refused.Equation = "x^2+";
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve(), refused}, {-5, 5, -5, 5}));
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(1));
  }

  // The swatch always shows the curve colour, and the dialog opens at it.
  void CurveColorSetsTheCurveOnlyWhenAccepted() {
    TControl_Panel& panel = *Panel;
    // One answer per opening of the dialog, in order; nullopt stands for Cancel.
    Dialogs->ColorAnswers = {std::nullopt, QColor(255, 0, 0), std::nullopt};

    panel.Button4->click(); // Cancel before any colour was accepted
    QCOMPARE(SwatchColour(panel), QColor(0, 0, 200));
    QCOMPARE(CurveColour(panel), QColor(0, 0, 200));

    panel.Button4->click(); // pure red accepted
    QCOMPARE(SwatchColour(panel), QColor(255, 0, 0));
    QCOMPARE(CurveColour(panel), QColor(255, 0, 0));

    panel.Button4->click(); // Cancel keeps red
    QCOMPARE(SwatchColour(panel), QColor(255, 0, 0));
    QCOMPARE(CurveColour(panel), QColor(255, 0, 0));

    // The colour each opening was given. The second is still blue because the first was cancelled,
    // and the third is red because the second was accepted.
    const std::vector<QColor> presets = {QColor(0, 0, 200), QColor(0, 0, 200), QColor(255, 0, 0)};
    QVERIFY(Dialogs->Presets == presets);
    QVERIFY(Dialogs->Boxes.empty());
  }

  // Each row becomes one run of StartShowsErrorAndFaultBoxes. The left bound stays at its default
  // of -5 throughout.
  void StartShowsErrorAndFaultBoxes_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("rightBound");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    const QString equation = QString::fromLatin1(PresetEquations[0]);
    QTest::newRow("refused equation") << "x^2+" << "5" << "Error" << "Chybny vyraz";
    // Mapped byte for byte, this letter would be one of the engine's token codes.
    QTest::newRow("non-ASCII letter") << QStringLiteral("x^2+y^2-2\u00C7") << "5" << "Error" << "Chybny vyraz";
    // The window reaches from x = -5, so the scan meets a negative argument although the equation
    // itself is well formed.
    QTest::newRow("domain error") << "sqrt(x)" << "5" << "Error" << QStringLiteral("Záporný argument odmocniny");
    // A right bound of -5 equals the left one, so the window has no width to divide by. This box
    // carries the program's name as its caption, where the others say Error.
    QTest::newRow("equal bounds") << equation << "-5" << "implicurve" << "Floating point division by zero.";
  }
  // Each case makes one faulty Start and then a good one on the same panel. The box count staying
  // at one shows that the second Start raised nothing.
  void StartShowsErrorAndFaultBoxes() {
    QFETCH(QString, equation);
    QFETCH(QString, rightBound);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    Panel->ComboBoxEq->setEditText(equation);
    Panel->EditX2->setText(rightBound);
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Boxes[0].Caption, caption);
    QCOMPARE(Dialogs->Boxes[0].Text, text);

    // The program goes on taking commands.
    Panel->ComboBoxEq->setEditText(QString::fromLatin1(PresetEquations[0]));
    Panel->EditX2->setText(QStringLiteral("5"));
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
  }

  // U+00C7 must arrive as the bytes C3 87 and U+00E9 as C3 A9. ReadPanel hands over the bound as
  // typed: the letter is no number, yet it is not refused at this stage.
  void TextsReachTheEngineAsUtf8() {
    Panel->ComboBoxEq->setEditText(QStringLiteral("x\u00C7"));
    Panel->EditY2->setText(QStringLiteral("\u00E9"));
    const TPanelInputs inputs = Panel->ReadPanel();
    QCOMPARE(inputs.Equation, std::string("x\xC3\x87"));
    QCOMPARE(inputs.EditY2, std::string("\xC3\xA9"));
  }

  // Closing the panel must leave the plane visible and emit nothing; closing the plane emits
  // Closed exactly once. Nothing ends here, since the test has no program around the panel. The
  // two child tests look at that part.
  void ClosingThePanelOnlyHidesItClosingThePlaneEnds() {
    QSignalSpy planeClosed(&Panel->PlaneWindow(), &TPlaneWindow::Closed);
    Panel->close();
    QVERIFY(!Panel->isVisible());
    QVERIFY(Panel->PlaneWindow().isVisible());
    QCOMPARE(planeClosed.count(), 0);

    Panel->PlaneWindow().close();
    QVERIFY(!Panel->PlaneWindow().isVisible());
    QCOMPARE(planeClosed.count(), 1);
  }

  void ExitDuringScanEndsTheProcessAtOnce() {
    const TChildResult child = StartChild(QStringLiteral("exit"));
    QCOMPARE(child.Status, QProcess::NormalExit);
    QCOMPARE(child.Code, 0);
    // The exact text matters: a line about the loop ending would mean that the click had let
    // RunProgram return instead of ending the process.
    QCOMPARE(child.Output, QStringLiteral("acting mid-scan\n"));
  }

  // The same check as for the Exit button, reached by closing the plane window from inside the
  // scan.
  void ClosingThePlaneDuringScanEndsAtOnce() {
    const TChildResult child = StartChild(QStringLiteral("close-plane"));
    QCOMPARE(child.Status, QProcess::NormalExit);
    QCOMPARE(child.Code, 0);
    QCOMPARE(child.Output, QStringLiteral("acting mid-scan\n"));
  }

  void DragZoomDrawsTheListOverTheExactWindow() {
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    // Pixels map to the default window at 10/500 a pixel, with y pointing up. Columns 100 and 300
    // give x = -3 and 1; rows 400 and 150 give y = -3 and 2. The drag runs up and to the left, so
    // the corners have to be sorted as well.
    Drag(&Panel->PlaneWindow(), {300, 400}, {100, 150}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    const TWindow zoomed{-3, 1, -3, 2};
    QVERIFY(Panel->Plotter().View() == zoomed);
    QVERIFY(EditsWindow(*Panel) == zoomed);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, zoomed));

    // A click zooms nothing.
    Drag(&Panel->PlaneWindow(), {10, 10}, {12, 13}, Qt::LeftButton);
    QVERIFY(!Panel->Plotter().Drawing());
    QVERIFY(Panel->Plotter().View() == zoomed);
  }

  void BackForwardAndHomeWalkTheViews() {
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    TPlaneWindow& plane = Panel->PlaneWindow();
    const TWindow first = Panel->Plotter().View();
    // The views are read without waiting, because a gesture changes the view at once and only the
    // drawing takes time. This one gives x and y from -3 to 3.
    Drag(&plane, {100, 100}, {400, 400}, Qt::LeftButton);
    const TWindow second = Panel->Plotter().View();
    Wheel(&plane, {250, 250}, 1);
    const TWindow third = Panel->Plotter().View();
    QVERIFY(second != first && third != second);

    // Backspace and Alt+Left both go one view back, from the third to the second and then to the
    // first.
    QTest::keyClick(&plane, Qt::Key_Backspace);
    QVERIFY(Panel->Plotter().View() == second);
    QTest::keyClick(&plane, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(Panel->Plotter().View() == first);
    QTest::keyClick(&plane, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(Panel->Plotter().View() == second);
    // Home is pressed with the second view showing and leads to the one the test began with.
    QTest::keyClick(&plane, Qt::Key_Home);
    QVERIFY(Panel->Plotter().View() == first);
    QVERIFY(EditsWindow(*Panel) == first);
    // The drawings of the views in between are not awaited; the raster must show the last view
    // alone, with no trace of them.
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, first));
  }

  void WheelZoomKeepsTheWorldPointUnderTheCursor() {
    // Off the centre on purpose, since a zoom about the centre would pass there unnoticed. In the
    // default window the pixel stands for x = -2.26 and y = -2.24.
    const QPoint at(137, 362);
    auto world = [this, at] {
      const TWindow& w = Panel->Plotter().View();
      return QPointF(w.XMin + (w.XMax - w.XMin) * at.x() / 500, w.YMax - (w.YMax - w.YMin) * at.y() / 500);
    };
    const QPointF before = world();
    Wheel(&Panel->PlaneWindow(), at, 2);
    const QPointF after = world();
    QVERIFY(std::abs(after.x() - before.x()) < 1e-12 && std::abs(after.y() - before.y()) < 1e-12);
    // Each notch divides the width by 1.25, so two divide it by 1.5625, and 10 becomes 6.4. The
    // tolerance allows for rounding.
    QVERIFY(std::abs(Panel->Plotter().View().XMax - Panel->Plotter().View().XMin - 10 / 1.5625) < 1e-12);

    // Beyond what doubles resolve: refused with a note, nothing changes.
    const TWindow view = Panel->Plotter().View();
    // 200 notches would shrink the width by about 2.4e19, to some 3e-19. Neighbouring doubles near
    // -2.26 lie about 4e-16 apart, so the two bounds could not be told apart.
    Wheel(&Panel->PlaneWindow(), at, 200);
    QVERIFY(Panel->Plotter().View() == view);
    QVERIFY(!Panel->Plotter().Drawing());
    QVERIFY(Panel->StatusLine->text().startsWith(QStringLiteral("Not zoomed")));
    QVERIFY(Dialogs->Boxes.empty());
  }

  void PanAndResizeDrawTheListAgain() {
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Drag(&Panel->PlaneWindow(), {200, 200}, {250, 180}, Qt::RightButton);
    // 50 pixels to the right are one unit, so the content moves right and x starts at -6. 20
    // pixels up are 0.4, which lowers both y bounds.
    const TWindow panned{-6, 4, -5.4, 4.6};
    QVERIFY(Panel->Plotter().View() == panned);
    // The arrow key moves the view by a tenth of its width, here one unit, which undoes the
    // sideways part of the drag.
    QTest::keyClick(&Panel->PlaneWindow(), Qt::Key_Right);
    const TWindow right{-5, 5, -5.4, 4.6};
    QVERIFY(Panel->Plotter().View() == right);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, right));

    // A new size changes the raster and leaves the view as it is, even though x and y then have
    // different scales. The list is drawn again to fill 600 by 400.
    Panel->PlaneWindow().resize(600, 400);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Panel->Draw2D().Image1.Width(), 600);
    QCOMPARE(Panel->Draw2D().Image1.Height(), 400);
    QVERIFY(Panel->Plotter().View() == right);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, right, 600, 400));
  }

  void StartWithAnotherWindowDrawsTheListOverItFirst() {
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    // Two of the four bounds change, so the curve already drawn is on the wrong window and has to
    // be drawn again before the line is added.
    Panel->EditX1->setText(QStringLiteral("-2"));
    Panel->EditY2->setText(QStringLiteral("3"));
    Panel->ComboBoxEq->setEditText(QStringLiteral("x-y"));
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    TCurve line;
    line.Equation = "x-y";
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(2));
    // The order in the expected list is the order of the Starts, since a later curve is drawn over
    // an earlier one.
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve(), line}, {-2, 5, -5, 3}));
  }

  void EscStopsInTheMiddleOfASlowEquation() {
    // Eighty nested sines make each point costly, so the scan is sure to be still running when the
    // key arrives.
    std::string slow = "x*y";
    for (int i = 0; i < 80; ++i) slow = "sin(" + slow + ")";
    Panel->ComboBoxEq->setEditText(QString::fromStdString(slow));
    int rows = 0;
    // Keeps the number of the last row reported, counted from 1, so it is also the index of the
    // first row not yet drawn.
    connect(&Panel->Plotter(), &TPlotter::RowCommitted, [&rows](int row) { rows = row; });
    Panel->Button1->click();
    // Runs the event loop while it waits, up to 20 seconds, so the scan goes on until two rows are
    // done.
    QTRY_VERIFY_WITH_TIMEOUT(rows >= 2, 20000);
    Activate(Panel->PlaneWindow());
    QTest::keyClick(&Panel->PlaneWindow(), Qt::Key_Escape);
    QVERIFY(!Panel->Plotter().Drawing());
    const TPixels stopped = Pixels(Panel->Draw2D().Image1);
    // Gives events queued before the stop time to arrive. If one of them still drew, the raster
    // would differ from the copy.
    QTest::qWait(100);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == stopped);
    // No row after the stop: no progress mark below the rows drawn.
    QCOMPARE(stopped[3 * 500 * (rows + 1) + 2], std::uint8_t(255));
    // A stopped curve stays in the list.
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(1));

    // Ready at once: Esc in the panel stops the next Start too.
    Panel->ComboBoxEq->setEditText(QString::fromLatin1(PresetEquations[3]));
    Panel->Button1->click();
    // Start returns with the scan still under way, which is why the key sent next has something to
    // stop.
    QVERIFY(Panel->Plotter().Drawing());
    Activate(*Panel);
    QTest::keyClick(Panel.get(), Qt::Key_Escape);
    QVERIFY(!Panel->Plotter().Drawing());
    QVERIFY(Dialogs->Boxes.empty());
  }

  void CopyAndSaveGiveTheRaster() {
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    const QImage raster = RasterImage(Panel->Draw2D().Image1);
    QCOMPARE(raster.size(), QSize(500, 500));
    Activate(Panel->PlaneWindow());
    QTest::keySequence(&Panel->PlaneWindow(), QKeySequence::Copy);
    // The clipboard may hand the image back in another pixel format, so it is converted before the
    // comparison.
    QVERIFY(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB888) == raster);

    QTemporaryDir folder;
    // The upper-case suffix checks that the format is chosen without regard to case. JPEG loses
    // detail, so for that file the size alone is compared.
    for (const char* name : {"a.png", "b.PPM", "c.bmp", "d.jpg"}) {
      const QString path = folder.filePath(QString::fromLatin1(name));
      Dialogs->SavePath = path;
      // The shortcut once; the same command from the menu after.
      if (path.endsWith(u"a.png")) QTest::keySequence(&Panel->PlaneWindow(), QKeySequence::Save);
      else Panel->SavePicture();
      QImageReader reader(path);
      // Makes the reader go by the bytes of the file and not by its suffix.
      reader.setDecideFormatFromContent(true);
      const QImage saved = reader.read().convertToFormat(QImage::Format_RGB888);
      QVERIFY2(saved.size() == raster.size(), name);
      if (!path.endsWith(u".jpg")) QVERIFY2(saved == raster, name);
    }
    // An unsupported suffix must give one box and leave no file behind, not even an empty one.
    Dialogs->SavePath = folder.filePath(QStringLiteral("e.gif"));
    Activate(*Panel);
    QTest::keySequence(Panel.get(), QKeySequence::Save);
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QVERIFY(!QFile::exists(*Dialogs->SavePath));
  }

  void EnterInTheEquationBoxStarts() {
    // The key goes to the line edit inside the combo box, where a user's typing would land.
    QLineEdit* edit = Panel->ComboBoxEq->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessRaster(TPanelInputs{}));
  }

  void TypedTextIsKeptAsTyped() {
    QLineEdit* edit = Panel->ComboBoxEq->lineEdit();
    edit->clear();
    // The keys are sent one by one, as an editable combo box may complete typed text to one of its
    // items. The text is checked before and after Return, since either step could replace it with
    // a preset.
    QTest::keyClicks(edit, QStringLiteral("x^2-y"));
    QCOMPARE(Panel->ComboBoxEq->currentText(), QStringLiteral("x^2-y"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Panel->EquationText, std::string("x^2-y"));
    QCOMPARE(Panel->ComboBoxEq->currentText(), QStringLiteral("x^2-y"));
  }

  void ErrorsPointAtTheOffendingCharacter_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("rightBound");
    QTest::addColumn<int>("start");   // selection start in the box, -1: the bound edit is selected
    QTest::addColumn<QString>("status");
    // `start` counts from 0 and the status from 1, so the second ^ at index 2 is reported as
    // column 3. Blanks count too: in "x ^^ 2" the same sign is at index 3, column 4.
    QTest::newRow("doubled operator") << "x^^2" << "5" << 2 << QStringLiteral("Chybny vyraz: column 3");
    // The text has five characters and the fault lies just behind them, so index 5 is no
    // character. The test then expects the cursor at the end in place of a selection.
    QTest::newRow("ended early") << "sin(x" << "5" << 5 << QStringLiteral("Chybny vyraz: column 6");
    QTest::newRow("two points") << "1..2" << "5" << 2 << QStringLiteral("Chybne cislo: column 3");
    // The point named is the top left of the window, x = -5 and y = 5, and the column is that of
    // the division sign.
    QTest::newRow("division") << "x/(y-y)" << "5" << 1
                              << QStringLiteral("Dělení nulou: column 2 at x = -5, y = 5; hint: tick Certified "
                                                "(--certified) to draw only where f is defined");
    QTest::newRow("second sign") << "x = y = 2" << "5" << 6 << QStringLiteral("Chybny vyraz: column 7");
    QTest::newRow("blanks") << "x ^^ 2" << "5" << 3 << QStringLiteral("Chybny vyraz: column 4");
    QTest::newRow("slip") << "2x + y" << "5" << 1
                          << QStringLiteral("Chybný výraz: column 2; hint: write 2*x, not 2x");
    // The equation is sound here and the bound is not, so the status names the edit, and column 2
    // is the letter in "5a".
    QTest::newRow("bound") << "x-y" << "5a" << -1 << QStringLiteral("Chybne cislo: x to, column 2");
  }
  void ErrorsPointAtTheOffendingCharacter() {
    QFETCH(QString, equation);
    QFETCH(QString, rightBound);
    QFETCH(int, start);
    QFETCH(QString, status);
    Panel->ComboBoxEq->setEditText(equation);
    Panel->EditX2->setText(rightBound);
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Panel->StatusLine->text(), status);
    // A bad bound moves the focus to its own edit and selects the whole text, so typing replaces
    // it.
    if (start < 0) {
      QCOMPARE(Panel->focusWidget(), Panel->EditX2);
      QCOMPARE(Panel->EditX2->selectedText(), rightBound);
      return;
    }
    QLineEdit* edit = Panel->ComboBoxEq->lineEdit();
    // The combo box is the focus proxy of its line edit, so it is the one reported as having the
    // focus. The cast gives both sides the type QCOMPARE needs.
    QCOMPARE(Panel->focusWidget(), static_cast<QWidget*>(Panel->ComboBoxEq));
    if (start < equation.size()) {
      QCOMPARE(edit->selectionStart(), start);
      QCOMPARE(edit->selectedText(), equation.mid(start, 1));
    } else {
      QCOMPARE(edit->cursorPosition(), start);
    }
  }

  // An inequality typed in the box is a region whatever the Certified box
  // says; the curve remembers it as one.
  void RelationsDrawAsTyped() {
    // The sign is U+2264, which the curve must keep as the UTF-8 bytes E2 89 A4.
    Panel->ComboBoxEq->setEditText(QStringLiteral("x^2 + y^2 \u2264 4"));
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(1));
    QCOMPARE(Panel->Plotter().Curves()[0].Mode, TDrawMode::Region);
    QCOMPARE(Panel->Plotter().Curves()[0].Equation, std::string("x^2 + y^2 \xE2\x89\xA4 4"));
    const TRaster& raster = Panel->Draw2D().Image1;
    const auto at = [&](int column, int row) {
      const std::uint8_t* p = raster.ScanLine(row) + 3 * column; // blue, green, red
      return QColor(p[2], p[1], p[0]);
    };
    // Column and row 220 are x = -0.6 and y = 0.6; the squares sum to 0.72, well inside. The
    // colour is a quarter of the curve colour over three quarters of white: 191 is 0.75 * 255, and
    // blue gains 50. Column and row 20 lie at 4.6 from both axes, outside, and stay white.
    QCOMPARE(at(220, 220), QColor(191, 191, 241));
    QCOMPARE(at(20, 20), QColor(255, 255, 255));
  }

  void SliderSetsItsParameterAndRedrawsTheList() {
    const int height = Panel->height();
    // Naming r in the text is enough to show its slider; no Start is needed. The panel grows by
    // the row, so that the other controls keep their room.
    Panel->ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-r"));
    TParameterPanel& parameters = *Panel->Parameters;
    QCOMPARE(parameters.RowsShown(), 1);
    QVERIFY(parameters.Rows[1].Slider->isVisibleTo(Panel.get()));
    QCOMPARE(Panel->height(), height + TParameterPanel::RowHeight + 4);
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));

    parameters.Rows[1].Slider->setValue(700); // -5 + 700 steps of 0.01
    QCOMPARE(parameters.Rows[1].Value->text(), QStringLiteral("2.00"));
    QVERIFY(Panel->Plotter().Drawing());
    QVERIFY(WaitIdle(*Panel));
    TCurve circle = DefaultCurve();
    // The expected curve has the number written in place of r, so the slider must give the same
    // picture as typing the value.
    circle.Equation = "x^2+y^2-2";
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({circle}, {-5, 5, -5, 5}));
    QCOMPARE(Panel->Plotter().Curves().back().Params[1], 2.0);

    // Each move stops the running redraw and starts the next.
    for (int position = 701; position < 720; ++position) parameters.Rows[1].Slider->setValue(position);
    QVERIFY(WaitIdle(*Panel));
    circle.Equation = "x^2+y^2-2.19";
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({circle}, {-5, 5, -5, 5}));

    Panel->ComboBoxEq->setEditText(QStringLiteral("x-y"));
    QCOMPARE(parameters.RowsShown(), 0);
    QCOMPARE(Panel->height(), height);
  }

  // A session saved here draws the same picture in the renderer, and opened
  // again here after Clear.
  void SessionsKeepThePicture() {
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    // The second curve gets its own colour and a parameter, and the view is zoomed afterwards, so
    // the file has to carry all three for the pictures to agree.
    Dialogs->ColorAnswers = {QColor(0, 140, 0)};
    Panel->Button4->click();
    Panel->ComboBoxEq->setEditText(QStringLiteral("y-sin(x*t)"));
    Panel->Parameters->Rows[0].Slider->setValue(650); // t = 1.50
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Drag(&Panel->PlaneWindow(), {50, 60}, {430, 410}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    const TPixels shown = Pixels(Panel->Draw2D().Image1);

    QTemporaryDir folder;
    const QString session = folder.filePath(QStringLiteral("s.json"));
    Dialogs->SavePath = session;
    Panel->SaveSession();
    const QString picture = folder.filePath(QStringLiteral("r.ppm"));
    // IMPLICURVE_RENDER is the path of the renderer, defined by the build. execute waits for it
    // and returns its exit code, or a negative number if it could not be run.
    QCOMPARE(QProcess::execute(QStringLiteral(IMPLICURVE_RENDER), {QStringLiteral("--session"), session,
                                                                   QStringLiteral("-o"), picture}), 0);
    const QImage rendered = QImage(picture).convertToFormat(QImage::Format_RGB888);
    QVERIFY(rendered == RasterImage(Panel->Draw2D().Image1));

    // Cleared first, so the picture compared below has to be drawn from the file.
    Panel->Button3->click();
    Dialogs->OpenPath = session;
    Activate(*Panel);
    QTest::keySequence(Panel.get(), QKeySequence::Open);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(2));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == shown);
    QCOMPARE(Panel->ComboBoxEq->currentText(), QStringLiteral("y-sin(x*t)"));
    // A value that comes from a session is shown in its short form, while moving the slider shows
    // two decimals.
    QCOMPARE(Panel->Parameters->Rows[0].Value->text(), QStringLiteral("1.5"));

    // A file that cannot be opened costs one box and must leave the list and the picture as they
    // were.
    Dialogs->OpenPath = folder.filePath(QStringLiteral("missing.json"));
    Panel->OpenSession();
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == shown);
  }

  void CertifiedCurvesStayCertifiedThroughZoomAndSessions() {
    Panel->CertifiedBox->setChecked(true);
    Panel->ComboBoxEq->setEditText(QStringLiteral("y-1/x"));
    Panel->Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    Drag(&Panel->PlaneWindow(), {100, 100}, {400, 300}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    // The mode belongs to the curve in the list, so the redraw after the zoom has to use it again.
    // Comparing the whole list also catches a change in any other member.
    TCurve hyperbola = DefaultCurve();
    hyperbola.Equation = "y-1/x";
    hyperbola.Mode = TDrawMode::Certified;
    QVERIFY(Panel->Plotter().Curves() == TCurveList{hyperbola});
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({hyperbola}, Panel->Plotter().View()));

    QTemporaryDir folder;
    const QString session = folder.filePath(QStringLiteral("c.json"));
    Dialogs->SavePath = session;
    Panel->SaveSession();
    const QString picture = folder.filePath(QStringLiteral("c.ppm"));
    // The renderer is given no option for the mode, so it can learn of it from the session file
    // alone.
    QCOMPARE(QProcess::execute(QStringLiteral(IMPLICURVE_RENDER), {QStringLiteral("--session"), session,
                                                                   QStringLiteral("-o"), picture}), 0);
    QVERIFY(QImage(picture).convertToFormat(QImage::Format_RGB888) == RasterImage(Panel->Draw2D().Image1));
  }

  void QtDialogsShowTheBoxAndTheColourDialog() {
    TQtDialogs dialogs;
    QMessageBox::Icon icon{};
    QString title, text;
    int buttons = 0;
    // The box blocks in its own event loop, so the code that inspects and closes it must be queued
    // beforehand; it then runs while ShowErrorBox is still waiting.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return CloseModalWindow();
      icon = box->icon();
      title = box->windowTitle();
      text = box->text();
      buttons = int(box->buttons().size());
      box->button(QMessageBox::Ok)->click();
    });
    dialogs.ShowErrorBox(QStringLiteral("Error"), QStringLiteral("Dělení nulou"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(title, QStringLiteral("Error"));
    QCOMPARE(text, QStringLiteral("Dělení nulou"));
    QCOMPARE(buttons, 1);

    for (const bool accept : {false, true}) {
      QColor preset;
      // Capturing by reference is sound here because PickColor does not return until the dialog
      // has closed, so the locals outlive the callback.
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return CloseModalWindow();
        // Read before the next line changes it, as this is the colour the dialog was opened with.
        preset = dialog->currentColor();
        dialog->setCurrentColor(QColor(0, 128, 0));
        accept ? dialog->accept() : dialog->reject();
      });
      const std::optional<QColor> picked = dialogs.PickColor(QColor(1, 2, 3));
      QCOMPARE(preset, QColor(1, 2, 3));
      // Green is set in both rounds, so the rejected one shows that Cancel gives no colour even
      // after the user has picked another.
      QCOMPARE(picked.has_value(), accept);
      if (accept) QCOMPARE(*picked, QColor(0, 128, 0));
    }
  }
};

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Checked before QTest sees the arguments, which would take --child for an option of its own.
  // The QApplication above serves both ways of running.
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2]);
  GuiTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "gui_test.moc"
