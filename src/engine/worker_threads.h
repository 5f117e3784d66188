#pragma once
// The threads that scans share their rows out to: how many, and how they start.
#include <algorithm>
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

// Starts a thread that runs `work`; raises std::system_error when the system
// refuses one. A pool takes it as a parameter, so that a test can refuse.
using TThreadStarter = std::function<std::jthread(std::function<void()> work)>;

inline std::jthread StartThread(std::function<void()> work) { return std::jthread(std::move(work)); }
