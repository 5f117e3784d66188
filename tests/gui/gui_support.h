#pragma once
// What the desktop program's tests share: the panel under test with fake
// boxes, the pictures the headless scan draws for comparison, and mouse and
// key gestures sent to the real windows under the offscreen platform.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QTest>

#include "fake_dialogs.h"
#include "gui/control_panel.h"
#include "gui/panel_probe.h"
#include "scan/curve.h"
#include "scan/panel_inputs.h"

class TRaster;

using TPixels = std::vector<std::uint8_t>;

TPixels Pixels(const TRaster& raster);
TPixels Row(const TPixels& pixels, int row);
// One Start on a plane at its start-up state, without any window.
TPixels HeadlessRaster(const TPanelInputs& inputs);
// The list drawn headless over the window on a raster of the given size.
TPixels HeadlessList(const TCurveList& curves, const TWindow& window, int width = 500, int height = 500);
TCurve DefaultCurve();
// An equation slow enough that a drawing is still running after a few rows.
QString SlowEquation();

// Has `action` run once, right after row `row` (counted from 1) of a curve
// was written into the raster: between two rows, as a click of the user.
void AtRow(TControl_Panel& panel, int row, std::function<void()> action);
// Runs the event loop until the drawing and the file command on the worker
// have ended.
bool WaitIdle(TControl_Panel& panel, int milliseconds = 30000);

// One mouse event: a press, a move with the buttons held, or a release.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held);
void Drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button);
void Wheel(QWidget* widget, QPoint at, int notches);
// Shortcuts act in the active window only.
void Activate(QWidget& window);
// Lets a test that found the wrong window fail instead of hanging.
void CloseModalWindow();

TWindow EditsWindow(const TControl_Panel& panel);
QColor SwatchColour(const TControl_Panel& panel);
QColor CurveColour(TControl_Panel& panel);

// The base of the test classes that drive one panel: a fresh panel, shown,
// with fake boxes for every test function.
class TPanelTest : public QObject {
  Q_OBJECT
protected:
  std::unique_ptr<TFakeDialogs> Dialogs;
  std::unique_ptr<TControl_Panel> Panel;

private slots:
  void init();
  void cleanup();
};

// A process run to its end: the test executable's child mode, or a program.
struct TChildResult {
  QProcess::ExitStatus Status;
  int Code;
  QString Output, Errors;
};
TChildResult RunToEnd(const QString& program, const QStringList& arguments);
// This executable in its child mode: the whole program with a scenario.
TChildResult StartChild(const QString& scenario);
// The child mode's entry: runs the program's real start-up and event loop
// with one scenario (gui_program_test.cpp).
int RunChild(const std::string& scenario);

// Each test file registers its class; main runs them all, or the one named.
using TTestRun = std::function<int(int argc, char** argv)>;
bool RegisterTests(const char* name, TTestRun run);
template <typename TTest>
bool RegisterTests(const char* name) {
  return RegisterTests(name, [](int argc, char** argv) {
    TTest test;
    return QTest::qExec(&test, argc, argv);
  });
}
