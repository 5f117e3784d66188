#pragma once
// Bands of work numbered 0..n-1, decided on a few threads and by the calling
// thread while it waits, and taken by the caller strictly in order. The pool
// knows nothing of what a band holds: the decide function writes it where the
// caller reads it.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/worker_threads.h"

class TBandPool {
public:
  // Decides one band; false when `halt` stopped it before it was whole. Runs
  // on any of the pool's threads, several bands at once; `thread` tells
  // which (0 the caller's, 1.. the helpers'), for room of its own.
  using TDecide = std::function<bool(int band, int thread, const std::stop_token& halt)>;

  // Starts up to `helpers` threads, numbered 1 to helpers (at most; the
  // caller's is 0). A thread the system refuses leaves fewer,
  // down to none: the caller then decides every band itself as it waits. A
  // stop request on `stop`, or the pool's end, halts every band under way.
  // Raises std::bad_alloc only.
  TBandPool(int bands, int helpers, TDecide decide, std::stop_token stop, const TThreadStarter& start = StartThread);
  ~TBandPool();
  TBandPool(const TBandPool&) = delete;
  TBandPool& operator=(const TBandPool&) = delete;

  // Waits until the band is decided, deciding bands not yet begun meanwhile.
  // False at once when a stop is requested, whoever is deciding the band.
  bool Wait(int band);

  // The threads that decide bands, the caller's included.
  int Threads() const { return static_cast<int>(Helpers_.size()) + 1; }

private:
  struct THaltOnStop {
    std::stop_source* Halt;
    void operator()() const { Halt->request_stop(); }
  };

  // Decides the band and tells the waiters; false when it was halted.
  bool Run(int band, int thread);
  void Halt();

  const int Bands_;
  const TDecide Decide_;
  std::vector<unsigned char> Done_; // 0 not yet, 1 decided, 2 halted
  std::atomic<int> Next_{0};        // the next band to begin
  std::mutex Mutex_;
  std::condition_variable_any Ready_;
  std::stop_source Halt_;
  std::stop_callback<THaltOnStop> HaltOnStop_;
  std::vector<std::jthread> Helpers_; // last: joined before the rest goes
};
