#pragma once
// Threads that live as long as the program and run the tasks handed to them,
// first come first run. The ordered pools of the scans (band_pool.h) take
// their helpers from here instead of starting threads of their own.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/worker_threads.h"

class TWorkerPool {
public:
  // Starts up to `threads` workers, each by `start`; a thread the system
  // refuses leaves fewer, down to none. Raises std::bad_alloc only.
  explicit TWorkerPool(int threads, const TThreadStarter& start = StartThread);
  // Drops the tasks not yet begun and joins the workers once their tasks
  // under way have returned.
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  int Threads() const;
  // Starts workers until there are `threads`, as the constructor does; never
  // stops any. Raises std::bad_alloc only.
  void Grow(int threads, const TThreadStarter& start = StartThread);

  // Queues a task of `owner`. Raises std::bad_alloc only.
  void Post(const void* owner, std::function<void()> task);
  // Drops the tasks of `owner` not yet begun; returns how many.
  int Withdraw(const void* owner);

private:
  struct TTask {
    const void* Owner;
    std::function<void()> Run;
  };

  void Work();

  mutable std::mutex Mutex_;
  std::condition_variable Queued_;
  std::deque<TTask> Tasks_;
  bool Quit_ = false;
  std::vector<std::jthread> Workers_; // last: joined before the rest goes; grown under Mutex_
};

// The threads a job of `units` gets from `workers`: as many as asked for and
// the units allow, but no more than the workers and the thread that waits on
// them, so that no room is made for threads that never come.
inline int PoolThreads(int requested, int units, const TWorkerPool& workers) {
  return std::min(ThreadsFor(requested, units), workers.Threads() + 1);
}

// The program's pool, started at its first use: a worker for every core but
// the one whose thread waits on the pool and helps it meanwhile; at least one.
// A program that asks for more threads than cores (--threads) grows it.
TWorkerPool& SharedWorkers();
