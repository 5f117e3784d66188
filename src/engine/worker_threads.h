#pragma once
// The threads that scans share their rows out to: how many, and how they start.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <thread>
#include <utility>

// Threads past the rows or bands to share out, or past any machine's cores,
// would only wait.
inline constexpr int MaxWorkerThreads = 256;

// The threads for `requested` (0 or less: one per core) over `units` rows
// or bands: at least 1, the caller's alone, and at most one per unit and
// MaxWorkerThreads.
inline int ThreadsFor(int requested, int units) {
  const int threads = requested > 0 ? requested : static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(threads, 1, std::clamp(units, 1, MaxWorkerThreads));
}

// The stack of every thread the programs start. Without it a thread gets
// the process's stack limit (ulimit -s), which may be anything; the
// programs' working storage is sized so that this is ample.
inline constexpr std::size_t ThreadStackBytes = std::size_t{1} << 20;

// Makes ThreadStackBytes the stack of every thread started from now on,
// std::thread's and the libraries' too. Each program calls it first thing;
// StartThread calls it too. Raises nothing.
void UseThreadStackSize();

// Starts a thread that runs `work`; raises std::system_error when the system
// refuses one. A pool takes it as a parameter, so that a test can refuse.
using TThreadStarter = std::function<std::jthread(std::function<void()> work)>;

inline std::jthread StartThread(std::function<void()> work) {
  UseThreadStackSize();
  return std::jthread(std::move(work));
}
