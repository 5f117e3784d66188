// A whole certified picture of each preset, 500 x 500 over -5..5, with how
// many pixels end proven and possible.
#include <benchmark/benchmark.h>

#include <string>

#include "certify.h"
#include "compiler.h"
#include "panel_inputs.h"

namespace {

constexpr int PresetCount = 6;

void CertifyPreset(benchmark::State& state) {
  const char* equation = PresetEquations[state.range(0)];
  std::string message;
  const TCertifyRequest request{CompilePostfix(equation, message), {}, -5.0, 5.0, -5.0, 5.0, 500, 500};
  int proven = 0, possible = 0;
  for (auto _ : state) {
    proven = possible = 0;
    CertifyPicture(request,
                   [&](int, std::span<const TPixelClass> classes) {
                     for (const TPixelClass c : classes) {
                       proven += c == TPixelClass::Proven;
                       possible += c == TPixelClass::Possible;
                     }
                   },
                   {});
  }
  state.SetLabel(equation);
  state.counters["proven"] = proven;
  state.counters["possible"] = possible;
}

BENCHMARK(CertifyPreset)->DenseRange(0, PresetCount - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
