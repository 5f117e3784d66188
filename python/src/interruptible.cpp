#include "interruptible.h"

#include <pybind11/pybind11.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace py = pybind11;

namespace {

// Short enough that a stop request follows Ctrl+C well within a tenth of a
// second; long enough that taking the lock to look costs nothing worth noting.
constexpr auto SignalPoll = std::chrono::milliseconds(20);

} // namespace

void RunInterruptibly(const std::function<void(std::stop_token)>& work) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool interrupted = false;
  std::exception_ptr failure;
  std::stop_source stop;
  {
    py::gil_scoped_release unlocked;
    std::jthread worker([&] {
      try {
        work(stop.get_token());
      } catch (...) { failure = std::current_exception(); }
      const std::lock_guard lock(mutex);
      done = true;
      finished.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, SignalPoll, [&] { return done; })) {
      lock.unlock();
      {
        const py::gil_scoped_acquire locked;
        interrupted = PyErr_CheckSignals() != 0;
      }
      lock.lock();
      if (interrupted) {
        stop.request_stop();
        finished.wait(lock, [&] { return done; });
      }
    }
  }
  if (interrupted) throw py::error_already_set();
  if (failure) std::rethrow_exception(failure);
}
