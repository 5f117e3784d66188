#pragma once
// One curve's rows computed on a thread of their own. Finished rows and the
// result wait in a channel; the GUI thread is asked, once per batch, to take
// them (Qt's queued call), so only the GUI thread touches the raster it shows.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "scan/scan.h"

class QObject;

class TScanWorker {
public:
  // Starts the rows of the plan at once. `ready` runs on the GUI thread (in
  // `receiver`'s thread) whenever rows or the result are waiting.
  TScanWorker(TScanPlan plan, QObject* receiver, std::function<void()> ready);
  // Asks the rows to stop and waits for the thread.
  ~TScanWorker();

  // Takes the rows finished so far, in order.
  std::deque<TRowMarks> TakeRows();
  // The result once the rows have ended, after the last row was taken.
  std::optional<TScanResult> TakeResult();

  // Asks the rows to stop and drops whatever they hand over from now on; the
  // thread may still be inside an evaluation, so it is left to end by itself.
  void Abandon();
  // True once the thread has returned.
  bool Ended() const;

private:
  struct TChannel;
  std::shared_ptr<TChannel> Channel;
  std::jthread Thread;
};
