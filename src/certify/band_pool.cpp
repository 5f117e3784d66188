#include "certify/band_pool.h"

#include <system_error>

TBandPool::TBandPool(int bands, int helpers, TDecide decide, std::stop_token stop, const TThreadStarter& start)
    : Bands_(bands), Decide_(std::move(decide)), Done_(static_cast<std::size_t>(bands), 0),
      HaltOnStop_(stop, THaltOnStop{&Halt_}) {
  Helpers_.reserve(static_cast<std::size_t>(std::max(helpers, 0)));
  for (int i = 0; i < helpers; ++i) {
    try {
      Helpers_.push_back(start([this, thread = i + 1] {
        for (int band; (band = Next_.fetch_add(1)) < Bands_;)
          if (!Run(band, thread)) return;
      }));
    } catch (const std::system_error&) {
      break; // the threads started so far, and the caller, do the work
    } catch (...) {
      Halt();
      throw;
    }
  }
}

TBandPool::~TBandPool() { Halt(); }

void TBandPool::Halt() {
  Next_ = Bands_; // no band is begun any more
  Halt_.request_stop();
}

bool TBandPool::Run(int band, int thread) {
  const bool decided = Decide_(band, thread, Halt_.get_token());
  {
    std::lock_guard lock(Mutex_);
    Done_[static_cast<std::size_t>(band)] = decided ? 1 : 2;
  }
  Ready_.notify_all();
  return decided;
}

bool TBandPool::Wait(int band) {
  const std::stop_token halt = Halt_.get_token();
  std::unique_lock lock(Mutex_);
  const auto done = [&] { return Done_[static_cast<std::size_t>(band)]; };
  while (done() == 0 && !halt.stop_requested()) {
    if (Next_.load() < Bands_) {
      const int claimed = Next_.fetch_add(1);
      if (claimed >= Bands_) continue;
      lock.unlock();
      Run(claimed, 0);
      lock.lock();
      continue;
    }
    Ready_.wait(lock, halt, [&] { return done() != 0; });
  }
  return done() == 1 && !halt.stop_requested();
}
