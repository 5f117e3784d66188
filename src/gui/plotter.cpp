#include "gui/plotter.h"

#include <algorithm>
#include <exception>

#include "engine/hints.h"
#include "engine/messages.h"
#include "engine/relation.h"
#include "gui/dialogs.h"
#include "gui/raster_scale.h"
#include "gui/render_thread.h"
#include "plane/draw2d.h"
#include "render/points_output.h"
#include "scan/scan.h"
#include "scan/view.h"

namespace {

// A note that ends its sentence, so that the next one never runs into it.
QString Sentence(const QString& text) {
  if (text.isEmpty() || text.endsWith(u'.') || text.endsWith(u'!') || text.endsWith(u'?')) return text;
  return text + u'.';
}

bool Compiles(const TRelation& relation) {
  std::string message;
  CompileRelation(relation, message);
  return message.empty();
}

} // namespace

TPlotter::TPlotter(TDraw2D& plane, TDialogs& dialogs)
    : Plane(plane), Dialogs(dialogs), Thread(std::make_unique<TRenderThread>()) {
  connect(Thread.get(), &TRenderThread::Ready, this, &TPlotter::TakeRows, Qt::QueuedConnection);
}

TPlotter::~TPlotter() { Thread->Quit(); }

TCurveList TPlotter::Curves() const {
  TCurveList curves;
  for (const TListed& listed : List) curves.push_back(listed.Curve);
  return curves;
}

bool TPlotter::Settled() const { return Thread->Settled(); }

std::shared_ptr<const TRelation> TPlotter::ReadingOf(const TCurve& curve) const {
  return std::make_shared<const TRelation>(Read(curve.Equation));
}

void TPlotter::Start(const TCurve& typed, const TWindow& window) {
  const std::shared_ptr<const TRelation> reading = ReadingOf(typed);
  TCurve curve = typed;
  curve.Mode = StartMode(*reading, typed.Mode != TDrawMode::SignChange);
  // A drawing still running is stopped; its picture is then incomplete, so
  // the list is drawn again before the new curve.
  const bool incomplete = Drawing();
  Abandon();
  Queue.clear();
  // A window that cannot be drawn is left to the curve's own Start, which
  // reports it; the picture and the view stay.
  const bool drawable = WindowProblem(window, Plane.Image1.Width(), Plane.Image1.Height()).empty();
  const bool redraw = drawable && !List.empty() && (window != View_ || incomplete);
  if (!redraw) StopPending(); // what waited for the stopped drawing is not drawn now
  TQueued item{curve, window, true, 0, reading};
  if (Compiles(*reading)) {
    item.Listed = ++LastId;
    List.push_back({curve, false, true, item.Listed, reading});
    emit ListChanged();
  }
  if (redraw) {
    if (window != View_) SetView(window);
    // A listed curve is drawn with the list; one that does not compile
    // follows it, for its box.
    return item.Listed != 0 ? DrawList(window) : DrawList(window, {std::move(item)});
  }
  if (drawable) {
    if (List.size() <= 1 && !Views.HasHome()) Views.StartAt(window);
    View_ = window;
  }
  Begin({std::move(item)});
}

bool TPlotter::ShowWindow(const TWindow& window) {
  const std::string problem = WindowProblem(window, Plane.Image1.Width(), Plane.Image1.Height());
  if (!problem.empty()) {
    emit Status(QStringLiteral("Not zoomed: %1.").arg(QString::fromStdString(problem)));
    return false;
  }
  SetView(window);
  emit ViewChanged(window);
  DrawList(window);
  return true;
}

void TPlotter::Back() {
  const std::optional<TWindow> window = Views.Back();
  if (!window) return emit Status(QStringLiteral("No earlier view."));
  Restart(*window);
}

void TPlotter::Forward() {
  const std::optional<TWindow> window = Views.Forward();
  if (!window) return emit Status(QStringLiteral("No later view."));
  Restart(*window);
}

void TPlotter::Home() {
  const std::optional<TWindow> home = Views.Home();
  if (!home) return emit Status(QStringLiteral("No Start since Clear."));
  if (*home == View_) return emit Status(QStringLiteral("The first view is shown."));
  ShowWindow(*home);
}

void TPlotter::Restart(const TWindow& window) {
  View_ = window;
  emit ViewChanged(window);
  DrawList(window);
}

