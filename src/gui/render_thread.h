#pragma once
// The plotter's one render thread, which lives as long as the plotter. It
// runs the rows of one curve at a time, or the search for the points of a
// drawn list; a new curve restarts it, stopping the job under way, and its
// end aborts whatever runs and joins it. Finished rows
// and the result wait here; the GUI thread is told by a queued signal, once
// per batch, to take them, so only the GUI thread touches the raster it shows.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include <QObject>

#include "points/point_search.h"
#include "scan/scan.h"

// The points of the curves over a window, searched once they are drawn.
struct TPointsJob {
  std::vector<TCurveForms> Forms;
  TPointWindow Window;
};

class TRenderThread : public QObject {
  Q_OBJECT
public:
  TRenderThread();
  // Quit.
  ~TRenderThread() override;

  // Runs the plan's rows once the curve under way, asked to stop, has left;
  // what that curve still hands over is dropped.
  void Render(TScanPlan plan);
  // Searches the points once the job under way, asked to stop, has left.
  // Render, Cancel and Quit stop it as they stop a curve; a search takes a
  // few thousand box evaluations to notice.
  void Search(TPointsJob job);
  // Stops the curve or search under way and drops what it still hands over.
  void Cancel();
  // Stops the curve under way and joins the thread: it draws nothing more.
  // The rows check the stop every few corners, so this returns at once.
  void Quit();
  // True while no stopped curve is still running on the thread.
  bool Settled() const;
  // The curve wanted now: each Render, Cancel and Quit moves it on.
  std::uint64_t CurrentJob() const;

  // Takes the rows finished so far, in order.
  std::deque<TRowMarks> TakeRows();
  // The result once the rows have ended, after the last row was taken.
  std::optional<TScanResult> TakeResult();
  // What the search found once it has ended.
  std::optional<TPointsFound> TakePoints();

signals:
  // Rows or the result wait to be taken; sent from the render thread, queued.
  void Ready();

private:
  class TSink;

  void Run();
  // Under the lock: stops the curve under way and drops all it left here.
  void DropLocked();
  // Under the lock: hands over `rows` and `result` of `job` unless it was stopped.
  void Hand(std::uint64_t job, const TRowMarks* row, const TScanResult* result);
  void HandPoints(std::uint64_t job, TPointsFound found);
  void RunPlan(const TScanPlan& plan, std::uint64_t job, std::stop_token stop);
  void RunSearch(const TPointsJob& search, std::uint64_t job, std::stop_token stop);

  mutable std::mutex Mutex;
  std::condition_variable Wake;
  std::optional<TScanPlan> Waiting;        // the next curve
  std::optional<TPointsJob> WaitingPoints; // or the next search
  std::uint64_t Job = 0;                   // the curve whose rows are wanted
  std::uint64_t Running = 0;               // the curve on the thread, 0 none
  bool Abort = false;
  std::stop_source Stop; // the running curve's
  std::deque<TRowMarks> Rows;
  std::optional<TScanResult> Result;
  std::optional<TPointsFound> Points;
  bool Posted = false; // a Ready is on its way
  std::thread Thread;  // last: started once the rest is made
};
