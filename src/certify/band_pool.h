#pragma once
// Bands of work numbered 0..n-1, handed out in order, decided on the helpers
// of a worker pool and by the calling thread while it waits, and taken by the
// caller strictly in order. The pool knows nothing of what a band holds: the
// decide function writes it where the caller reads it. Both the certified
// bands and the sign-change rows (scan/row_pool.h) are decided so.
//
// A band may be made of parts (rows) that the caller can take one by one as
// they are done, before the band is whole: the decide function tells each
// one with Advance. The caller's thread, deciding a later band while it
// waits, then puts that band down as soon as the part it waits for is ready,
// so that nothing done waits behind the caller's own work; it takes the band
// up again, from its first part not done, the next time it waits.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

#include "certify/worker_pool.h"

class TBandPool {
public:
  // Decides one band; false when `halt` stopped it before it was whole. Runs
  // on any of the pool's threads, several bands at once; `thread` tells
  // which (0 the caller's, 1.. the helpers'), for room of its own.
  using TDecide = std::function<bool(int band, int thread, const std::stop_token& halt)>;
  // Runs as a band is handed out, bands in order, one at a time: false when
  // the band cannot be begun, and then no later band is either.
  using TClaim = std::function<bool(int band)>;

  // Takes up to `helpers` of the workers' threads (numbered 1 to helpers;
  // the caller's is 0); with fewer workers, fewer, down to none: the caller
  // then decides every band itself as it waits. At most `ahead` bands (0: no
  // limit) from the one the caller waits for are handed out. A stop request
  // on `stop`, or the pool's end, halts every band under way. Raises
  // std::bad_alloc only.
  TBandPool(int bands, int helpers, TDecide decide, std::stop_token stop, TWorkerPool& workers = SharedWorkers(),
            int ahead = 0, TClaim claim = {});
  // Halts the bands under way and waits for the helpers to leave them.
  ~TBandPool();
  TBandPool(const TBandPool&) = delete;
  TBandPool& operator=(const TBandPool&) = delete;

  // Waits until the band is decided, or with `part` given, until the band's
  // parts up to that one are done; it decides bands not yet begun meanwhile.
  // The bands before it are the caller's no more. False at once when a stop
  // is requested, whoever is deciding the band, and when the band could not
  // be begun.
  bool Wait(int band, int part = -1);

  // For the decide function: the band's first `parts` parts are done and may
  // be taken. False when the decider must return now, leaving the rest for
  // later: only on the caller's thread, once what it waits for is ready.
  bool Advance(int band, int thread, int parts);
  // For the decide function: the band's parts done so far, where a band put
  // down goes on.
  int PartsDone(int band);

  // The threads that decide bands, the caller's included.
  int Threads() const { return Helpers_ + 1; }

private:
  struct THaltOnStop {
    TBandPool* Pool;
    void operator()() const { Pool->Halt(); }
  };

  void Help(int thread);
  bool Claimable() const;
  bool Ready(int band, int part) const;
  int ClaimLocked();
  // Decides the band and tells the waiters; false when it was halted.
  bool Run(int band, int thread);
  void Halt();
  // Halts, and returns once no helper is in the pool any more.
  void Leave();

  const int Ahead_;
  const TDecide Decide_;
  const TClaim Claim_;
  TWorkerPool& Workers_;
  std::vector<unsigned char> Done_; // 0 not yet, 1 decided, 2 halted
  std::vector<int> Parts_;          // by band: the parts done so far
  std::mutex Mutex_;
  std::condition_variable_any Changed_;
  int Next_ = 0;         // the next band to hand out
  int End_ = 0;          // the bands from here on are never begun
  int Taken_ = 0;        // the band the caller waits for or took last
  int Part_ = -1;        // the part of it the caller waits for; -1 the whole band
  int Resting_ = -1;     // the band the caller put down, if any
  bool PutDown_ = false; // the caller's band under way is being put down
  int Pending_ = 0;      // helper tasks posted and not yet returned
  int Helpers_ = 0;
  std::stop_source Halt_;
  std::stop_callback<THaltOnStop> HaltOnStop_; // last: may halt at once
};