void TPlotter::Redraw() { DrawList(View_); }

void TPlotter::Resize(int width, int height, double ratio, TAspect aspect) {
  ScreenRatio = ratio;
  const TRasterScale scale = ScaleForRatio(width, height, ratio);
  const bool resized = scale.Width != Plane.Image1.Width() || scale.Height != Plane.Image1.Height();
  if (!resized && scale.Ratio == Ratio) return;
  Abandon();
  Queue.clear();
  Plane.SetPlaneSize(scale.Width, scale.Height);
  Ratio = scale.Ratio;
  Plane.MarkScale = scale.Marks;
  if (resized && aspect == TAspect::Equal && !List.empty()) {
    const TWindow widened = EqualAspectWindow(View_, scale.Width, scale.Height);
    if (widened != View_) {
      Views.ReplaceCurrent(widened);
      View_ = widened;
      emit ViewChanged(widened);
    }
  }
  Redraw();
}

void TPlotter::Stop() {
  if (!Drawing() && Searching) {
    ForgetPoints();
    return emit Status(QStringLiteral("Points search stopped."));
  }
  if (!Drawing()) return emit Status(QStringLiteral("Nothing is being drawn."));
  Abandon();
  Queue.clear();
  const bool stoppedListed = StopPending();
  Plane.Repaint();
  emit Status(QStringLiteral("Stopped."));
  emit Finished();
  if (stoppedListed) emit ListChanged();
}

// Every Start's curve not yet drawn whole stays listed, stopped.
bool TPlotter::StopPending() {
  bool any = false;
  for (TListed& listed : List) {
    if (!listed.Pending) continue;
    listed.Pending = false;
    listed.Stopped = true;
    any = true;
  }
  return any;
}

void TPlotter::EndPending(std::uint64_t id, bool refused) {
  const auto found = std::find_if(List.begin(), List.end(), [id](const TListed& listed) { return listed.Id == id; });
  if (found == List.end() || !found->Pending) return;
  if (refused) {
    List.erase(found);
    emit ListChanged();
  } else {
    found->Pending = false;
  }
}

void TPlotter::Clear() {
  const bool drawing = Drawing();
  Abandon();
  Queue.clear();
  List.clear();
  Views.Forget();
  Plane.FillPlane(255, 255, 255);
  Plane.Repaint();
  emit Status(QStringLiteral("Cleared."));
  if (drawing) emit Finished();
  emit ListChanged();
}

void TPlotter::InsertCurves(std::size_t at, const TCurveList& curves) {
  at = std::min(at, List.size());
  for (std::size_t i = 0; i < curves.size(); ++i)
    List.insert(List.begin() + static_cast<std::ptrdiff_t>(at + i), Listing(curves[i]));
  // Curves back after Clear: Home returns to the window they are drawn over.
  if (!Views.HasHome() && !List.empty()) Views.StartAt(View_);
  RedrawEditedList();
}

TCurveList TPlotter::RemoveCurves(std::size_t at, std::size_t count) {
  at = std::min(at, List.size());
  count = std::min(count, List.size() - at);
  const auto first = List.begin() + static_cast<std::ptrdiff_t>(at);
  TCurveList removed;
  for (auto it = first; it != first + static_cast<std::ptrdiff_t>(count); ++it) removed.push_back(it->Curve);
  List.erase(first, first + static_cast<std::ptrdiff_t>(count));
  RedrawEditedList();
  return removed;
}

void TPlotter::ReplaceCurve(std::size_t at, const TCurve& curve) {
  if (at >= List.size()) return;
  List[at] = Listing(curve);
  RedrawEditedList();
}

void TPlotter::RedrawEditedList() {
  std::deque<TQueued> starts;
  for (TQueued& item : Queue)
    if (item.FromStart && item.Listed == 0) starts.push_back(std::move(item)); // the list holds the others
  Queue.clear();
  DrawList(View_, std::move(starts));
  emit ListChanged();
}

void TPlotter::SetParameters(const TParameters& params) {
  if (List.empty()) return;
  for (TListed& listed : List) listed.Curve.Params = params;
  Redraw();
}

TSession TPlotter::Session() const {
  TSession session{View_, LogicalSide(Plane.Image1.Width(), Ratio), LogicalSide(Plane.Image1.Height(), Ratio), {}};
  session.ShowPoints = ShowPoints_;
  for (const TListed& listed : List)
    if (!listed.Stopped) session.Curves.push_back(listed.Curve);
  return session;
}

