#include "certify/worker_pool.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <system_error>

TWorkerPool::TWorkerPool(int threads, const TThreadStarter& start) { Grow(threads, start); }

int TWorkerPool::Threads() const {
  std::lock_guard lock(Mutex_);
  return static_cast<int>(Workers_.size());
}

void TWorkerPool::Grow(int threads, const TThreadStarter& start) {
  std::lock_guard lock(Mutex_);
  Workers_.reserve(static_cast<std::size_t>(std::max(threads, 0)));
  while (static_cast<int>(Workers_.size()) < threads) {
    try {
      // The new worker waits for the lock before it looks at the tasks.
      Workers_.push_back(start([this] { Work(); }));
    } catch (const std::system_error&) {
      break; // the workers started so far serve
    }
  }
}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard lock(Mutex_);
    Quit_ = true;
    Tasks_.clear();
  }
  Queued_.notify_all();
  Workers_.clear(); // joins
}

void TWorkerPool::Post(const void* owner, std::function<void()> task) {
  {
    std::lock_guard lock(Mutex_);
    Tasks_.push_back({owner, std::move(task)});
  }
  Queued_.notify_one();
}

int TWorkerPool::Withdraw(const void* owner) {
  std::lock_guard lock(Mutex_);
  const auto dropped = std::erase_if(Tasks_, [owner](const TTask& task) { return task.Owner == owner; });
  return static_cast<int>(dropped);
}

void TWorkerPool::Work() {
  // A worker takes none of the signals that end a program: the thread that
  // drives the program takes them, and holds them back where it must
  // (safe_file.h), which it could not do for the workers.
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::unique_lock lock(Mutex_);
  for (;;) {
    Queued_.wait(lock, [this] { return Quit_ || !Tasks_.empty(); });
    if (Quit_) return;
    TTask task = std::move(Tasks_.front());
    Tasks_.pop_front();
    lock.unlock();
    task.Run();
    lock.lock();
  }
}

TWorkerPool& SharedWorkers() {
  static TWorkerPool workers(std::max(ThreadsFor(0, MaxWorkerThreads) - 1, 1));
  return workers;
}
