#include "gui/scan_worker.h"

#include <exception>
#include <new>

#include <QMetaObject>
#include <QObject>

struct TScanWorker::TChannel : TRowSink {
  std::mutex Mutex;
  std::deque<TRowMarks> Rows;
  std::optional<TScanResult> Result;
  bool Posted = false;    // a call to `Ready` is on its way
  bool Abandoned = false; // nobody takes rows any more
  bool Ended = false;
  QObject* Receiver = nullptr;
  std::function<void()> Ready;

  void Row(const TRowMarks& marks) override {
    std::lock_guard lock(Mutex);
    if (Abandoned) return;
    Rows.push_back(marks);
    PostLocked();
  }

  void End(TScanResult result) {
    std::lock_guard lock(Mutex);
    Ended = true;
    if (Abandoned) return;
    Result = std::move(result);
    PostLocked();
  }

  // While not abandoned the receiver lives: its owner abandons every worker
  // before it goes.
  void PostLocked() {
    if (Posted) return;
    Posted = true;
    QMetaObject::invokeMethod(Receiver, Ready, Qt::QueuedConnection);
  }
};

TScanWorker::TScanWorker(TScanPlan plan, QObject* receiver, std::function<void()> ready)
    : Channel(std::make_shared<TChannel>()) {
  Channel->Receiver = receiver;
  Channel->Ready = std::move(ready);
  Thread = std::jthread([channel = Channel, plan = std::move(plan)](std::stop_token stop) {
    TScanResult result;
    try {
      result = RunScan(plan, *channel, stop);
    } catch (const std::bad_alloc&) {
      result.End = TScanEnd::Message;
      result.Message = "Not enough memory for the scan";
    } catch (const std::exception& error) {
      // Nothing else is expected, but nothing may leave the thread.
      result.End = TScanEnd::Message;
      result.Message = error.what();
    }
    channel->End(std::move(result));
  });
}

TScanWorker::~TScanWorker() {
  Abandon();
  // The jthread asks the stop and joins here.
}

std::deque<TRowMarks> TScanWorker::TakeRows() {
  std::lock_guard lock(Channel->Mutex);
  Channel->Posted = false;
  return std::exchange(Channel->Rows, {});
}

std::optional<TScanResult> TScanWorker::TakeResult() {
  std::lock_guard lock(Channel->Mutex);
  if (!Channel->Rows.empty()) return std::nullopt;
  return std::exchange(Channel->Result, std::nullopt);
}

void TScanWorker::Abandon() {
  {
    std::lock_guard lock(Channel->Mutex);
    Channel->Abandoned = true;
    Channel->Rows.clear();
  }
  Thread.request_stop();
}

bool TScanWorker::Ended() const {
  std::lock_guard lock(Channel->Mutex);
  return Channel->Ended;
}
