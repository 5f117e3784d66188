#include "scan/row_pool.h"

#include <new>

#include "plane/allocation.h"

namespace {

std::vector<std::unique_ptr<TRowEvaluator>> MakeEvaluators(const TScanPlan& plan, const TColumnPlan& columns,
                                                           const TRowProgram& rows, int threads) {
  std::vector<std::unique_ptr<TRowEvaluator>> evaluators;
  for (int t = 0; t < threads; ++t) evaluators.push_back(std::make_unique<TRowEvaluator>(plan, columns, rows));
  return evaluators;
}

} // namespace

// Every member the helpers use is made before the pool, the last, hands out
// its first band.
TRowPool::TRowPool(const TScanPlan& plan, const TColumnPlan& columns, const TRowProgram& rows, int threads,
                   std::stop_token stop, TWorkerPool& workers)
    : Plan(plan), Columns(columns), Ahead(threads + 1),
      Slots(NewBuffer<std::vector<TSlot>>(static_cast<std::size_t>(Ahead), Band, "the scan's row pool")),
      Rows(static_cast<std::size_t>(Ahead), 0), NextY(FirstY()),
      Evaluators(MakeEvaluators(plan, columns, rows, threads)),
      Pool((plan.Height + Band - 1) / Band, threads - 1,
           [this](int band, int thread, const std::stop_token& halt) { return Decide(band, thread, halt); },
           std::move(stop), workers, Ahead, [this](int band) { return Claim(band); }) {}

TRowY TRowPool::FirstY() {
  try {
    return TRowY::Of(Plan, Plan.Start.VarY, Columns.Cells());
  } catch (const TArithFault&) {
    Formed = false;
    return {};
  }
}

// Under the pool's lock, bands in order: the band's rows and their y, as
// many as can be formed.
bool TRowPool::Claim(int band) {
  if (!Formed) return false;
  int count = 0;
  for (int row = band * Band; count < Band && Formed; ++row, ++count) {
    TSlot& slot = SlotOf(row);
    slot.Row = row;
    slot.Y = NextY;
    FormNextY(slot.Y, row);
  }
  Rows[static_cast<std::size_t>(band % Ahead)] = count;
  return true;
}

// The y of the row after `row`, as the commit will move VarY to it. Where
// that faults, or the rows end, no more rows are handed out.
void TRowPool::FormNextY(const TRowY& y, int row) {
  try {
    double next = y.End;
    Formed = NextRowY(Plan, next, row + 1);
    if (Formed) NextY = TRowY::Of(Plan, next, Columns.Cells());
  } catch (const TArithFault&) { Formed = false; }
}

// Row by row, from the first not yet done (the caller's thread may have put
// the band down), each told to the pool as it is done so that it can be
// committed at once.
bool TRowPool::Decide(int band, int thread, const std::stop_token& halt) {
  TRowEvaluator& evaluator = *Evaluators[static_cast<std::size_t>(thread)];
  const int count = Rows[static_cast<std::size_t>(band % Ahead)];
  for (int done = Pool.PartsDone(band); done < count;) {
    TSlot& slot = SlotOf(band * Band + done);
    slot.LastX.reset();
    try {
      BeginRowMarks(slot.Marks, slot.Row, Plan.ProgressMarks);
      slot.Run = evaluator.Run(slot.Y, slot.Marks, slot.LastX, halt);
    } catch (const std::bad_alloc&) {
      slot.Run = TRowRun::Failed; // the commit runs the row again and meets it there
    }
    if (slot.Run == TRowRun::Stopped) return false;
    if (!Pool.Advance(band, thread, ++done)) break;
  }
  return true;
}

const TRowPool::TSlot* TRowPool::Take(int row) {
  const int band = row / Band;
  if (!Pool.Wait(band, row % Band) || row % Band >= Rows[static_cast<std::size_t>(band % Ahead)]) return nullptr;
  return &SlotOf(row);
}
