/*
 * Serves the panel tests from both ends: it builds and drives a panel with synthetic mouse and
 * wheel events, and it supplies expected pictures drawn without a window, as the same flat byte
 * vectors that Pixels takes from a raster. It also holds the program's entry. Test classes enter a
 * registry before main starts; main sends the settings to a private folder, then runs one scenario
 * as a child, one named class, or every class in turn.
 */
#include "gui_support.h"

#include <cstring>
#include <map>
#include <string>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QWheelEvent>

#include "gui/plotter.h"
#include "plane/draw2d.h"
#include "reference/construction.h"
#include "reference/headless_host.h"
#include "scan/read_inputs.h"
#include "scan/redraw.h"

TPixels Pixels(const TRaster& raster) {
  TPixels pixels;
  // Three bytes a pixel, row 0 first, taking only the row's own width, so two rasters of one size
  // compare byte for byte.
  for (int row = 0; row < raster.Height(); ++row)
    pixels.insert(pixels.end(), raster.ScanLine(row), raster.ScanLine(row) + 3 * raster.Width());
  return pixels;
}

TPixels Row(const TPixels& pixels, int row) {
  // Holds only for a raster 500 pixels wide; rows count from 0, so row 2 starts at byte 3000.
  const auto begin = pixels.begin() + row * 3 * 500;
  return TPixels(begin, begin + 3 * 500);
}

TPixels HeadlessRaster(const TPanelInputs& inputs) {
  TDescribedPlane Draw2D;
  Draw2D.SetPlaneSize(500, 500);
  Draw2D.FillPlane(255, 255, 255);
  Draw2D.CurveRed = StartCurveRed;
  Draw2D.CurveGreen = StartCurveGreen;
  Draw2D.CurveBlue = StartCurveBlue;
  std::string equationText;
  THeadlessHost host(inputs);
  Construction(Draw2D, equationText, host);
  return Pixels(Draw2D.Image1);
}

TPixels HeadlessList(const TCurveList& curves, const TWindow& window, int width, int height) {
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(width, height);
  DrawCurveList(Draw2D, curves, window);
  return Pixels(Draw2D.Image1);
}

TCurve DefaultCurve() {
  TCurve curve;
  curve.Equation = PresetEquations[0];
  return curve;
}

QString SlowEquation() {
  std::string slow = "x*y";
  // Two passes give sin(sin(x*y)); eighty make each evaluation go through 80 sines.
  for (int i = 0; i < 80; ++i) slow = "sin(" + slow + ")";
  return QString::fromStdString(slow);
}

void AtRow(TControl_Panel& panel, int row, std::function<void()> action) {
  // Shared by pointer, as the lambda holds only const copies. It is set before the action, which
  // may itself run events or start another curve that reaches the same row.
  auto done = std::make_shared<bool>(false);
  QObject::connect(&panel.Plotter(), &TPlotter::RowCommitted, &panel, [=](int rows) {
    if (rows != row || *done) return;
    *done = true;
    action();
  });
}

bool WaitIdle(TControl_Panel& panel, int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  const auto busy = [&panel] { return panel.Plotter().Drawing() || TPanelProbe::Files(panel).Busy(); };
  while (busy() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return !busy();
}

void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void Drag(QWidget* widget, QPoint from, QPoint to, Qt::MouseButton button) {
  Mouse(widget, QEvent::MouseButtonPress, from, button, button);
  // Move events name no button of their own and carry the held one. A drag from (300, 400) to
  // (100, 150) passes (200, 275), so the widget sees motion before the end point.
  Mouse(widget, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
  Mouse(widget, QEvent::MouseMove, to, Qt::NoButton, button);
  Mouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

void Wheel(QWidget* widget, QPoint at, int notches) {
  // Qt counts a wheel's turn in eighths of a degree, 120 to a usual notch of 15 degrees; -2
  // notches give -240.
  QWheelEvent event(QPointF(at), widget->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &event);
}

void Activate(QWidget& window) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
}

void CloseModalWindow() {
  if (QWidget* window = QApplication::activeModalWidget()) window->close();
}

TWindow EditsWindow(const TControl_Panel& panel) {
  auto read = [](const QLineEdit* edit) { return double(*ReadBound(edit->text().toStdString())); };
  return {read(Form(panel).EditX1), read(Form(panel).EditX2), read(Form(panel).EditY1), read(Form(panel).EditY2)};
}

QColor SwatchColour(const TControl_Panel& panel) {
  return Form(panel).ColorIndicator->pixmap().toImage().pixelColor(0, 0);
}

QColor CurveColour(TControl_Panel& panel) {
  return QColor(panel.Draw2D().CurveRed, panel.Draw2D().CurveGreen, panel.Draw2D().CurveBlue);
}

void TPanelTest::init() {
  // Each panel starts from the default preferences, kept in Qt's test location.
  QSettings(QStringLiteral("implicurve"), QStringLiteral("implicurve")).clear();
  Dialogs = std::make_unique<TFakeDialogs>();
  Panel = std::make_unique<TControl_Panel>(*Dialogs);
  Panel->ShowPanel();
}

void TPanelTest::cleanup() {
  // The panel was given a reference to the boxes, so it goes first.
  Panel.reset();
  Dialogs.reset();
}

TChildResult RunToEnd(const QString& program, const QStringList& arguments) {
  QProcess child;
  child.start(program, arguments);
  if (!child.waitForFinished(120000)) child.kill();
  return {child.exitStatus(), child.exitCode(), QString::fromLocal8Bit(child.readAllStandardOutput()),
          QString::fromLocal8Bit(child.readAllStandardError())};
}

TChildResult StartChild(const QString& scenario) {
  return RunToEnd(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), scenario});
}

namespace {

std::map<std::string, TTestRun>& Registry() {
  // Made at first use, because the registrations run as static initialisers of several files, in
  // an order the language leaves open. The map keeps its names sorted, which is the order main
  // runs them in.
  static std::map<std::string, TTestRun> registry;
  return registry;
}

} // namespace

bool RegisterTests(const char* name, TTestRun run) {
  Registry().emplace(name, std::move(run));
  return true;
}

namespace {

struct TSettingsFolder {
  QString Path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/implicurve-tests-%1").arg(QCoreApplication::applicationPid());
  TSettingsFolder() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Path); }
  ~TSettingsFolder() { QDir(Path).removeRecursively(); }
};

} // namespace

// The same executable, started with --child, runs the whole program for the
// tests that must see the process end. Given a class name first, it runs
// only that class (with Qt Test's own arguments after it).
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Preferences and other settings go to Qt's test location, never the user's,
  // in a folder of this process's own: two runs side by side (ctest -j) would
  // otherwise change each other's preferences.
  QStandardPaths::setTestModeEnabled(true);
  // Built after test mode is on, since it reads the config location once, and before a class or
  // scenario opens settings; it removes the folder when main returns.
  const TSettingsFolder settings;
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2]);
  if (argc >= 2) {
    if (const auto found = Registry().find(argv[1]); found != Registry().end()) {
      // Drops the class name: program, ScaleTest, -v2 with argc 3 becomes program, -v2 with argc
      // 2. A name not registered falls through, and all classes run with the arguments untouched.
      argv[1] = argv[0];
      return found->second(argc - 1, argv + 1);
    }
  }
  int failed = 0;
  for (auto& [name, run] : Registry()) failed += run(argc, argv) != 0;
  return failed == 0 ? 0 : 1;
}