void TPlotter::Load(const TSession& session) {
  // Before anything changes: the old raster stays when the new one cannot
  // be had. No row of a running drawing reaches the new raster, as the
  // drawing is abandoned before the GUI thread takes rows again.
  const TRasterScale scale = ScaleForRatio(session.Width, session.Height, ScreenRatio);
  Plane.SetPlaneSize(scale.Width, scale.Height);
  Ratio = scale.Ratio;
  Plane.MarkScale = scale.Marks;
  Abandon();
  Queue.clear();
  List.clear();
  for (const TCurve& curve : session.Curves) List.push_back(Listing(curve));
  // A session of equal aspect is drawn over its widened window, as the renderer draws it.
  View_ = AspectWindow(session.Aspect, session.Window, session.Width, session.Height);
  Views.StartAt(View_);
  emit ViewChanged(View_);
  if (session.ShowPoints != ShowPoints_) {
    ShowPoints_ = session.ShowPoints;
    emit PointsShownChanged(ShowPoints_);
  }
  Redraw();
  emit ListLoaded();
  emit ListChanged();
}

void TPlotter::SetView(const TWindow& window) {
  View_ = window;
  Views.Record(window);
}

void TPlotter::DrawList(const TWindow& window, std::deque<TQueued> then) {
  Abandon();
  std::deque<TQueued> queue;
  for (const TListed& listed : List)
    if (!listed.Stopped && listed.Curve.Visible)
      queue.push_back({listed.Curve, window, listed.Pending, listed.Pending ? listed.Id : 0, listed.Reading});
  for (TQueued& item : then) queue.push_back(std::move(item));
  Plane.FillPlane(255, 255, 255);
  Begin(std::move(queue));
}

void TPlotter::Begin(std::deque<TQueued> queue) {
  ++Begun;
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
      plan = PrepareScan(Plane, item.Curve, item.Window, *item.Reading);
    } catch (const std::exception& fault) {
      Plane.Repaint();
      // Not one row can be drawn: the curve never joins the list.
      if (item.Listed != 0) EndPending(item.Listed, true);
      Report(item, QString::fromUtf8(fault.what()) + u'.', true);
      continue;
    }
    Current = item;
    // A certified curve shows coarse looks at once, over what is drawn now.
    if (plan.Mode != TDrawMode::SignChange) plan.Under = RasterColours(Plane);
    Thread->Render(std::move(plan));
    ShowProgress(0);
    return;
  }
  Plane.Repaint();
  SearchPoints();
  const QString took = QStringLiteral("Drawn in %1 s.").arg(static_cast<double>(Clock.elapsed()) / 1000.0, 0, 'f', 3);
  if (!BoxShown) emit Status(JobNote.isEmpty() ? took : Sentence(JobNote) + u' ' + took);
  emit Finished();
}

// From the curve's first moment on: which curve, how many rows, how long.
void TPlotter::ShowProgress(int rows) {
  emit Status(QStringLiteral("Drawing curve %1 of %2: row %3 of %4, %5 s")
                  .arg(CurveNumber)
                  .arg(CurveCount)
                  .arg(rows)
                  .arg(Plane.Image1.Height())
                  .arg(static_cast<double>(Clock.elapsed()) / 1000.0, 0, 'f', 1));
}

void TPlotter::TakeRows() {
  if (Searching) return TakePoints();
  if (!Current) return;
  const std::uint64_t job = Thread->CurrentJob();
  int last = -1;
  bool looked = false;
  for (const TRowMarks& row : Thread->TakeRows()) {
    ApplyMarks(Plane, row);
    looked = looked || row.Preview;
    if (!row.Complete || row.Preview) continue;
    last = row.Row;
    emit RowCommitted(row.Row + 1);
    if (Thread->CurrentJob() != job) return; // stopped or redrawn from the signal
  }
  if (looked && last < 0) Plane.Repaint();
  if (last >= 0) {
    Plane.Repaint();
    ShowProgress(last + 1);
  }
  std::optional<TScanResult> result = Thread->TakeResult();
  if (!result) return;
  // Its box, if any, and the next curve come once this slot has returned.
  QMetaObject::invokeMethod(
      this,
      [this, job, ended = std::move(*result)] {
        if (Thread->CurrentJob() == job) EndCurve(ended);
      },
      Qt::QueuedConnection);
}

