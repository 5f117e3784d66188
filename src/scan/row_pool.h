#pragma once
// Rows computed ahead, in parallel, as bands of the ordered pool
// (certify/band_pool.h): each band a run of rows in a row, decided by a
// helper of the worker pool or by the committing thread while it waits.
// Each row may be taken as soon as it is done, without waiting for the rest
// of its band. The
// rows' VarY sequence is formed as bands are handed out, so each row's y is
// known before it is computed; the rows' outcomes wait in a ring of slots
// until whoever commits them takes them in order. Nothing here touches the
// raster or the sink: committing, and deciding what a failed row means, is
// the caller's.
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "certify/band_pool.h"
#include "scan/row_evaluator.h"

class TRowPool {
public:
  // A row's outcome as its band left it.
  struct TSlot {
    int Row = -1;
    TRowY Y;
    TRowRun Run = TRowRun::Stopped;
    std::optional<double> LastX; // the x of the row's last sign change
    TRowMarks Marks;             // the progress marks and, if Done, the curve pixels
  };

  // Rows from the plan's first on `threads` threads: the caller's and up to
  // threads - 1 of the workers' helpers (see Running). They stop at a request
  // on `stop` or when this is destroyed. The plan, the columns and the row
  // program must outlive this. Raises std::bad_alloc.
  TRowPool(const TScanPlan& plan, const TColumnPlan& columns, const TRowProgram& rows, int threads,
           std::stop_token stop, TWorkerPool& workers = SharedWorkers());
  TRowPool(const TRowPool&) = delete;
  TRowPool& operator=(const TRowPool&) = delete;

  // False when no helper could be had: the caller alone would compute.
  bool Running() const { return Pool.Threads() > 1; }

  // The outcome of the row, computing it or waiting for it. Nothing when the
  // rows' y could not be formed up to it (the commit runs it itself) or a
  // stop was requested. Rows are taken in order; the slot stays the caller's
  // until the next row is taken.
  const TSlot* Take(int row);

private:
  // Rows handed out at a time: each row's upper line is the lower line of
  // the row before, which the thread then has at hand.
  static constexpr int Band = 32;

  bool Claim(int band);
  bool Decide(int band, int thread, const std::stop_token& halt);
  TRowY FirstY();
  void FormNextY(const TRowY& y, int row);
  TSlot& SlotOf(int row) { return Slots[static_cast<std::size_t>(row % (Ahead * Band))]; }

  const TScanPlan& Plan;
  const TColumnPlan& Columns;
  const int Ahead; // bands handed out ahead of the one taken
  std::vector<TSlot> Slots;
  std::vector<int> Rows; // by band in the ring: the rows it holds
  bool Formed = true;    // NextY holds the y of the next row to hand out
  TRowY NextY;
  std::vector<std::unique_ptr<TRowEvaluator>> Evaluators; // one per thread, the caller's first
  TBandPool Pool;                                         // last: its helpers leave before the rest goes
};
