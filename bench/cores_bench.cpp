// A whole 2000x2000 picture of sin(x*y)-cos(x+y) over -10..10, drawn as a
// redraw draws a curve (headless, rows written straight into the raster), on
// one thread and on two: the rows computed ahead in parallel should bring it
// close to half the time on two cores. Real time is what counts here; the CPU
// column is the whole process's, all threads together.
#include <benchmark/benchmark.h>

#include "plane/draw2d.h"
#include "scan/redraw.h"

namespace {

void Picture(benchmark::State& state) {
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(2000, 2000);
  const TCurve curve{"sin(x*y)-cos(x+y)"};
  const TWindow window{-10, 10, -10, 10};
  for (auto _ : state) {
    Draw2D.FillPlane(255, 255, 255);
    DrawCurve(Draw2D, curve, window, static_cast<int>(state.range(0)));
  }
}

} // namespace

BENCHMARK(Picture)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK_MAIN();
