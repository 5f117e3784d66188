// A whole 2000x2000 picture of sin(x*y)-cos(x+y) over -10..10, drawn as a
// redraw draws a curve (headless, rows written straight into the raster), on
// one thread and on two: the rows computed ahead in parallel should bring it
// close to half the time on two cores. Real time is what counts here; the CPU
// column is the whole process's, all threads together.
#include <benchmark/benchmark.h>

#include "draw2d.h"
#include "redraw.h"
#include "scan.h"

namespace {

class TRasterSink : public TRowSink {
public:
  explicit TRasterSink(TDraw2D& draw2D) : Draw2D(draw2D) {}
  void Row(const TRowMarks& marks) override { ApplyMarks(Draw2D, marks); }

private:
  TDraw2D& Draw2D;
};

void Picture(benchmark::State& state) {
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(2000, 2000);
  const TCurve curve{"sin(x*y)-cos(x+y)"};
  const TWindow window{-10, 10, -10, 10};
  for (auto _ : state) {
    Draw2D.FillPlane(255, 255, 255);
    TScanPlan plan = PrepareScan(Draw2D, curve, window);
    plan.Threads = static_cast<int>(state.range(0));
    TRasterSink sink(Draw2D);
    StoreResult(Draw2D, RunScan(plan, sink));
  }
}

} // namespace

BENCHMARK(Picture)->ArgName("threads")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

BENCHMARK_MAIN();
