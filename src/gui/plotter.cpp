#include "plotter.h"

#include <algorithm>
#include <exception>

#include "dialogs.h"
#include "draw2d.h"
#include "scan.h"
#include "scan_worker.h"
#include "view.h"

TPlotter::TPlotter(TDraw2D& plane, TDialogs& dialogs) : Plane(plane), Dialogs(dialogs) {}

TPlotter::~TPlotter() {
  Abandon();
  Abandoned.clear(); // each waits for its thread
}

bool TPlotter::Settled() const {
  return std::all_of(Abandoned.begin(), Abandoned.end(), [](const auto& worker) { return worker->Ended(); });
}

void TPlotter::Start(const TCurve& curve, const TWindow& window) {
  // A drawing still running is stopped; its picture is then incomplete, so
  // the list is drawn again before the new curve.
  const bool incomplete = Drawing();
  Abandon();
  Queue.clear();
  std::deque<TQueued> queue{{curve, window, true}};
  // A window that cannot be drawn is left to the curve's own Start, which
  // reports it; the picture and the view stay.
  const bool drawable = WindowProblem(window, Plane.Image1.Width(), Plane.Image1.Height()).empty();
  if (drawable && !Curves_.empty() && (window != View_ || incomplete)) {
    if (window != View_) SetView(window, true);
    return DrawList(window, std::move(queue));
  }
  if (drawable) {
    if (Curves_.empty() && !HomeView) {
      HomeView = window;
      History = {window};
      HistoryIndex = 0;
    }
    View_ = window;
  }
  Begin(std::move(queue));
}

bool TPlotter::ShowWindow(const TWindow& window) {
  const std::string problem = WindowProblem(window, Plane.Image1.Width(), Plane.Image1.Height());
  if (!problem.empty()) {
    emit Status(QStringLiteral("Not zoomed: %1.").arg(QString::fromStdString(problem)));
    return false;
  }
  SetView(window, true);
  emit ViewChanged(window);
  DrawList(window);
  return true;
}

void TPlotter::Back() {
  if (HistoryIndex == 0 || History.empty()) return;
  Restart(History[--HistoryIndex]);
}

void TPlotter::Forward() {
  if (HistoryIndex + 1 >= History.size()) return;
  Restart(History[++HistoryIndex]);
}

void TPlotter::Home() {
  if (HomeView && *HomeView != View_) ShowWindow(*HomeView);
}

void TPlotter::Restart(const TWindow& window) {
  View_ = window;
  emit ViewChanged(window);
  DrawList(window);
}

void TPlotter::Redraw() { DrawList(View_); }

void TPlotter::Resize(int width, int height) {
  if (width == Plane.Image1.Width() && height == Plane.Image1.Height()) return;
  Abandon();
  Queue.clear();
  Plane.SetPlaneSize(width, height);
  Redraw();
}

void TPlotter::Stop() {
  if (!Drawing()) return;
  Abandon();
  Queue.clear();
  Plane.Repaint();
  emit Status(QStringLiteral("Stopped."));
  emit Finished();
}

void TPlotter::Clear() {
  Curves_.clear();
  Queue.clear();
  History.clear();
  HistoryIndex = 0;
  HomeView.reset();
  if (Worker && Current->FromStart) {
    // The described scan goes on after Clear: its curve stays.
    Curves_.push_back(Current->Curve);
    HomeView = View_;
    History = {View_};
  }
  Plane.FillPlane(255, 255, 255);
  Plane.Repaint();
}

void TPlotter::SetParameters(const TParameters& params) {
  if (Curves_.empty()) return;
  for (TCurve& curve : Curves_) curve.Params = params;
  Redraw();
}

TSession TPlotter::Session() const {
  return {View_, Plane.Image1.Width(), Plane.Image1.Height(), Curves_};
}

void TPlotter::Load(const TSession& session) {
  Abandon();
  Queue.clear();
  Curves_ = session.Curves;
  View_ = session.Window;
  History = {View_};
  HistoryIndex = 0;
  HomeView = View_;
  emit ViewChanged(View_);
  if (session.Width != Plane.Image1.Width() || session.Height != Plane.Image1.Height())
    Plane.SetPlaneSize(session.Width, session.Height);
  Redraw();
}

