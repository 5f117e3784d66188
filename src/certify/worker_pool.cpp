#include "certify/worker_pool.h"

#include <algorithm>
#include <system_error>

TWorkerPool::TWorkerPool(int threads, const TThreadStarter& start) {
  Workers_.reserve(static_cast<std::size_t>(std::max(threads, 0)));
  for (int i = 0; i < threads; ++i) {
    try {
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
