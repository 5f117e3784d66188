/*
 * Hands out band numbers in rising order under one mutex, while the deciding itself runs unlocked
 * on the helpers and on the caller inside Wait. A claimed band goes through Run, which records its
 * outcome in Done_; Advance publishes finished parts before that. One condition variable signals
 * every change of this state, so each waiter rechecks its own condition.
 */
#include "certify/band_pool.h"

#include <algorithm>
#include <utility>

TBandPool::TBandPool(int bands, int helpers, TDecide decide, std::stop_token stop, TWorkerPool& workers, int ahead,
                     TClaim claim)
    : Ahead_(ahead > 0 ? ahead : std::max(bands, 1)), Decide_(std::move(decide)), Claim_(std::move(claim)),
      Workers_(workers), Done_(static_cast<std::size_t>(std::max(bands, 0)), 0),
      Parts_(static_cast<std::size_t>(std::max(bands, 0)), 0), End_(std::max(bands, 0)),
      HaltOnStop_(std::move(stop), THaltOnStop{this}) {
  const int wanted = std::clamp(helpers, 0, Workers_.Threads());
  try {
    // Pending_ is raised before the post because the helper may finish, and lower it, before Post
    // returns.
    for (int thread = 1; thread <= wanted; ++thread) {
      {
        std::lock_guard lock(Mutex_);
        ++Pending_;
      }
      try {
        Workers_.Post(this, [this, thread] { Help(thread); });
      } catch (...) {
        std::lock_guard lock(Mutex_);
        --Pending_;
        throw;
      }
      Helpers_ = thread;
    }
  } catch (...) {
    // A constructor that throws gets no destructor call, so helpers already posted must be waited
    // out here.
    Leave();
    throw;
  }
}

TBandPool::~TBandPool() { Leave(); }

void TBandPool::Leave() {
  Halt();
  const int dropped = Workers_.Withdraw(this);
  std::unique_lock lock(Mutex_);
  // Withdrawn tasks never reach the decrement at the end of Help, so they are taken off here.
  Pending_ -= dropped;
  Changed_.wait(lock, [this] { return Pending_ == 0; });
}

void TBandPool::Halt() {
  Halt_.request_stop();
  std::lock_guard lock(Mutex_);
  Changed_.notify_all();
}

// With Taken_ 3 and Ahead_ 2, bands 3 and 4 may go out; band 5 waits until Taken_ is 4.
bool TBandPool::Claimable() const { return Next_ < End_ && Next_ < Taken_ + Ahead_; }

// Parts count from 0, so part 2 is ready once Parts_ is 3. A halted band is ready too, which ends
// the wait; Wait then returns false for it.
bool TBandPool::Ready(int band, int part) const {
  const auto index = static_cast<std::size_t>(band);
  return Done_[index] != 0 || (part >= 0 && Parts_[index] > part);
}

bool TBandPool::Advance(int band, int thread, int parts) {
  std::lock_guard lock(Mutex_);
  Parts_[static_cast<std::size_t>(band)] = parts;
  Changed_.notify_all();
  if (thread != 0 || !Ready(Taken_, Part_)) return true;
  PutDown_ = true;
  return false;
}

int TBandPool::PartsDone(int band) {
  std::lock_guard lock(Mutex_);
  return Parts_[static_cast<std::size_t>(band)];
}

// Under the lock: the band handed out next, or -1 when none may be now.
int TBandPool::ClaimLocked() {
  if (Halt_.stop_requested() || !Claimable()) return -1;
  // Claim_ runs with the mutex held, so it must not call back into Advance, PartsDone or Wait.
  if (Claim_ && !Claim_(Next_)) {
    End_ = Next_;
    Changed_.notify_all();
    return -1;
  }
  return Next_++;
}

void TBandPool::Help(int thread) {
  const std::stop_token halt = Halt_.get_token();
  std::unique_lock lock(Mutex_);
  while (!halt.stop_requested() && Next_ < End_) {
    const int band = ClaimLocked();
    if (band < 0) {
      Changed_.wait(lock, halt, [this] { return Claimable() || Next_ >= End_; });
      continue;
    }
    lock.unlock();
    const bool decided = Run(band, thread);
    lock.lock();
    if (!decided) break;
  }
  --Pending_;
  // Notified under the lock: once it is released, Leave may return and the pool be destroyed.
  Changed_.notify_all();
}

bool TBandPool::Run(int band, int thread) {
  const bool decided = Decide_(band, thread, Halt_.get_token());
  {
    std::lock_guard lock(Mutex_);
    // Done_ stays 0 for a band put down, so it still counts as undecided when Wait resumes it.
    if (thread == 0 && PutDown_) {
      PutDown_ = false;
      Resting_ = band;
      return decided;
    }
    Done_[static_cast<std::size_t>(band)] = decided ? 1 : 2;
  }
  Changed_.notify_all();
  return decided;
}

bool TBandPool::Wait(int band, int part) {
  const std::stop_token halt = Halt_.get_token();
  const auto done = [this, band] { return Done_[static_cast<std::size_t>(band)]; };
  std::unique_lock lock(Mutex_);
  // Raising Taken_ moves the window of claimable bands, which may free sleeping helpers.
  if (band > Taken_) {
    Taken_ = band;
    Changed_.notify_all();
  }
  Part_ = part;
  while (!halt.stop_requested() && band < End_ && !Ready(band, part)) {
    // The band put down goes on first: it is the earliest the caller holds.
    const int claimed = Resting_ >= 0 ? std::exchange(Resting_, -1) : ClaimLocked();
    if (claimed >= 0) {
      lock.unlock();
      Run(claimed, 0);
      lock.lock();
      continue;
    }
    Changed_.wait(lock, halt, [&] { return Ready(band, part) || band >= End_ || Claimable(); });
  }
  return band < End_ && done() != 2 && Ready(band, part) && !halt.stop_requested();
}