void TPlotter::SetView(const TWindow& window, bool record) {
  View_ = window;
  if (!record) return;
  if (!History.empty()) History.resize(HistoryIndex + 1);
  History.push_back(window);
  HistoryIndex = History.size() - 1;
}

void TPlotter::DrawList(const TWindow& window, std::deque<TQueued> then) {
  Abandon();
  std::deque<TQueued> queue;
  for (const TCurve& curve : Curves_) queue.push_back({curve, window, false});
  for (TQueued& item : then) queue.push_back(std::move(item));
  Plane.FillPlane(255, 255, 255);
  Begin(std::move(queue));
}

void TPlotter::Begin(std::deque<TQueued> queue) {
  Queue = std::move(queue);
  CurveCount = static_cast<int>(Queue.size());
  CurveNumber = 0;
  JobNote.clear();
  BoxShown = false;
  Clock.restart();
  RunNext();
}

void TPlotter::RunNext() {
  while (!Queue.empty()) {
    const TQueued item = std::move(Queue.front());
    Queue.pop_front();
    ++CurveNumber;
    TScanPlan plan;
    try {
      plan = PrepareScan(Plane, item.Curve, item.Window);
    } catch (const std::exception& fault) {
      Plane.Repaint();
      Report(item, QString::fromUtf8(fault.what()) + u'.', true);
      continue;
    }
    if (item.FromStart && plan.CompileMessage.empty()) Curves_.push_back(item.Curve);
    Current = item;
    Worker = std::make_unique<TScanWorker>(std::move(plan), this, [this] { TakeRows(); });
    return;
  }
  Plane.Repaint();
  const QString took = QStringLiteral("Drawn in %1 s.").arg(Clock.elapsed() / 1000.0, 0, 'f', 3);
  if (!BoxShown) emit Status(JobNote.isEmpty() ? took : JobNote + u' ' + took);
  emit Finished();
}

void TPlotter::TakeRows() {
  if (!Worker) return;
  const TScanWorker* worker = Worker.get();
  int last = -1;
  for (const TRowMarks& row : Worker->TakeRows()) {
    ApplyMarks(Plane, row);
    if (!row.Complete) continue;
    last = row.Row;
    emit RowCommitted(row.Row + 1);
    if (Worker.get() != worker) return; // stopped or redrawn from the signal
  }
  if (last >= 0) {
    Plane.Repaint();
    emit Status(QStringLiteral("Drawing curve %1 of %2: row %3 of %4")
                    .arg(CurveNumber).arg(CurveCount).arg(last + 1).arg(Plane.Image1.Height()));
  }
  const std::optional<TScanResult> result = Worker->TakeResult();
  if (!result) return;
  Worker.reset();
  StoreResult(Plane, *result);
  const TQueued item = *Current;
  Current.reset();
  if (result->End == TScanEnd::Message || result->End == TScanEnd::Fault) {
    Plane.Repaint();
    if (result->End == TScanEnd::Message) ReportMessage(item, result->Message, result->Vars);
    else Report(item, QString::fromUtf8(TArithFault(result->Fault).what()) + u'.', true);
  }
  RunNext();
}

void TPlotter::Report(const TQueued& item, const QString& text, bool fault) {
  if (item.FromStart) {
    BoxShown = true;
    Dialogs.ShowErrorBox(QString::fromLatin1(fault ? ApplicationTitle : ErrorCaption), text);
    return;
  }
  if (JobNote.isEmpty())
    JobNote = QStringLiteral("%1: %2").arg(QString::fromStdString(item.Curve.Equation), text);
  emit Status(JobNote);
}

void TPlotter::ReportMessage(const TQueued& item, const std::string& message, const TVariables& at) {
  Report(item, QString::fromStdString(message), false);
  if (item.FromStart) emit StartMessage(message, at);
}

void TPlotter::Abandon() {
  if (Worker) {
    Worker->Abandon();
    Abandoned.push_back(std::move(Worker));
  }
  Current.reset();
  std::erase_if(Abandoned, [](const std::unique_ptr<TScanWorker>& worker) { return worker->Ended(); });
}
