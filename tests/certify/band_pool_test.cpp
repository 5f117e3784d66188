#include "certify/band_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <semaphore>
#include <system_error>

namespace {

// Starts the first `allowed` threads, then refuses as a system short of
// threads does.
TThreadStarter Refusing(int allowed, int& started) {
  return [allowed, &started](std::function<void()> work) {
    if (started == allowed) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    ++started;
    return std::jthread(std::move(work));
  };
}

// Refused threads leave fewer, down to the caller alone; every band is still
// decided once, and taken in order.
TEST(BandPool, RefusedThreadsLeaveFewerAndEveryBandIsDecided) {
  for (const int allowed : {0, 1, 2}) {
    SCOPED_TRACE(allowed);
    constexpr int Bands = 50;
    std::vector<std::atomic<int>> decided(Bands);
    int started = 0;
    TWorkerPool workers(3, Refusing(allowed, started));
    TBandPool pool(
        Bands, 3,
        [&](int band, int, const std::stop_token&) {
          ++decided[static_cast<std::size_t>(band)];
          return true;
        },
        {}, workers);
    EXPECT_EQ(pool.Threads(), allowed + 1);
    for (int band = 0; band < Bands; ++band) {
      ASSERT_TRUE(pool.Wait(band));
      EXPECT_EQ(decided[static_cast<std::size_t>(band)], 1);
    }
  }
}

// A helper holds a band and does not finish it until the caller has returned:
// only the stop request can wake the caller. It comes while the caller waits
// (or before; then the caller sees it at once).
// A pool grown past its first size (a --threads above the cores) gives a job
// as many threads as it asks for, and those threads all run its bands.
TEST(BandPool, AGrownPoolGivesEveryThreadAskedFor) {
  TWorkerPool workers(1);
  workers.Grow(7);
  workers.Grow(3); // never shrinks
  ASSERT_EQ(workers.Threads(), 7);
  constexpr int Bands = 8;
  std::latch allThere(Bands); // each band waits until all eight run at once
  TBandPool pool(
      Bands, 7,
      [&](int, int, const std::stop_token&) {
        allThere.arrive_and_wait();
        return true;
      },
      {}, workers);
  ASSERT_EQ(pool.Threads(), 8);
  for (int band = 0; band < Bands; ++band) ASSERT_TRUE(pool.Wait(band));
}

TEST(BandPool, AStopWakesTheCallerWaitingForABandUnderWay) {
  std::stop_source source;
  std::latch helperHolds(1), callerReturned(1);
  const std::thread::id caller = std::this_thread::get_id();
  std::jthread stopper;
  {
    TBandPool pool(
        2, 1,
        [&](int, int, const std::stop_token&) {
          if (std::this_thread::get_id() == caller) {
            helperHolds.wait();
            return true;
          }
          helperHolds.count_down();
          callerReturned.wait();
          return false;
        },
        source.get_token());
    stopper = std::jthread([&] {
      helperHolds.wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      source.request_stop();
    });
    const bool both = pool.Wait(0) && pool.Wait(1);
    EXPECT_FALSE(both);
    callerReturned.count_down();
  }
}

// The pool's end halts the bands under way, so that leaving early does not
// wait for them to finish.
TEST(BandPool, TheEndHaltsTheBandsUnderWay) {
  std::latch begun(1);
  std::promise<void> halted;
  {
    TBandPool pool(1, 1,
                   [&](int, int, const std::stop_token& halt) {
                     begun.count_down();
                     std::mutex m;
                     std::condition_variable_any cv;
                     std::unique_lock lock(m);
                     cv.wait(lock, halt, [] { return false; });
                     halted.set_value();
                     return false;
                   },
                   {});
    begun.wait();
  }
  EXPECT_EQ(halted.get_future().wait_for(std::chrono::seconds(0)), std::future_status::ready);
}

// Parts are taken as they are done. A helper holds band 0 while the caller,
// waiting for it, decides band 1; each of the caller's parts lets the helper
// do one part of band 0 and waits until it is told. The caller then puts its
// band down at once, so each Wait returns after one part of its own, and
// takes the band up again where it left it.
TEST(BandPool, TheCallerTakesEachPartAsSoonAsItIsDone) {
  constexpr int Parts = 8;
  TWorkerPool workers(1);
  std::latch built(1), helperHolds(1);
  std::counting_semaphore<Parts> go(0);
  std::atomic<int> helperParts = 0, callerParts = 0;
  TBandPool* self = nullptr;
  TBandPool pool(
      2, 1,
      [&](int band, int thread, const std::stop_token&) {
        if (thread != 0) {
          helperHolds.count_down();
          built.wait();
          for (int part = 1; part <= Parts; ++part) {
            go.acquire();
            self->Advance(band, thread, part);
            helperParts = part;
            helperParts.notify_all();
          }
          return true;
        }
        for (int part = self->PartsDone(band); part < Parts;) {
          go.release();
          for (int seen = helperParts; seen <= part; seen = helperParts) helperParts.wait(seen);
          ++callerParts;
          if (!self->Advance(band, thread, ++part)) break;
        }
        return true;
      },
      {}, workers);
  ASSERT_EQ(pool.Threads(), 2);
  self = &pool;
  built.count_down();
  helperHolds.wait();
  for (int part = 0; part < Parts; ++part) {
    ASSERT_TRUE(pool.Wait(0, part));
    EXPECT_EQ(callerParts, part + 1);
  }
  ASSERT_TRUE(pool.Wait(1, 0));
  ASSERT_TRUE(pool.Wait(1));
  EXPECT_EQ(callerParts, Parts);
}

} // namespace
