// Rows computed ahead on several threads still reach the sink as the rows one
// at a time do: in order, each once, on the thread that runs the scan, and
// none after the first that fails.
#include <gtest/gtest.h>

#include <thread>

#include "scan.h"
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
  void Row(const TRowMarks& marks) override { Rows.push_back({marks.Row, marks.Complete, std::this_thread::get_id()}); }
  std::vector<TSeenRow> Rows;
};

TEST_F(ScanTest, ParallelRowsReachTheSinkInOrderOnTheCallingThread) {
  struct TCase {
    const char* Equation;
    TScanEnd End;
    int Complete; // rows handed over whole, then one incomplete unless Finished
  };
  const TCase cases[] = {
      {"x^2+y^2-4", TScanEnd::Finished, 500},
      {"sqrt(y)", TScanEnd::Message, 251},            // the first row below 0 fails at its start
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

} // namespace
