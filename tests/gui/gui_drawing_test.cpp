// Start and what ends a drawing: Clear, Esc, another Start, and the boxes
// and pointers of a Start that ends with a message or a fault.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>

#include "gui/curve_list_panel.h"
#include "gui/parameter_panel.h"
#include "gui/plotter.h"
#include "gui/render_thread.h"
#include "gui_support.h"
#include "plane/draw2d.h"
#include "reference/long_curve.h"
#include "scan/certified_scan.h"

class DrawingTest : public TPanelTest {
  Q_OBJECT

private slots:
  void StartWithDefaultsDrawsWhatTheHeadlessScanDraws() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessRaster(TPanelInputs{}));
  }

  // The text of a Start is read once, and that reading is what its mode,
  // the parameters' rows and every drawing take: a reader that counts its
  // readings and reads every text as one inequality shows both, also over a
  // zoom's redraw.
  void StartReadsItsTextOnce() {
    const auto readings = std::make_shared<int>(0);
    const std::string read = "y < sin(x) + T";
    Panel->Plotter().ReadWith([readings, read](std::string_view) {
      ++*readings;
      return ReadRelation(read);
    });
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("y = x"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(*readings, 1);
    TCurve drawn = Panel->Plotter().Curves().back();
    QCOMPARE(drawn.Mode, TDrawMode::Region);
    QVERIFY(Form(*Panel).Parameters->Rows[0].Slider->isVisibleTo(Panel.get())); // T
    drawn.Equation = read;
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({drawn}, Panel->Plotter().View()));
    Drag(&Panel->PlaneWindow(), {100, 100}, {400, 400}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(*readings, 1);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({drawn}, Panel->Plotter().View()));
  }

  // Clear ends the running drawing and forgets its curve: no row arrives
  // after it, and a zoom draws nothing of it.
  void ClearDuringScanStopsItAndForgetsEveryCurve() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    AtRow(*Panel, 100, [this] { Form(*Panel).Button3->click(); });
    Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(PresetEquations[3]));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    const TPixels white(3 * 500 * 500, 255);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == white);
    QVERIFY(Panel->Plotter().Curves().empty());
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("Cleared."));

    Drag(&Panel->PlaneWindow(), {100, 100}, {400, 400}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == white);
  }

  // The running scan stops, the list is drawn again whole, then the new
  // Start runs and reads the new text.
  void StartDuringScanStopsItAndStartsAnew() {
    AtRow(*Panel, 10, [this] {
      Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+"));
      Form(*Panel).Button1->click();
    });
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Boxes[0].Text, QStringLiteral("Chybny vyraz"));
    TCurve refused = DefaultCurve();
    refused.Equation = "x^2+";
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve(), refused}, {-5, 5, -5, 5}));
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(1));
  }

  void StartShowsErrorAndFaultBoxes_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("rightBound");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    const QString equation = QString::fromLatin1(PresetEquations[0]);
    QTest::newRow("refused equation") << "x^2+"
                                      << "5"
                                      << "Error"
                                      << "Chybny vyraz";
    // Mapped byte for byte, this letter would be one of the engine's token codes.
    QTest::newRow("non-ASCII letter") << QStringLiteral("x^2+y^2-2\u00C7") << "5"
                                      << "Error"
                                      << "Chybny vyraz";
    QTest::newRow("domain error") << "sqrt(x)"
                                  << "5"
                                  << "Error" << QStringLiteral("Záporný argument odmocniny");
    QTest::newRow("equal bounds") << equation << "-5"
                                  << "implicurve"
                                  << "Floating point division by zero.";
  }

  void StartShowsErrorAndFaultBoxes() {
    QFETCH(QString, equation);
    QFETCH(QString, rightBound);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    Form(*Panel).ComboBoxEq->setEditText(equation);
    Form(*Panel).EditX2->setText(rightBound);
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Boxes[0].Caption, caption);
    QCOMPARE(Dialogs->Boxes[0].Text, text);

    // The program goes on taking commands.
    Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(PresetEquations[0]));
    Form(*Panel).EditX2->setText(QStringLiteral("5"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
  }

  void FaultBoxesLeaveTheCauseOnTheStatusLine_data() {
    QTest::addColumn<int>("bound"); // the edit changed: 0 x from, 1 x to, 2 y from, 3 y to
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("selected"); // the edit selected, -1: none
    QTest::newRow("overflow") << 0 << "1e400"
                              << "Floating point overflow."
                              << "Floating point overflow." << -1;
    QTest::newRow("equal x") << 1 << "-5"
                             << "Floating point division by zero."
                             << "x from equals x to" << 1;
    QTest::newRow("equal y") << 2 << "5"
                             << "Floating point division by zero."
                             << "y from equals y to" << 3;
    QTest::newRow("reversed x") << 0 << "6"
                                << "Floating point division by zero."
                                << "x from is greater than x to" << 1;
    QTest::newRow("reversed y") << 3 << "-6"
                                << "Floating point division by zero."
                                << "y from is greater than y to" << 3;
  }
  void FaultBoxesLeaveTheCauseOnTheStatusLine() {
    QFETCH(int, bound);
    QFETCH(QString, text);
    QFETCH(QString, box);
    QFETCH(QString, status);
    QFETCH(int, selected);
    QLineEdit* edits[] = {Form(*Panel).EditX1, Form(*Panel).EditX2, Form(*Panel).EditY1, Form(*Panel).EditY2};
    Form(*Panel).StatusLine->setText(QStringLiteral("stale"));
    edits[bound]->setText(text);
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Boxes[0].Caption, QStringLiteral("implicurve"));
    QCOMPARE(Dialogs->Boxes[0].Text, box);
    QCOMPARE(Form(*Panel).StatusLine->text(), status);
    if (selected >= 0) {
      QCOMPARE(Panel->focusWidget(), static_cast<QWidget*>(edits[selected]));
      QCOMPARE(edits[selected]->selectedText(), edits[selected]->text());
    }
  }

  void EscStopsInTheMiddleOfASlowEquation() {
    Form(*Panel).ComboBoxEq->setEditText(SlowEquation());
    int rows = 0;
    connect(&Panel->Plotter(), &TPlotter::RowCommitted, [&rows](int row) { rows = row; });
    Form(*Panel).Button1->click();
    QTRY_VERIFY_WITH_TIMEOUT(rows >= 2, 20000);
    Activate(Panel->PlaneWindow());
    QTest::keyClick(&Panel->PlaneWindow(), Qt::Key_Escape);
    QVERIFY(!Panel->Plotter().Drawing());
    const TPixels stopped = Pixels(Panel->Draw2D().Image1);
    QTest::qWait(100);
    QVERIFY(Pixels(Panel->Draw2D().Image1) == stopped);
    // No row after the stop: no progress mark below the rows drawn.
    QCOMPARE(stopped[static_cast<std::size_t>(3 * 500 * (rows + 1) + 2)], std::uint8_t(255));
    // A stopped curve stays in the list.
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(1));

    // Ready at once: Esc in the panel stops the next Start too.
    Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(PresetEquations[3]));
    Form(*Panel).Button1->click();
    QVERIFY(Panel->Plotter().Drawing());
    Activate(*Panel);
    QTest::keyClick(Panel.get(), Qt::Key_Escape);
    QVERIFY(!Panel->Plotter().Drawing());
    QVERIFY(Dialogs->Boxes.empty());
  }

  // The render thread's quit in the middle of a long curve returns at once,
  // as the rows look at the stop every few corners. The curve would take far
  // more processor time than the limit set here, so a quit that waited for
  // it ends the tests instead of hanging them.
  void RenderThreadQuitsWhileACurveRuns() {
    TDraw2D plane;
    const TScanPlan plan = LongCurvePlan(plane);
    TRenderThread thread;
    int batches = 0;
    connect(&thread, &TRenderThread::Ready, &thread, [&] {
      ++batches;
      thread.TakeRows();
    });
    thread.Render(plan);
    while (batches == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    rlimit before{};
    getrlimit(RLIMIT_CPU, &before);
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    rlimit limit = before;
    limit.rlim_cur = static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 20);
    if (before.rlim_max != RLIM_INFINITY) limit.rlim_cur = std::min(limit.rlim_cur, before.rlim_max);
    setrlimit(RLIMIT_CPU, &limit);
    thread.Quit();
    setrlimit(RLIMIT_CPU, &before);
    QVERIFY(thread.Settled());
    QVERIFY(!thread.TakeResult());
  }

  // A Ready that reaches a taker which has already let its curve go (a Stop
  // between the post and the slot) is not taken; the next curve's rows must
  // still be announced, or the next drawing never ends.
  void NextCurveIsAnnouncedAfterAnUntakenReady() {
    TDraw2D plane;
    plane.SetPlaneSize(40, 40);
    TCurve curve;
    curve.Equation = "x^2+y^2-2";
    const TScanPlan plan = PrepareScan(plane, curve, TWindow{});
    TRenderThread thread;
    int ready = 0;
    bool taking = false;
    // The thread is the context: a Ready still queued when it goes is
    // dropped with it, instead of reaching a later test with these locals gone.
    connect(&thread, &TRenderThread::Ready, &thread, [&] {
      ++ready;
      if (taking) thread.TakeRows();
    });
    thread.Render(plan);
    while (ready == 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    thread.Cancel();
    taking = true;
    thread.Render(plan);
    std::optional<TScanResult> result;
    while (!result) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      result = thread.TakeResult();
    }
    QCOMPARE(result->End, TScanEnd::Finished);
  }

  // A curve stopped by Esc stays as drawn so far; a redraw draws only the
  // curves that were complete, and a session keeps only those.
  void StoppedCurveIsNotDrawnAgain() {
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    AtRow(*Panel, 3, [this] { Panel->StopDrawing(); });
    Form(*Panel).ComboBoxEq->setEditText(SlowEquation());
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Form(*Panel).StatusLine->text(), QStringLiteral("Stopped."));
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(2));
    QVERIFY(Panel->Plotter().Session().Curves == TCurveList{DefaultCurve()});

    Drag(&Panel->PlaneWindow(), {100, 100}, {400, 400}, Qt::LeftButton);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList({DefaultCurve()}, Panel->Plotter().View()));
  }

  void EnterInTheEquationBoxStarts() {
    QLineEdit* edit = Form(*Panel).ComboBoxEq->lineEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessRaster(TPanelInputs{}));
  }

  void TypedTextIsKeptAsTyped() {
    QLineEdit* edit = Form(*Panel).ComboBoxEq->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("x^2-y"));
    QCOMPARE(Form(*Panel).ComboBoxEq->currentText(), QStringLiteral("x^2-y"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(TPanelProbe::EquationText(*Panel), std::string("x^2-y"));
    QCOMPARE(Form(*Panel).ComboBoxEq->currentText(), QStringLiteral("x^2-y"));
  }

  void ErrorsPointAtTheOffendingCharacter_data() {
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("rightBound");
    QTest::addColumn<int>("start"); // selection start in the box, -1: the bound edit is selected
    QTest::addColumn<QString>("status");
    QTest::newRow("doubled operator") << "x^^2"
                                      << "5" << 2 << QStringLiteral("Chybny vyraz: column 3");
    QTest::newRow("ended early") << "sin(x"
                                 << "5" << 5 << QStringLiteral("Chybny vyraz: column 6");
    QTest::newRow("two points") << "1..2"
                                << "5" << 2 << QStringLiteral("Chybne cislo: column 3");
    QTest::newRow("division") << "x/(y-y)"
                              << "5" << 1
                              << QStringLiteral("Dělení nulou: column 2 at x = -5, y = 5; hint: tick Certified "
                                                "(--certified) to draw only where f is defined");
    QTest::newRow("sign after sign") << "x = = 2"
                                     << "5" << 4 << QStringLiteral("Chybny vyraz: column 5");
    QTest::newRow("connective") << "y = 2 && x"
                                << "5" << 6
                                << QStringLiteral("Chybny vyraz: column 7; hint: and, or and not join comparisons, "
                                                  "as in x > 0 and y < 1");
    QTest::newRow("blanks") << "x ^^ 2"
                            << "5" << 3 << QStringLiteral("Chybny vyraz: column 4");
    QTest::newRow("slip") << "x2 + y"
                          << "5" << 1 << QStringLiteral("Chybný výraz: column 2; hint: write x^2 or 2*x");
    QTest::newRow("bound") << "x-y"
                           << "5a" << -1 << QStringLiteral("Chybne cislo: x to, column 2");
  }

  void ErrorsPointAtTheOffendingCharacter() {
    QFETCH(QString, equation);
    QFETCH(QString, rightBound);
    QFETCH(int, start);
    QFETCH(QString, status);
    Form(*Panel).ComboBoxEq->setEditText(equation);
    Form(*Panel).EditX2->setText(rightBound);
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Form(*Panel).StatusLine->text(), status);
    if (start < 0) {
      QCOMPARE(Panel->focusWidget(), Form(*Panel).EditX2);
      QCOMPARE(Form(*Panel).EditX2->selectedText(), rightBound);
      return;
    }
    QLineEdit* edit = Form(*Panel).ComboBoxEq->lineEdit();
    QCOMPARE(Panel->focusWidget(), static_cast<QWidget*>(Form(*Panel).ComboBoxEq));
    if (start < equation.size()) {
      QCOMPARE(edit->selectionStart(), start);
      QCOMPARE(edit->selectedText(), equation.mid(start, 1));
    } else {
      QCOMPARE(edit->cursorPosition(), start);
    }
  }

  // An equation the evaluator cannot take as an expression at its first
  // point is refused like one that does not compile: its box once, then it
  // is neither listed nor saved, and no redraw repeats its message.
  void CurveRefusedAtItsFirstPointIsNotListed() {
    // Two operands side by side where no product may be read: the program
    // keeps both, and the evaluator refuses it at the first point.
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("y = x2"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QCOMPARE(Dialogs->Boxes[0].Text, QStringLiteral("Chybný výraz"));
    QVERIFY(Panel->Plotter().Curves().empty());
    QCOMPARE(Form(*Panel).CurveList->RowCount(), 0);

    Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(PresetEquations[0]));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Wheel(&Panel->PlaneWindow(), {250, 250}, 1);
    QVERIFY(WaitIdle(*Panel));
    QCOMPARE(Dialogs->Boxes.size(), std::size_t(1));
    QVERIFY(Form(*Panel).StatusLine->text().startsWith(QStringLiteral("Drawn in")));
    QVERIFY(Panel->Plotter().Session().Curves == TCurveList{DefaultCurve()});
  }

  // A Start during a slow drawing lists its curve at once; Esc before its
  // turn keeps both curves, marked stopped, and a redraw draws neither.
  void StartDuringASlowDrawingIsListedAtOnceAndKeptByEsc() {
    Form(*Panel).ComboBoxEq->setEditText(SlowEquation());
    Form(*Panel).Button1->click();
    QVERIFY(Form(*Panel).StatusLine->text().startsWith(QStringLiteral("Drawing curve 1 of 1: row 0 of 500, ")));
    QTRY_VERIFY_WITH_TIMEOUT(
        Form(*Panel).StatusLine->text().contains(QRegularExpression(QStringLiteral("row [1-9]\\d* of"))), 20000);
    Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(PresetEquations[0]));
    Form(*Panel).Button1->click();
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(2));
    QCOMPARE(Form(*Panel).CurveList->RowCount(), 2);
    QVERIFY(Form(*Panel).StatusLine->text().startsWith(QStringLiteral("Drawing curve 1 of 2: row 0 of 500, ")));
    Panel->StopDrawing();
    QCOMPARE(Panel->Plotter().Curves().size(), std::size_t(2));
    for (const TPlotter::TListed& listed : Panel->Plotter().Listed()) QVERIFY(listed.Stopped);
    QCOMPARE(Form(*Panel).CurveList->Rows[1].Mode->text(), QStringLiteral("stopped"));
    QVERIFY(Panel->Plotter().Session().Curves.empty());
  }

  // A note of the redrawn list ends its sentence before the time taken.
  void NotesEndTheirSentences() {
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("sqrt(x)"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Form(*Panel).ComboBoxEq->setEditText(QString::fromLatin1(PresetEquations[0]));
    Form(*Panel).EditX1->setText(QStringLiteral("-4"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY2(Form(*Panel).StatusLine->text().contains(QRegularExpression(
                 QStringLiteral("^sqrt\\(x\\): Záporný argument odmocniny\\. Drawn in \\d+\\.\\d{3} s\\.$"))),
             qPrintable(Form(*Panel).StatusLine->text()));
  }

  // A certified Start shows its coarse look before its first row: the pixels
  // round the circle's left end are possible already when row 1 arrives. It
  // ends in the picture that one pass draws over the curve before it.
  void CertifiedStartLooksCoarseFirstAndEndsAsOnePass() {
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("y-x"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    Form(*Panel).CertifiedBox->setChecked(true);
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2+y^2-4"));
    QColor atFirstRow;
    connect(&Panel->Plotter(), &TPlotter::RowCommitted, [&](int row) {
      const std::uint8_t* p = Panel->Draw2D().Image1.ScanLine(250) + 3 * 149; // blue, green, red
      if (row == 1) atFirstRow = QColor(p[2], p[1], p[0]);
    });
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    const TRgb possible = PossibleColour(DefaultCurve().Colour);
    QCOMPARE(atFirstRow, QColor(possible.Red, possible.Green, possible.Blue));
    QVERIFY(Pixels(Panel->Draw2D().Image1) == HeadlessList(Panel->Plotter().Curves(), {-5, 5, -5, 5}));
  }

  // An inequality typed in the box is a region whatever the Certified box
  // says; the curve remembers it as one.
  void RelationsDrawAsTyped() {
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x^2 + y^2 \u2264 4"));
    Form(*Panel).Button1->click();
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
    QCOMPARE(at(220, 220), QColor(191, 191, 241));
    QCOMPARE(at(20, 20), QColor(255, 255, 255));
  }

  // A window too narrow for the plain scan draws nothing true: the status
  // line says so, with the way out, and no box stops the user.
  void IndistinctPixelsAreSaidOnTheStatusLine() {
    Form(*Panel).EditX1->setText(QStringLiteral("1e15"));
    Form(*Panel).EditX2->setText(QStringLiteral("1000000000000001"));
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("x-1000000000000000.5"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    const QString status = Form(*Panel).StatusLine->text();
    QVERIFY2(status.startsWith(QStringLiteral("x-1000000000000000.5: the window is too narrow for doubles to tell its "
                                              "pixels apart, so the plain scan cannot draw it; tick Certified to draw "
                                              "it. Drawn in ")),
             qPrintable(status));
  }

  // A plain picture of a function that jumps draws its risers: the status
  // line says so and points to Certified, without a box.
  void JumpsOfAPlainPictureAreSaidOnTheStatusLine() {
    Form(*Panel).ComboBoxEq->setEditText(QStringLiteral("y = floor(x)"));
    Form(*Panel).Button1->click();
    QVERIFY(WaitIdle(*Panel));
    QVERIFY(Dialogs->Boxes.empty());
    const QString status = Form(*Panel).StatusLine->text();
    QVERIFY2(status.startsWith(QStringLiteral("y = floor(x): the plain scan marks jumps as it marks poles; Certified "
                                              "proves only real crossings. Drawn in ")),
             qPrintable(status));
  }
};

namespace {
const bool Registered = RegisterTests<DrawingTest>("DrawingTest");
} // namespace

#include "gui_drawing_test.moc"
