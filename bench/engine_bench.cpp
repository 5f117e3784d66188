// Nanoseconds per evaluation ("per_eval") of the six preset equations: the
// prepared form called once per point as the scan does, the prepared form
// handed all points at once, the plain interpreter, and the same functions
// written by hand over long double (the native limit), side by side in one run.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/compiler.h"
#include "engine/evaluator.h"
#include "engine/prepared.h"
#include "engine/variables.h"
#include "native_presets.h"

namespace {

// The cell corners of part of one scanned row of the window -5..5.
constexpr int PointCount = 512;

std::array<TVariables, PointCount> ScanPoints() {
  std::array<TVariables, PointCount> points;
  for (int i = 0; i < PointCount; ++i) {
    TVariables& point = points[static_cast<std::size_t>(i)];
    point.VarX = -5.0 + i * (10.0 / 500);
    point.VarY = 1.3 - (i % 2) * (10.0 / 500);
  }
  return points;
}

// Each iteration evaluates every point once; "per_eval" is the time of one.
template <class TEvaluateAll>
void RunOverPoints(benchmark::State& state, TEvaluateAll evaluateAll) {
  const std::array<TVariables, PointCount> points = ScanPoints();
  std::array<double, PointCount> values{};
  for (auto _ : state) {
    evaluateAll(points, values);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["per_eval"] =
      benchmark::Counter(PointCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

using TPoints = std::array<TVariables, PointCount>;
using TValues = std::array<double, PointCount>;

void Native(benchmark::State& state, TNative native) {
  RunOverPoints(state, [&](const TPoints& points, TValues& values) {
    for (std::size_t i = 0; i < PointCount; ++i) values[i] = native(points[i]);
  });
}

// One call per point, as the scan makes them.
void Prepared(benchmark::State& state, const char* equation) {
  std::string errorText;
  const TPreparedPostfix prepared(CompilePostfix(equation, errorText));
  RunOverPoints(state, [&](const TPoints& points, TValues& values) {
    for (std::size_t i = 0; i < PointCount; ++i) values[i] = prepared.Evaluate(points[i], errorText);
  });
  if (!errorText.empty()) state.SkipWithError(errorText.c_str());
}

// All points in one call.
void PreparedMany(benchmark::State& state, const char* equation) {
  std::string errorText;
  const TPreparedPostfix prepared(CompilePostfix(equation, errorText));
  RunOverPoints(state,
                [&](const TPoints& points, TValues& values) { prepared.EvaluateMany(points, values, errorText); });
  if (!errorText.empty()) state.SkipWithError(errorText.c_str());
}

void Plain(benchmark::State& state, const char* equation) {
  std::string errorText;
  const TPostfixProgram program = CompilePostfix(equation, errorText);
  RunOverPoints(state, [&](const TPoints& points, TValues& values) {
    for (std::size_t i = 0; i < PointCount; ++i) values[i] = EvaluatePostfix(points[i], program, errorText);
  });
  if (!errorText.empty()) state.SkipWithError(errorText.c_str());
}

} // namespace

int main(int argc, char** argv) {
  for (const TPreset& preset : Presets) {
    const std::string name = preset.Equation;
    benchmark::RegisterBenchmark((name + " native").c_str(), Native, preset.Native);
    benchmark::RegisterBenchmark((name + " prepared").c_str(), Prepared, preset.Equation);
    benchmark::RegisterBenchmark((name + " prepared, many").c_str(), PreparedMany, preset.Equation);
    benchmark::RegisterBenchmark((name + " plain").c_str(), Plain, preset.Equation);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
