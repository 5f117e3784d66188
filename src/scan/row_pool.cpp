#include "scan/row_pool.h"

#include <system_error>

#include "plane/allocation.h"

TRowPool::TRowPool(const TScanPlan& plan, const TColumnPlan& columns, const TRowProgram& rows, int threads,
                   std::stop_token stop, const TThreadStarter& start)
    : Plan(plan), Columns(columns), Stop(std::move(stop)), StopHalts(Stop, [this] { Halt.request_stop(); }),
      Slots(NewBuffer<std::vector<TSlot>>(static_cast<std::size_t>(threads) + 1, Band, "the scan's row pool")) {
  try {
    NextY = TRowY::Of(plan, plan.Start.VarY, columns.Cells());
  } catch (const TArithFault&) { Formed = false; }
  for (int t = 0; t < threads; ++t) Evaluators.push_back(std::make_unique<TRowEvaluator>(plan, columns, rows));
  Workers.reserve(Evaluators.size());
  try {
    for (const auto& evaluator : Evaluators)
      Workers.push_back(start([this, &evaluator = *evaluator] { Work(evaluator, Halt.get_token()); }));
  } catch (const std::system_error&) {
    // Fewer workers than asked for, or none: the caller looks at Running.
  } catch (...) {
    // A worker ends only through Halt, which the destructor would request;
    // it does not run when the constructor raises.
    Halt.request_stop();
    Workers.clear();
    throw;
  }
}

TRowPool::~TRowPool() {
  Halt.request_stop();
  Workers.clear(); // joins
}

bool TRowPool::Claimable() const { return Formed && NextClaim < NextCommit + static_cast<int>(Slots.size()); }

// Hands out row NextClaim (under the lock) and forms the next row's y.
TRowPool::TSlot& TRowPool::Claim() {
  const int row = NextClaim++;
  TSlot& slot = Slots[static_cast<std::size_t>(row) % Slots.size()];
  slot.Row = row;
  slot.Y = NextY;
  slot.Ready = false;
  FormNextY(slot.Y, row);
  return slot;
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

void TRowPool::Work(TRowEvaluator& evaluator, const std::stop_token& halt) {
  std::unique_lock lock(Mutex);
  for (;;) {
    if (!Changed.wait(lock, halt, [this] { return Claimable(); })) return;
    TSlot* band[Band];
    int rows = 0;
    while (rows < Band && Claimable()) band[rows++] = &Claim();
    lock.unlock();
    for (int i = 0; i < rows; ++i) {
      TSlot& slot = *band[i];
      slot.LastX.reset();
      try {
        BeginRowMarks(slot.Marks, slot.Row, Plan.ProgressMarks);
        slot.Run = evaluator.Run(slot.Y, slot.Marks, slot.LastX, halt);
      } catch (const std::bad_alloc&) {
        slot.Run = TRowRun::Failed; // the commit runs the row again and meets it there
      }
      lock.lock();
      slot.Ready = true;
      Changed.notify_all();
      if (i + 1 < rows) lock.unlock();
    }
  }
}

const TRowPool::TSlot* TRowPool::Take(int row) {
  std::unique_lock lock(Mutex);
  const TSlot& slot = Slots[static_cast<std::size_t>(row) % Slots.size()];
  const auto there = [&] { return (slot.Row == row && slot.Ready) || (row >= NextClaim && !Formed); };
  if (!Changed.wait(lock, Stop, there) || slot.Row != row || !slot.Ready) return nullptr;
  return &slot;
}

void TRowPool::Release(int row) {
  std::lock_guard lock(Mutex);
  NextCommit = row + 1;
  Changed.notify_all();
}
