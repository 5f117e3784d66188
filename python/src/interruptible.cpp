#include "interruptible.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <pybind11/pybind11.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace py = pybind11;

namespace {

// Turns Ctrl+C into a stop request while the main thread scans without the
// GIL. Python's own signal handler writes the signal's number to its wakeup
// descriptor; during a scan that is this watcher's pipe, whose thread,
// waiting on it, asks the scan under way to stop. Started at the first scan
// on the main thread and kept, idle, until the process ends: the scan itself
// runs on the calling thread, so nothing is handed to another thread on the
// way in or out.
class TSignalWatcher {
public:
  TSignalWatcher() {
    if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe for Ctrl+C");
    std::thread([this] { Watch(); }).detach();
  }

  int WriteEnd() const { return Pipe[1]; }

  // The scan that a SIGINT from now on stops; nullptr for none.
  void Attend(std::stop_source* scan) {
    const std::lock_guard lock(Mutex);
    Scan = scan;
  }

private:
  void Watch() {
    pollfd wanted{Pipe[0], POLLIN, 0};
    for (;;) {
      if (poll(&wanted, 1, -1) < 0 && errno != EINTR) return;
      unsigned char signals[64];
      ssize_t got;
      while ((got = read(Pipe[0], signals, sizeof signals)) > 0) {
        for (ssize_t k = 0; k < got; ++k) {
          if (signals[k] != SIGINT) continue;
          const std::lock_guard lock(Mutex);
          if (Scan) Scan->request_stop();
        }
      }
    }
  }

  int Pipe[2] = {-1, -1};
  std::mutex Mutex;
  std::stop_source* Scan = nullptr;
};

// Never destroyed: its thread waits on the pipe until the process ends.
TSignalWatcher& Watcher() {
  static TSignalWatcher* const watcher = new TSignalWatcher;
  return *watcher;
}

bool OnMainThread() {
  const py::module_ threading = py::module_::import("threading");
  return threading.attr("current_thread")().is(threading.attr("main_thread")());
}

} // namespace

void RunInterruptibly(const std::function<void(std::stop_token)>& work) {
  // Only the main thread runs Python's signal handlers: elsewhere nothing
  // could be interrupted.
  if (!OnMainThread()) {
    const py::gil_scoped_release unlocked;
    work({});
    return;
  }
  TSignalWatcher& watcher = Watcher();
  std::stop_source stop;
  const py::object setWakeupFd = py::module_::import("signal").attr("set_wakeup_fd");
  const py::object before = setWakeupFd(watcher.WriteEnd());
  watcher.Attend(&stop);
  std::exception_ptr failure;
  {
    const py::gil_scoped_release unlocked;
    try {
      work(stop.get_token());
    } catch (...) { failure = std::current_exception(); }
  }
  watcher.Attend(nullptr);
  setWakeupFd(before);
  const bool interrupted = stop.stop_requested();
  // The handler runs here; Python's raises KeyboardInterrupt.
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  if (interrupted) {
    // A handler of the program's own that did not raise: the picture was
    // stopped all the same.
    PyErr_SetNone(PyExc_KeyboardInterrupt);
    throw py::error_already_set();
  }
  if (failure) std::rethrow_exception(failure);
}
