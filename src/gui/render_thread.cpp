/*
 * Runs one scan or point search at a time on a thread of its own and passes what it yields to the
 * taker through members guarded by Mutex. Render and Search fill a slot and wake Run, which
 * empties it and works unlocked. Rows come back through TSink and Hand, points through HandPoints,
 * and Ready tells the taker to fetch them. Each handover carries its job's number and is dropped
 * when Job has moved on, so a stopped job may finish late without harm to the next.
 */
#include "gui/render_thread.h"

#include <exception>
#include <new>

#include "engine/messages.h"

class TRenderThread::TSink : public TRowSink {
public:
  TSink(TRenderThread& owner, std::uint64_t job) : Owner(owner), Job(job) {}
  void Row(const TRowMarks& marks) override { Owner.Hand(Job, &marks, nullptr); }

private:
  TRenderThread& Owner;
  std::uint64_t Job;
};

TRenderThread::TRenderThread() : Thread([this] { Run(); }) {}

TRenderThread::~TRenderThread() { Quit(); }

void TRenderThread::Render(TScanPlan plan) {
  std::lock_guard lock(Mutex);
  // Has to come before the slot is filled, since it empties both slots.
  DropLocked();
  Waiting = std::move(plan);
  Wake.notify_all();
}

void TRenderThread::Search(TPointsJob job) {
  std::lock_guard lock(Mutex);
  DropLocked();
  WaitingPoints = std::move(job);
  Wake.notify_all();
}

void TRenderThread::Cancel() {
  std::lock_guard lock(Mutex);
  DropLocked();
}

void TRenderThread::Quit() {
  {
    std::lock_guard lock(Mutex);
    // Set under the lock, so that Run cannot miss it between testing its condition and going to
    // sleep.
    Abort = true;
    DropLocked();
  }
  Wake.notify_all();
  // A second Quit, such as the destructor's, finds nothing to join.
  if (Thread.joinable()) Thread.join();
}

void TRenderThread::DropLocked() {
  Stop.request_stop();
  // Counting before a job starts makes the first one 1, which leaves 0 free to mean none in
  // Running.
  ++Job;
  Waiting.reset();
  WaitingPoints.reset();
  Rows.clear();
  Result.reset();
  Points.reset();
  Posted = false; // a Ready still queued may find its taker gone
}

bool TRenderThread::Settled() const {
  std::lock_guard lock(Mutex);
  // If job 3 still runs when Render moves Job to 4, this is false until Run has left job 3.
  return Running == 0 || Running == Job;
}

std::uint64_t TRenderThread::CurrentJob() const {
  std::lock_guard lock(Mutex);
  return Job;
}

std::deque<TRowMarks> TRenderThread::TakeRows() {
  std::lock_guard lock(Mutex);
  // Cleared under the same lock that takes the rows, so a row handed over later sends a new Ready.
  Posted = false;
  return std::exchange(Rows, {});
}

std::optional<TScanResult> TRenderThread::TakeResult() {
  std::lock_guard lock(Mutex);
  if (!Rows.empty()) return std::nullopt;
  return std::exchange(Result, std::nullopt);
}

std::optional<TPointsFound> TRenderThread::TakePoints() {
  std::lock_guard lock(Mutex);
  Posted = false;
  return std::exchange(Points, std::nullopt);
}

void TRenderThread::HandPoints(std::uint64_t job, TPointsFound found) {
  {
    std::lock_guard lock(Mutex);
    if (job != Job) return;
    Points = std::move(found);
    if (Posted) return;
    Posted = true;
  }
  // Emitted after the lock is released: a slot called directly could otherwise not take the
  // points, as Mutex is not recursive.
  emit Ready();
}

void TRenderThread::Hand(std::uint64_t job, const TRowMarks* row, const TScanResult* result) {
  {
    std::lock_guard lock(Mutex);
    if (job != Job) return;
    if (row) Rows.push_back(*row);
    if (result) Result = *result;
    if (Posted) return;
    Posted = true;
  }
  emit Ready();
}

void TRenderThread::Run() {
  std::unique_lock lock(Mutex);
  for (;;) {
    Wake.wait(lock, [this] { return Abort || Waiting || WaitingPoints; });
    if (Abort) return;
    std::optional<TScanPlan> plan = std::exchange(Waiting, std::nullopt);
    std::optional<TPointsJob> search = std::exchange(WaitingPoints, std::nullopt);
    const std::uint64_t job = Job;
    // A stop once requested cannot be withdrawn, so each job needs a fresh source. It is made
    // under the lock that reads Job, so a later DropLocked stops this very job.
    Stop = std::stop_source();
    const std::stop_token stop = Stop.get_token();
    Running = job;
    lock.unlock();
    // DropLocked runs before either slot is filled, so exactly one of the two is set here.
    if (plan)
      RunPlan(*plan, job, stop);
    else
      RunSearch(*search, job, stop);
    lock.lock();
    Running = 0;
  }
}

void TRenderThread::RunPlan(const TScanPlan& plan, std::uint64_t job, std::stop_token stop) {
  TScanResult result;
  try {
    TSink sink(*this, job);
    result = RunScan(plan, sink, stop);
  } catch (const std::bad_alloc&) {
    result.End = TScanEnd::Message;
    result.Message = Messages::ScanOutOfMemory;
  } catch (const std::exception& error) {
    // Nothing else is expected, but nothing may leave the thread.
    result.End = TScanEnd::Message;
    result.Message = error.what();
  }
  // Outside the try, so that a failed scan delivers its message as a result too.
  Hand(job, nullptr, &result);
}

// A search that runs out of memory ends as one stopped: with nothing found.
void TRenderThread::RunSearch(const TPointsJob& search, std::uint64_t job, std::stop_token stop) {
  TPointsFound found;
  try {
    found = FindPoints(search.Forms, search.Window, stop);
  } catch (const std::exception&) {
    found = {};
    found.Stopped = true;
  }
  HandPoints(job, std::move(found));
}
