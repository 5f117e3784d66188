#pragma once
// Rows computed ahead, in parallel, by a small pool of threads, each taking a
// band of rows in a row. The rows' VarY sequence is formed as rows are handed
// out, so each row's y is known before it is computed; the rows' outcomes
// wait in a ring of slots until whoever commits them takes them in order. Nothing here touches the raster or the
// sink: committing, and deciding what a failed row means, is the caller's.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/worker_threads.h"
#include "scan/row_evaluator.h"

class TRowPool {
public:
  // A row's outcome as a worker left it.
  struct TSlot {
    int Row = -1;
    TRowY Y;
    TRowRun Run = TRowRun::Stopped;
    std::optional<double> LastX; // the x of the row's last sign change
    TRowMarks Marks;             // the progress marks and, if Done, the curve pixels
    bool Ready = false;
  };

  // Starts up to `threads` workers on the rows from the plan's first, each by
  // `start`; when that refuses one, the pool runs with the workers it has
  // (see Running). They stop at a request on `stop` or when this is
  // destroyed. The plan, the columns and the row program must outlive this.
  // Raises std::bad_alloc.
  TRowPool(const TScanPlan& plan, const TColumnPlan& columns, const TRowProgram& rows, int threads,
           std::stop_token stop, const TThreadStarter& start = StartThread);
  ~TRowPool();
  TRowPool(const TRowPool&) = delete;
  TRowPool& operator=(const TRowPool&) = delete;

  // False when no worker could be started: nothing will be computed.
  bool Running() const { return !Workers.empty(); }

  // The outcome of the row, waiting for it. Nothing when the rows' y could not
  // be formed up to it (the commit runs it itself) or a stop was requested.
  // The slot stays the caller's until Release(row); rows are taken in order.
  const TSlot* Take(int row);
  void Release(int row);

private:
  // Rows handed to a worker at a time: each row's upper line is the lower
  // line of the row before, which the worker then has at hand.
  static constexpr int Band = 32;

  void Work(TRowEvaluator& evaluator, const std::stop_token& halt);
  bool Claimable() const;
  TSlot& Claim();
  void FormNextY(const TRowY& y, int row);

  const TScanPlan& Plan;
  const TColumnPlan& Columns;
  std::stop_token Stop;
  std::stop_source Halt;
  std::stop_callback<std::function<void()>> StopHalts;

  std::mutex Mutex;
  std::condition_variable_any Changed;
  std::vector<TSlot> Slots;
  int NextClaim = 0;  // the next row to hand out
  int NextCommit = 0; // the next row to be taken; the slots hold the rows from it on
  bool Formed = true; // NextY holds the y of row NextClaim
  TRowY NextY;
  std::vector<std::unique_ptr<TRowEvaluator>> Evaluators; // one per worker
  std::vector<std::jthread> Workers;                      // last: joined before the rest goes
};
