// The whole program in a process of its own: how it ends, what its loop
// returns, the screenshot tool, and the answers to --help and --version.
// The same executable, started with --child, runs the program for them.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include "gui/plotter.h"
#include "gui/program.h"
#include "gui_support.h"
#include "scan/panel_inputs.h"

namespace {

// Every preset plain and certified, a region, the longest program and the
// deepest nesting: what must draw on a small stack.
std::vector<std::pair<std::string, bool>> StackCases() {
  std::string longest = "-x", deepest = "x-y";
  for (int i = 1; i < 5000; ++i) longest += "+x"; // 10,000 entries, the most a program holds
  for (int i = 0; i < 9000; ++i) deepest = "(" + deepest + ")";
  std::vector<std::pair<std::string, bool>> cases;
  for (const bool certified : {false, true})
    for (const char* preset : PresetEquations)
      if (*preset) cases.emplace_back(preset, certified);
  cases.insert(cases.end(), {{"x^2 + y^2 < 4", false}, {longest, false}, {deepest, false}, {longest, true}});
  return cases;
}

// Starts each case from the panel in turn, each once the one before has
// ended; ends the loop with 0 when no box was shown.
void DrawStackCases(TControl_Panel& panel, TFakeDialogs& dialogs) {
  const auto cases = StackCases();
  for (const auto& [equation, certified] : cases) {
    Form(panel).CertifiedBox->setChecked(certified);
    Form(panel).ComboBoxEq->setEditText(QString::fromStdString(equation));
    Form(panel).Button1->click();
    while (panel.Plotter().Drawing()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  std::printf("drew %zu curves\n", cases.size());
  for (const TFakeDialogs::TBox& box : dialogs.Boxes) std::printf("box: %s\n", qPrintable(box.Text));
  std::fflush(stdout);
  QCoreApplication::exit(dialogs.Boxes.empty() ? 0 : 5);
}

} // namespace

int RunChild(const std::string& scenario) {
  TFakeDialogs dialogs;
  int rowsFinished = 0;
  const int code = RunProgram(dialogs, [&](TControl_Panel& panel) {
    QObject::connect(&panel.Plotter(), &TPlotter::RowCommitted, [&](int) { ++rowsFinished; });
    if (scenario == "close-panel-then-plane") {
      QTimer::singleShot(0, &panel, [&panel] {
        panel.close();
        std::printf("panel closed, plane %s\n", panel.PlaneWindow().isVisible() ? "shown" : "hidden");
        std::fflush(stdout);
        panel.PlaneWindow().close();
        // Runs only when closing the plane did not end the loop.
        QTimer::singleShot(0, [] {
          std::printf("still running after the plane closed\n");
          QCoreApplication::exit(3);
        });
      });
      return;
    }
    if (scenario == "small-stack") {
      QTimer::singleShot(0, &panel, [&panel, &dialogs] { DrawStackCases(panel, dialogs); });
      return;
    }
    if (scenario == "exit-code") {
      QTimer::singleShot(0, &panel, [] { QCoreApplication::exit(7); });
      return;
    }
    QTimer::singleShot(0, &panel, [&panel] { Form(panel).Button1->click(); });
    AtRow(panel, 10, [&panel, scenario] {
      std::printf("acting mid-scan\n");
      std::fflush(stdout);
      if (scenario == "exit") Form(panel).Button2->click();
      if (scenario == "close-plane") panel.PlaneWindow().close();
    });
  });
  std::printf("loop ended with %d after %d rows\n", code, rowsFinished);
  return code;
}

class ProgramTest : public QObject {
  Q_OBJECT

private slots:
  // Exit and closing the plane in the middle of a scan end the loop with 0
  // once their command returns; the scan's thread is joined on the way out.
  void ExitDuringScanEndsTheLoopInOrder_data() {
    QTest::addColumn<QString>("scenario");
    QTest::newRow("exit") << QStringLiteral("exit");
    QTest::newRow("close the plane") << QStringLiteral("close-plane");
  }
  void ExitDuringScanEndsTheLoopInOrder() {
    QFETCH(QString, scenario);
    const TChildResult child = StartChild(scenario);
    QCOMPARE(child.Status, QProcess::NormalExit);
    QCOMPARE(child.Code, 0);
    QVERIFY2(child.Output.startsWith(QStringLiteral("acting mid-scan\nloop ended with 0 after ")),
             qPrintable(child.Output));
  }

  // Closing the panel leaves the program running; closing the plane then
  // ends its loop, before any later event could run.
  void ClosingThePlaneEndsTheProgram() {
    const TChildResult child = StartChild(QStringLiteral("close-panel-then-plane"));
    QCOMPARE(child.Output, QStringLiteral("panel closed, plane shown\nloop ended with 0 after 0 rows\n"));
    QCOMPARE(child.Status, QProcess::NormalExit);
    QCOMPARE(child.Code, 0);
  }

  void RunProgramReturnsTheCodeItsLoopEndsWith() {
    const TChildResult child = StartChild(QStringLiteral("exit-code"));
    QCOMPARE(child.Status, QProcess::NormalExit);
    QCOMPARE(child.Code, 7);
    QVERIFY(child.Output.startsWith(QStringLiteral("loop ended with 7")));
  }

  // The GUI thread is the main thread, whose stack the shell's limit sizes:
  // reading, compiling and drawing must not need more than a little of it.
  void DrawsUnderASmallStackLimit() {
    QProcess child;
    child.setChildProcessModifier([] {
      const rlimit stack{256 * 1024, 256 * 1024};
      setrlimit(RLIMIT_STACK, &stack);
    });
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), QStringLiteral("small-stack")});
    QVERIFY(child.waitForFinished(-1));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.startsWith(QStringLiteral("drew %1 curves\n").arg(StackCases().size())), qPrintable(output));
  }

  // The screenshot tool's status says whether it wrote its picture.
  void ScreenshotToolFailsWhenItCannotWrite() {
    const TChildResult failed =
        RunToEnd(QStringLiteral(IMPLICURVE_SCREENSHOT), {QStringLiteral("/nonexistent/folder/shot.png")});
    QCOMPARE(failed.Status, QProcess::NormalExit);
    QCOMPARE(failed.Code, 1);
    QVERIFY2(failed.Errors.contains(QStringLiteral("cannot write")), qPrintable(failed.Errors));
  }

  void HelpAndVersionFailWhenTheirOutputCannotBeWritten_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("code");
    QTest::newRow("help") << "\"$0\" --help >/dev/null" << 0;
    QTest::newRow("version") << "\"$0\" --version >/dev/null" << 0;
    QTest::newRow("help to a full disk") << "\"$0\" --help >/dev/full" << 2;
    QTest::newRow("version to a full disk") << "\"$0\" --version >/dev/full" << 2;
    QTest::newRow("help to a closed output") << "\"$0\" --help >&-" << 2;
    QTest::newRow("version to a closed output") << "\"$0\" --version >&-" << 2;
  }
  void HelpAndVersionFailWhenTheirOutputCannotBeWritten() {
    QFETCH(QString, command);
    QFETCH(int, code);
    const TChildResult child =
        RunToEnd(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command, QStringLiteral(IMPLICURVE_PROGRAM)});
    QCOMPARE(child.Status, QProcess::NormalExit);
    QCOMPARE(child.Code, code);
    if (code == 0)
      QVERIFY(child.Errors.isEmpty());
    else
      QVERIFY2(child.Errors.startsWith(QStringLiteral("implicurve: cannot write")), qPrintable(child.Errors));
  }
};

namespace {
const bool Registered = RegisterTests<ProgramTest>("ProgramTest");
} // namespace

#include "gui_program_test.moc"
