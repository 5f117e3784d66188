// The whole program in a process of its own: how it ends, what its loop
// returns, the screenshot tool, and the answers to --help and --version.
// The same executable, started with --child, runs the program for them.
#include <cstdio>
#include <string>

#include <QPushButton>
#include <QTimer>

#include "gui/plotter.h"
#include "gui/program.h"
#include "gui_support.h"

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
