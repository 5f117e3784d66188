// A whole certified picture of each preset, 500 x 500 over -5..5, with how
// many pixels end proven and possible. Then the heavy oscillating picture
// sin(x*y)-0.5 over -100..100 at 2000 x 2000, plain and certified side by
// side on one thread, drawn as a redraw draws a curve: the certified one
// should stay within 8 times the plain one.
#include <benchmark/benchmark.h>

#include <string>

#include "certify.h"
#include "compiler.h"
#include "draw2d.h"
#include "panel_inputs.h"
#include "redraw.h"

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

void Heavy(benchmark::State& state) {
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(2000, 2000);
  TCurve curve{"sin(x*y)-0.5"};
  curve.Mode = state.range(0) == 1 ? TDrawMode::Certified : TDrawMode::SignChange;
  for (auto _ : state) {
    Draw2D.FillPlane(255, 255, 255);
    DrawCurve(Draw2D, curve, TWindow{-100, 100, -100, 100}, 1);
  }
  state.SetLabel(state.range(0) == 1 ? "certified" : "plain");
}

BENCHMARK(Heavy)->ArgName("certified")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
