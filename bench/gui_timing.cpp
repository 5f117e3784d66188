// Times the desktop program as a user meets it, through its real windows:
// the default picture from Start to its last row on screen, a zoom that draws
// a list of three curves again, and Esc from the key to the end of the scan's
// thread inside a slow equation, and a slider's redraw of three curves. Run under a display (bench/gui_timing.sh
// starts Xvfb); prints one line per figure, the median of several runs.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>

#include "gui/control_panel.h"
#include "gui/dialogs.h"
#include "gui/plotter.h"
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
  panel.Button1->click();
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

// One move of a slider: the list drawn again with the new value.
double TimeSlider(TControl_Panel& panel, int run) {
  TParameters params{};
  params[1] = 0.01 * run;
  QElapsedTimer clock;
  clock.start();
  panel.Plotter().SetParameters(params);
  WaitUntil([&] { return !panel.Plotter().Drawing(); });
  return Milliseconds(clock);
}

double TimeStop(TControl_Panel& panel, const QString& slow) {
  panel.ComboBoxEq->setEditText(slow);
  panel.Button1->click();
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

} // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TQuietDialogs dialogs;
  TControl_Panel panel(dialogs);
  panel.ShowPanel();
  constexpr int Runs = 7;

  std::vector<double> starts, zooms, stops;
  for (int run = 0; run < Runs; ++run) starts.push_back(TimeStart(panel));

  panel.Plotter().Clear();
  for (const char* equation : {PresetEquations[0], PresetEquations[1], PresetEquations[2]}) {
    panel.ComboBoxEq->setEditText(QString::fromLatin1(equation));
    panel.Button1->click();
    WaitUntil([&] { return !panel.Plotter().Drawing(); });
  }
  for (int run = 0; run < Runs; ++run) zooms.push_back(TimeZoom(panel, run));
  std::vector<double> slides;
  for (int run = 0; run < Runs; ++run) slides.push_back(TimeSlider(panel, run));

  std::string slow = "x*y";
  for (int i = 0; i < 80; ++i) slow = "sin(" + slow + ")";
  panel.Plotter().Clear();
  for (int run = 0; run < Runs; ++run) stops.push_back(TimeStop(panel, QString::fromStdString(slow)));

  std::printf("%-58s %8s\n", "figure (median of 7)", "ms");
  std::printf("%-58s %8.1f\n", "Start with the defaults, to the last row on screen", Median(starts));
  std::printf("%-58s %8.1f\n", "zoom redrawing three presets", Median(zooms));
  std::printf("%-58s %8.1f\n", "slider move redrawing three presets", Median(slides));
  std::printf("%-58s %8.2f\n", "Esc inside 80 nested sin, to the end of the scan thread", Median(stops));
  return 0;
}
