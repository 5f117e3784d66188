/*
 * Traces points on a thread of its own, keeping only the newest request. Trace leaves a request
 * for Run, which solves it with the mutex released and posts the outcome back as a queued call.
 * Mutex guards the waiting request, the stop source and Asked, the number of the latest call.
 */
#include "gui/point_tracer.h"

#include <exception>
#include <utility>

TPointTracer::TPointTracer() : Thread([this] { Run(); }) {}

TPointTracer::~TPointTracer() {
  {
    std::lock_guard lock(Mutex);
    Abort = true;
    Stop.request_stop();
  }
  Wake.notify_all();
  if (Thread.joinable()) Thread.join();
}

void TPointTracer::Trace(const TCurveList& curves, const TPointWindow& window, double x, double y, int radius) {
  std::lock_guard lock(Mutex);
  Stop.request_stop();
  Waiting = TRequest{curves, window, x, y, radius, ++Asked};
  Wake.notify_all();
}

void TPointTracer::Cancel() {
  std::lock_guard lock(Mutex);
  Stop.request_stop();
  Waiting.reset();
  // No request bears this number, so an answer already queued is dropped without a signal.
  ++Asked;
}

void TPointTracer::Run() {
  std::unique_lock lock(Mutex);
  for (;;) {
    Wake.wait(lock, [this] { return Abort || Waiting; });
    if (Abort) return;
    const TRequest request = std::move(*Waiting);
    Waiting.reset();
    // A stopped source stays stopped, so each request needs a fresh one, set before unlocking so
    // that a later Trace can stop this solve.
    Stop = std::stop_source();
    const std::stop_token stop = Stop.get_token();
    lock.unlock();
    std::optional<TTracedPoint> point;
    try {
      point = Solve(request, stop);
    } catch (const std::exception&) { // out of memory: no point
      point.reset();
    }
    if (!stop.stop_requested()) Answer(request.Id, point);
    lock.lock();
  }
}

std::optional<TTracedPoint> TPointTracer::Solve(const TRequest& request, std::stop_token stop) {
  // Requests over unchanged curves reuse the forms.
  if (!Forms || request.Curves != FormedCurves) {
    Forms = VisibleCurveForms(request.Curves);
    FormedCurves = request.Curves;
  }
  std::optional<TTracedPoint> point =
      TracePoint(Forms->Forms, request.Window, request.X, request.Y, request.Radius, stop);
  if (point) NameInList(Forms->Names, *point);
  return point;
}

// On the GUI thread, unless a later request came meanwhile.
void TPointTracer::Answer(std::uint64_t id, const std::optional<TTracedPoint>& point) {
  QMetaObject::invokeMethod(
      this,
      [this, id, point] {
        {
          // If answer 1 arrives after a second Trace made Asked 2, it is dropped.
          std::lock_guard lock(Mutex);
          if (id != Asked) return;
        }
        if (point)
          emit Traced(*point);
        else
          emit Missed();
      },
      Qt::QueuedConnection);
}
