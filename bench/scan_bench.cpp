// A whole headless scan of each preset over the default window, against the
// same 750,000 evaluations alone: the difference is the scan's own work
// (marks, plotting, loop arithmetic, handing the corners over). One thread.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/compiler.h"
#include "engine/prepared.h"
#include "plane/draw2d.h"
#include "preset_scan.h"

namespace {

constexpr int PresetCount = 6;

void Scan(benchmark::State& state) {
  ScanPreset(state);
  state.counters["evals/s"] =
      benchmark::Counter(750000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The 750,000 evaluations of one scan alone, at the same corners and in rows
// of 1,500 as the scan hands them over, with nothing plotted.
void EvaluationsOnly(benchmark::State& state) {
  std::string errorText;
  const TPreparedPostfix program(CompilePostfix(PresetEquations[static_cast<std::size_t>(state.range(0))], errorText));
  const double step = 10.0 / 500;
  std::vector<TVariables> corners(1500);
  std::vector<double> values(corners.size());
  for (int cell = 0; cell < 500; ++cell) {
    const auto first = static_cast<std::size_t>(3 * cell);
    corners[first].VarX = corners[first + 1].VarX = -5 + cell * step;
    corners[first + 2].VarX = -5 + (cell + 1) * step;
  }
  for (auto _ : state) {
    for (int row = 0; row < 500; ++row) {
      const double y = 5 - row * step;
      for (std::size_t cell = 0; cell < 500; ++cell) {
        corners[3 * cell].VarY = y;
        corners[3 * cell + 1].VarY = corners[3 * cell + 2].VarY = y + step;
      }
      program.EvaluateMany(corners, values, errorText);
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetLabel(PresetEquations[static_cast<std::size_t>(state.range(0))]);
  state.counters["evals/s"] =
      benchmark::Counter(750000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(Scan)->DenseRange(0, PresetCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluationsOnly)->DenseRange(0, PresetCount - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
