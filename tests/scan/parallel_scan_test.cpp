// Rows computed ahead on several threads still reach the sink as the rows one
// at a time do: in order, each once, on the thread that runs the scan, and
// none after the first that fails.
#include <gtest/gtest.h>

#include <latch>
#include <system_error>
#include <thread>
#include <tuple>

#include "scan/scan.h"
#include "scan_fixture.h"

namespace {

struct TSeenRow {
  int Row;
  bool Complete;
  std::thread::id Thread;
  friend bool operator==(const TSeenRow&, const TSeenRow&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TSeenRow& seen) {
    return out << seen.Row << (seen.Complete ? "" : " incomplete") << " on " << seen.Thread;
  }
};

class TThreadSink : public TRowSink {
public:
  void Row(const TRowMarks& marks) override {
    Rows.push_back({marks.Row, marks.Complete, std::this_thread::get_id()});
    for (const TPixelMark& mark : marks.Pixels)
      Pixels.emplace_back(mark.Column, mark.Row, mark.Colour.Red, mark.Colour.Green, mark.Colour.Blue);
  }
  std::vector<TSeenRow> Rows;
  std::vector<std::tuple<int, int, int, int, int>> Pixels;
};

TEST_F(ScanTest, ParallelRowsReachTheSinkInOrderOnTheCallingThread) {
  struct TCase {
    const char* Equation;
    TScanEnd End;
    int Complete; // rows handed over whole, then one incomplete unless Finished
  };
  const TCase cases[] = {
      {"x^2+y^2-4", TScanEnd::Finished, 500},
      {"sqrt(y)", TScanEnd::Message, 251},                // the first row below 0 fails at its start
      {"exp(710-y*y*1000000-x*x)", TScanEnd::Fault, 250}, // the middle row faults in mid-row
  };
  for (const TCase& c : cases) {
    for (const int threads : {2, 4}) {
      SCOPED_TRACE(std::string(c.Equation) + ", " + std::to_string(threads) + " threads");
      TScanPlan plan = PrepareScan(Draw2D, TCurve{c.Equation}, TWindow{});
      plan.Threads = threads;
      TThreadSink sink;
      const TScanResult result = RunScan(plan, sink);
      EXPECT_EQ(result.End, c.End);
      std::vector<TSeenRow> expected;
      for (int row = 0; row < c.Complete; ++row) expected.push_back({row, true, std::this_thread::get_id()});
      if (c.End != TScanEnd::Finished) expected.push_back({c.Complete, false, std::this_thread::get_id()});
      EXPECT_EQ(sink.Rows, expected);
      EXPECT_EQ(result.RowsBegun, static_cast<int>(expected.size()));
    }
  }
}

// A system that refuses threads: the scan goes on with the workers it has,
// down to none but the calling thread, and draws exactly what one thread draws.
TEST_F(ScanTest, RefusedThreadsLeaveFewerAndTheSamePicture) {
  for (const char* equation : {"x^2+y^2-4", "sqrt(y)"}) {
    TScanPlan plan = PrepareScan(Draw2D, TCurve{equation}, TWindow{});
    plan.Threads = 1;
    TThreadSink alone;
    const TScanResult expected = RunScan(plan, alone);
    for (const int allowed : {0, 1, 3}) {
      SCOPED_TRACE(std::string(equation) + ", " + std::to_string(allowed) + " of 3 helpers");
      int started = 0;
      const TThreadStarter refusing = [&](std::function<void()> work) {
        if (started == allowed)
          throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++started;
        return std::jthread(std::move(work));
      };
      TWorkerPool workers(3, refusing);
      plan.Threads = 4;
      TThreadSink sink;
      const TScanResult result = RunScan(plan, sink, {}, workers);
      EXPECT_EQ(started, allowed);
      EXPECT_EQ(result.End, expected.End);
      EXPECT_EQ(result.RowsBegun, expected.RowsBegun);
      EXPECT_EQ(sink.Rows, alone.Rows);
      EXPECT_EQ(sink.Pixels, alone.Pixels);
    }
  }
}

// Workers busy elsewhere never begin the scan's helpers: the calling thread
// scans every row itself, and the scan's end takes back the helpers that
// never began instead of waiting for them.
TEST_F(ScanTest, BusyWorkersLeaveTheCallerToScanAlone) {
  TScanPlan plan = PrepareScan(Draw2D, TCurve{"x^2+y^2-4"}, TWindow{});
  plan.Threads = 1;
  TThreadSink alone;
  RunScan(plan, alone);
  std::latch release(1);
  TWorkerPool workers(1);
  workers.Post(nullptr, [&release] { release.wait(); });
  plan.Threads = 2;
  TThreadSink sink;
  const TScanResult result = RunScan(plan, sink, {}, workers);
  release.count_down();
  EXPECT_EQ(result.End, TScanEnd::Finished);
  EXPECT_EQ(sink.Rows, alone.Rows);
  EXPECT_EQ(sink.Pixels, alone.Pixels);
}

// A stop from the sink ends the rows handed out ahead too: nothing after the
// row that asked reaches the sink.
TEST_F(ScanTest, StopWhileRowsAreAheadEndsTheScan) {
  TScanPlan plan = PrepareScan(Draw2D, TCurve{"x^2+y^2-4"}, TWindow{});
  plan.Threads = 2;
  std::stop_source stop;
  struct TStopping : TThreadSink {
    std::stop_source* Source = nullptr;
    void Row(const TRowMarks& marks) override {
      TThreadSink::Row(marks);
      if (marks.Row == 40) Source->request_stop();
    }
  } sink;
  sink.Source = &stop;
  const TScanResult result = RunScan(plan, sink, stop.get_token());
  EXPECT_EQ(result.End, TScanEnd::Stopped);
  EXPECT_EQ(sink.Rows.size(), 41u);
  EXPECT_EQ(result.RowsBegun, 41);
}

} // namespace
