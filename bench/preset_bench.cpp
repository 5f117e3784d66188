// The whole scan of each preset against the same equation written by hand
// over long double and against muParser (double, bytecode), both over the
// 750,000 corners of a 500x500 scan of the default window, side by side in
// one run, each on one thread. The ratios to compare are scan / native and
// scan / muParser per preset.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/operations.h"
#include "native_presets.h"
#include "plane/draw2d.h"
#include "preset_scan.h"
#include "reference/construction.h"
#include "reference/headless_host.h"

#ifdef IMPLICURVE_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

constexpr int Cells = 500, RowCount = 500;
constexpr double Low = -5, High = 5;

const TNative Natives[] = {NativeQuartic, NativeFolium, NativeSine, NativeCircle, NativeHyperbola, NativeCross};

// The corners of the default window's scan, three per cell, with each row's
// y filled in by the caller: the points the scan evaluates.
struct TCorners {
  std::vector<TVariables> Points;
  double Step = (High - Low) / Cells;

  TCorners() {
    double x = Low;
    for (int cell = 0; cell < Cells; ++cell) {
      TVariables corner;
      corner.VarX = x;
      Points.push_back(corner);
      Points.push_back(corner);
      corner.VarX = Operations::Add(x, Step);
      Points.push_back(corner);
      x = corner.VarX;
    }
  }

  void FillRow(int row) {
    const double y = High - row * Step, upper = Operations::Add(y, Step);
    for (std::size_t i = 0; i < Points.size(); i += 3) {
      Points[i].VarY = y;
      Points[i + 1].VarY = Points[i + 2].VarY = upper;
    }
  }
};

void Scan(benchmark::State& state) { ScanPreset(state); }

void Native(benchmark::State& state) {
  const TNative native = Natives[state.range(0)];
  TCorners corners;
  std::vector<double> values(corners.Points.size());
  for (auto _ : state) {
    for (int row = 0; row < RowCount; ++row) {
      corners.FillRow(row);
      for (std::size_t i = 0; i < values.size(); ++i) values[i] = native(corners.Points[i]);
      benchmark::DoNotOptimize(values.data());
    }
  }
  state.SetLabel(PresetEquations[static_cast<std::size_t>(state.range(0))]);
}

#ifdef IMPLICURVE_HAVE_MUPARSER
void MuParser(benchmark::State& state) {
  double x = 0, y = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineVar("y", &y);
  parser.SetExpr(PresetEquations[static_cast<std::size_t>(state.range(0))]);
  TCorners corners;
  std::vector<double> values(corners.Points.size());
  for (auto _ : state) {
    for (int row = 0; row < RowCount; ++row) {
      corners.FillRow(row);
      for (std::size_t i = 0; i < values.size(); ++i) {
        x = corners.Points[i].VarX;
        y = corners.Points[i].VarY;
        values[i] = parser.Eval();
      }
      benchmark::DoNotOptimize(values.data());
    }
  }
  state.SetLabel(PresetEquations[static_cast<std::size_t>(state.range(0))]);
}
#endif

} // namespace

int main(int argc, char** argv) {
  for (int preset = 0; preset < 6; ++preset) {
    const std::string name = "preset " + std::to_string(preset + 1);
    benchmark::RegisterBenchmark((name + " scan").c_str(), Scan)->Arg(preset)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + " native").c_str(), Native)->Arg(preset)->Unit(benchmark::kMillisecond);
#ifdef IMPLICURVE_HAVE_MUPARSER
    benchmark::RegisterBenchmark((name + " muparser").c_str(), MuParser)->Arg(preset)->Unit(benchmark::kMillisecond);
#endif
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
