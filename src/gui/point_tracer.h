#pragma once
// Trace: the point of the nearest curve under the cursor, solved on a thread
// of its own so that a costly curve never holds up the windows. Only the
// last request counts: a new one stops the one under way, whose answer is
// dropped.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include <QObject>

#include "points/point_search.h"
#include "render/points_output.h"
#include "scan/curve.h"

// Pixels of the window (logical ones) within which the cursor snaps.
inline constexpr int TraceRadius = 8;

class TPointTracer : public QObject {
  Q_OBJECT
public:
  TPointTracer();
  // Stops the request under way and joins the thread.
  ~TPointTracer() override;

  // The point of the visible curves nearest the raster position (x, y),
  // within radius pixels of the window's raster.
  void Trace(const TCurveList& curves, const TPointWindow& window, double x, double y, int radius);
  // Stops the request under way; no answer comes for it.
  void Cancel();

signals:
  // The answer to the last Trace: the point, its curve counted in the list.
  void Traced(const TTracedPoint& point);
  // No curve passes within the radius.
  void Missed();

private:
  struct TRequest {
    TCurveList Curves;
    TPointWindow Window;
    double X, Y;
    int Radius;
    std::uint64_t Id;
  };
  void Run();
  std::optional<TTracedPoint> Solve(const TRequest& request, std::stop_token stop);
  void Answer(std::uint64_t id, const std::optional<TTracedPoint>& point);

  std::mutex Mutex;
  std::condition_variable Wake;
  std::optional<TRequest> Waiting;
  std::uint64_t Asked = 0; // the request whose answer is wanted
  bool Abort = false;
  std::stop_source Stop;
  // The thread's own: the forms of the curves it last solved, compiled once.
  TCurveList FormedCurves;
  std::optional<TListForms> Forms;
  std::thread Thread; // last: started once the rest is made
};
