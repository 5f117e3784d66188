// Times the desktop program as a user meets it, through its real windows:
// the default picture from Start to its last row on screen, a zoom that draws
// a list of three curves again, a redraw of three presets with a parameter,
// a step of its slider and an undo of Clear redrawing the same three, and Esc
// from the key to the end of the scan's thread inside a slow equation, and
// the render thread's quit inside a long curve. Run under a display
// (bench/gui_timing.sh starts Xvfb); prints one line per figure, the median
// of several runs. With --redraw it prints only the redraw's time, for runs at
// other scale factors.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSlider>
#include <QUndoStack>

#include "gui/control_panel.h"
#include "gui/dialogs.h"
#include "gui/panel_probe.h"
#include "gui/parameter_panel.h"
#include "gui/plotter.h"
#include "gui/render_thread.h"
#include "plane/draw2d.h"
#include "reference/long_curve.h"
#include "scan/view.h"

namespace {

// Boxes that never block: a box in a timed run is a failure of its own.
class TQuietDialogs : public TDialogs {
public:
  void ShowErrorBox(const QString& caption, const QString& text) override {
    std::fprintf(stderr, "unexpected box: %s: %s\n", qPrintable(caption), qPrintable(text));
  }
  void ShowNote(const QString&, const QString&) override {}
  std::optional<QColor> PickColor(const QColor&) override { return std::nullopt; }
  std::optional<TSaveAnswer> AskSavePath(const QString&, const QString&) override { return std::nullopt; }
  std::optional<QString> AskOpenPath(const QString&, const QString&) override { return std::nullopt; }
};

void WaitUntil(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

double Milliseconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double TimeStart(TControl_Panel& panel) {
  panel.Plotter().Clear();
  QElapsedTimer clock;
  clock.start();
  Form(panel).Button1->click();
  WaitUntil([&] { return !panel.Plotter().Drawing(); });
  return Milliseconds(clock);
}

double TimeZoom(TControl_Panel& panel, int run) {
  QElapsedTimer clock;
  clock.start();
  const TWindow& view = panel.Plotter().View();
  panel.Plotter().ShowWindow(ZoomAbout(view, 500, 500, 250, 250, run % 2 ? 1.25 : 0.8));
  WaitUntil([&] { return !panel.Plotter().Drawing(); });
  return Milliseconds(clock);
}

// Three presets given the parameter T, as a user exploring them would.
constexpr const char* ParameterPresets[] = {"x^3+y^3-6*x*y-t", "y-sin(x+t)", "x^2+y^2-2-t"};

// Waits for the drawing to end and for its last rows to be painted.
void WaitDrawn(TControl_Panel& panel) {
  WaitUntil([&] { return !panel.Plotter().Drawing(); });
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// Clear, then a Start of each equation, each drawn to its end.
void StartList(TControl_Panel& panel, std::span<const char* const> equations) {
  panel.Plotter().Clear();
  for (const char* equation : equations) {
    Form(panel).ComboBoxEq->setEditText(QString::fromLatin1(equation));
    Form(panel).Button1->click();
    WaitDrawn(panel);
  }
}

// One step of T's slider dragged, from the move to its quick picture on
// screen; and the release, from there to the exact picture's last row.
struct TSliderTimes {
  double Move = 0, Rest = 0;
};
TSliderTimes TimeSlider(TControl_Panel& panel, int run) {
  QSlider* slider = Form(panel).Parameters->Rows[0].Slider;
  TSliderTimes times;
  slider->setSliderDown(true);
  QElapsedTimer clock;
  clock.start();
  slider->setValue(slider->value() + (run % 2 ? -1 : 1));
  WaitDrawn(panel);
  times.Move = Milliseconds(clock);
  clock.restart();
  slider->setSliderDown(false);
  WaitDrawn(panel);
  times.Rest = Milliseconds(clock);
  return times;
}

double TimeRedraw(TControl_Panel& panel) {
  QElapsedTimer clock;
  clock.start();
  panel.Plotter().Redraw();
  WaitDrawn(panel);
  return Milliseconds(clock);
}

// Clear, then Ctrl+Z: from the undo to the list's last row on screen.
double TimeUndoClear(TControl_Panel& panel) {
  Form(panel).Button3->click();
  WaitDrawn(panel);
  QElapsedTimer clock;
  clock.start();
  Form(panel).Undo->undo();
  WaitDrawn(panel);
  return Milliseconds(clock);
}

double TimeStop(TControl_Panel& panel, const QString& slow) {
  Form(panel).ComboBoxEq->setEditText(slow);
  Form(panel).Button1->click();
  int rows = 0;
  auto counted = QObject::connect(&panel.Plotter(), &TPlotter::RowCommitted, [&](int row) { rows = row; });
  WaitUntil([&] { return rows >= 3; });
  QObject::disconnect(counted);
  QElapsedTimer clock;
  clock.start();
  panel.StopDrawing();
  WaitUntil([&] { return panel.Plotter().Settled(); });
  return Milliseconds(clock);
}

// The plotter's render thread asked to quit inside a long curve, to its join.
double TimeQuit() {
  TDraw2D plane;
  const TScanPlan plan = LongCurvePlan(plane);
  TRenderThread thread;
  int batches = 0;
  QObject::connect(&thread, &TRenderThread::Ready, &thread, [&] {
    ++batches;
    thread.TakeRows();
  });
  thread.Render(plan);
  WaitUntil([&] { return batches >= 3; });
  QElapsedTimer clock;
  clock.start();
  thread.Quit();
  return Milliseconds(clock);
}

} // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TQuietDialogs dialogs;
  TControl_Panel panel(dialogs);
  panel.ShowPanel();
  constexpr int Runs = 7;
  const auto median = [&](const std::function<double(int)>& time) {
    std::vector<double> runs;
    for (int run = 0; run < Runs; ++run) runs.push_back(time(run));
    return Median(runs);
  };

  // --redraw: only the redraw of the three presets, for the scale comparison.
  if (argc > 1 && std::string(argv[1]) == "--redraw") {
    StartList(panel, ParameterPresets);
    std::printf("%.1f\n", median([&](int) { return TimeRedraw(panel); }));
    return 0;
  }

  const double start = median([&](int) { return TimeStart(panel); });

  StartList(panel, std::span(PresetEquations).first(3));
  const double zoom = median([&](int run) { return TimeZoom(panel, run); });

  StartList(panel, ParameterPresets);
  const double redraw = median([&](int) { return TimeRedraw(panel); });
  std::vector<double> moves, rests;
  for (int run = 0; run < Runs; ++run) {
    const TSliderTimes times = TimeSlider(panel, run);
    moves.push_back(times.Move);
    rests.push_back(times.Rest);
  }
  const double undo = median([&](int) { return TimeUndoClear(panel); });

  std::string slow = "x*y";
  for (int i = 0; i < 80; ++i) slow = "sin(" + slow + ")";
  panel.Plotter().Clear();
  const double stop = median([&](int) { return TimeStop(panel, QString::fromStdString(slow)); });

  const double quit = median([](int) { return TimeQuit(); });

  std::printf("%-62s %8s\n", "figure (median of 7)", "ms");
  std::printf("%-62s %8.1f\n", "Start with the defaults, to the last row on screen", start);
  std::printf("%-62s %8.1f\n", "zoom redrawing three presets", zoom);
  std::printf("%-62s %8.1f\n", "redraw of three presets with T (goal of the two below)", redraw);
  std::printf("%-62s %8.1f\n", "slider dragged a step, to its quick picture (goal 16)", Median(moves));
  std::printf("%-62s %8.1f\n", "slider released, to the exact picture's last row", Median(rests));
  std::printf("%-62s %8.1f\n", "undo of Clear redrawing them", undo);
  std::printf("%-62s %8.2f\n", "Esc inside 80 nested sin, to the end of the scan thread", stop);
  std::printf("%-62s %8.2f\n", "render thread's quit inside a long curve, to its join", quit);
  return 0;
}