void TPlotter::EndCurve(const TScanResult& result) {
  const TQueued item = *Current;
  Current.reset();
  // An equation the evaluator refuses as no expression does so at its first
  // point: like one that does not compile, it is not kept.
  const bool refused =
      result.End == TScanEnd::Message && MessageCodeOf(result.Message) == TMessageCode::EvalBadExpression;
  if (item.Listed != 0) EndPending(item.Listed, refused);
  if (result.End == TScanEnd::Message || result.End == TScanEnd::Fault) {
    Plane.Repaint();
    if (result.End == TScanEnd::Message)
      ReportMessage(item, result.Message, result.Vars);
    else
      Report(item, QString::fromUtf8(TArithFault(result.Fault).what()) + u'.', true);
  } else if (result.End == TScanEnd::Finished && result.Indistinct && JobNote.isEmpty()) {
    JobNote = QStringLiteral("%1: %2; tick Certified to draw it.")
                  .arg(QString::fromStdString(item.Curve.Equation), QString::fromUtf8(IndistinctPixels));
  } else if (result.End == TScanEnd::Finished && item.Curve.Mode == TDrawMode::SignChange && JobNote.isEmpty()) {
    if (const std::string note = PlainJumpNote(item.Curve.Equation); !note.empty())
      JobNote = QStringLiteral("%1: %2; Certified proves only real crossings.")
                    .arg(QString::fromStdString(item.Curve.Equation), QString::fromStdString(note));
  }
  RunNext();
}

void TPlotter::Report(const TQueued& item, const QString& text, bool fault) {
  if (item.FromStart) {
    BoxShown = true;
    Dialogs.ShowErrorBox(QString::fromLatin1(fault ? ApplicationTitle : ErrorCaption), text);
    emit Status(text);
    if (fault) emit StartFault();
    return;
  }
  if (JobNote.isEmpty()) JobNote = QStringLiteral("%1: %2").arg(QString::fromStdString(item.Curve.Equation), text);
  emit Status(JobNote);
}

void TPlotter::ReportMessage(const TQueued& item, const std::string& message, const TVariables& at) {
  Report(item, QString::fromStdString(ShownMessage(message, Language)), false);
  if (!item.FromStart) return;
  const auto found =
      std::find_if(List.begin(), List.end(), [&item](const TListed& listed) { return listed.Id == item.Listed; });
  MessageCurve.reset();
  if (item.Listed != 0 && found != List.end()) MessageCurve = static_cast<std::size_t>(found - List.begin());
  emit StartMessage(message, at);
}

// The render thread stops the curve and drops its rows; it takes the next
// curve once that one has left, so nothing waits for it here.
void TPlotter::Abandon() {
  if (Current) Thread->Cancel();
  Current.reset();
  ForgetPoints();
}

void TPlotter::ShowPoints(bool show) {
  if (show == ShowPoints_) return;
  ShowPoints_ = show;
  if (!show) return ForgetPoints();
  if (!Drawing()) SearchPoints();
}

// The curves as drawn: one Stop ended is left out, so the counting by the
// list's index holds.
void TPlotter::SearchPoints() {
  if (!ShowPoints_) return;
  TCurveList drawn;
  for (const TListed& listed : List) {
    drawn.push_back(listed.Curve);
    drawn.back().Visible = listed.Curve.Visible && !listed.Stopped;
  }
  TListForms forms = VisibleCurveForms(drawn);
  SearchNames = std::move(forms.Names);
  FoundWindow = PointWindowOf(View_, Plane.Image1.Width(), Plane.Image1.Height());
  Found.reset();
  Searching = true;
  Thread->Search({std::move(forms.Forms), FoundWindow});
  emit PointsChanged();
}

void TPlotter::TakePoints() {
  std::optional<TPointsFound> found = Thread->TakePoints();
  if (!found) return;
  Searching = false;
  NameInList(SearchNames, *found);
  Found = std::move(found);
  emit PointsChanged();
}

void TPlotter::ForgetPoints() {
  const bool had = Searching || Found;
  if (Searching) Thread->Cancel();
  Searching = false;
  Found.reset();
  if (had) emit PointsChanged();
}
