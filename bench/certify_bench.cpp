// A whole certified picture of each preset, 500 x 500 over -5..5, with how
// many pixels end proven and possible. Then the heavy oscillating picture
// sin(x*y)-0.5 over -100..100 at 2000 x 2000, plain and certified side by
// side on one thread, drawn as a redraw draws a curve: the certified one
// should stay within 8 times the plain one. Regions: the half disk as one
// relation against its parts, and the oscillating region sin(x*y) > 0.5
// against its certified curve. Last, how soon the desktop
// program's first coarse look at a certified preset is ready (Start to the
// look's last row handed over, 0.1 s at most), and what the looks add to a
// whole picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <stop_token>
#include <string>

#include "certify/certify.h"
#include "engine/compiler.h"
#include "plane/draw2d.h"
#include "scan/panel_inputs.h"
#include "scan/redraw.h"
#include "scan/scan.h"

namespace {

constexpr int PresetCount = 6;

void CertifyPreset(benchmark::State& state) {
  const char* equation = PresetEquations[static_cast<std::size_t>(state.range(0))];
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

// One curve drawn whole on one thread, as a redraw draws it.
void DrawWhole(benchmark::State& state, const TCurve& curve, const TWindow& window) {
  const int size = static_cast<int>(state.range(0));
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(size, size);
  for (auto _ : state) {
    Draw2D.FillPlane(255, 255, 255);
    DrawCurve(Draw2D, curve, window, 1);
  }
  state.SetLabel(curve.Equation);
}

// The half disk as one relation against its two comparisons drawn one after
// the other: the relation should cost at most their sum and a fifth.
void HalfDisk(benchmark::State& state) {
  const int part = static_cast<int>(state.range(1));
  const char* texts[] = {"x^2 + y^2 < 4 && y > 0", "x^2 + y^2 < 4", "y > 0"};
  DrawWhole(state, TCurve{texts[part]}, TWindow{});
}

BENCHMARK(HalfDisk)
    ->ArgsProduct({{500, 2000}, {0, 1, 2}})
    ->ArgNames({"size", "part"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The oscillating region against the certified curve at its edge, over
// -100..100: the region should stay within 1.5 times the curve.
void OscillatingRegion(benchmark::State& state) {
  TCurve curve{state.range(1) == 1 ? "sin(x*y) > 0.5" : "sin(x*y) - 0.5"};
  curve.Mode = TDrawMode::Certified;
  DrawWhole(state, curve, TWindow{-100, 100, -100, 100});
}

BENCHMARK(OscillatingRegion)
    ->ArgsProduct({{1000, 2000}, {0, 1}})
    ->ArgNames({"size", "region"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Notes when the first look's last row is handed over, and ends the scan at
// the first row after it: of the next look that changes a row, or of the
// pixels themselves.
class TFirstLook : public TRowSink {
public:
  explicit TFirstLook(std::chrono::steady_clock::time_point start) : Start(start) {}
  void Row(const TRowMarks& marks) override {
    if (!marks.Preview || marks.Row <= Last) {
      Stop.request_stop();
      return;
    }
    Last = marks.Row;
    Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
  }
  std::chrono::steady_clock::time_point Start;
  int Last = -1;
  double Seconds = 0;
  std::stop_source Stop;
};

// A Start as the desktop program makes it: the curve prepared, the raster's
// colours kept, the looks decided on the scan's thread.
TScanResult StartLooking(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, TRowSink& sink,
                         std::stop_token stop, bool looks) {
  TScanPlan plan = PrepareScan(Draw2D, curve, window);
  if (looks) plan.Under = RasterColours(Draw2D);
  return RunScan(plan, sink, stop);
}

TCurve CertifiedPreset(int preset) {
  TCurve curve{PresetEquations[static_cast<std::size_t>(preset)]};
  curve.Mode = TDrawMode::Certified;
  return curve;
}

// Presets 0..5 over -5..5, then 6: the heavy oscillating picture.
void FirstLook(benchmark::State& state) {
  const int size = static_cast<int>(state.range(1));
  const bool heavy = state.range(0) == PresetCount;
  TCurve curve = heavy ? TCurve{"sin(x*y)-0.5"} : CertifiedPreset(static_cast<int>(state.range(0)));
  curve.Mode = TDrawMode::Certified;
  const TWindow window = heavy ? TWindow{-100, 100, -100, 100} : TWindow{};
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(size, size);
  Draw2D.FillPlane(255, 255, 255);
  double longest = 0;
  for (auto _ : state) {
    TFirstLook sink(std::chrono::steady_clock::now());
    StartLooking(Draw2D, curve, window, sink, sink.Stop.get_token(), true);
    state.SetIterationTime(sink.Seconds);
    longest = std::max(longest, sink.Seconds);
  }
  state.SetLabel(curve.Equation);
  state.counters["longest_ms"] = 1000 * longest;
}

BENCHMARK(FirstLook)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {500, 2000}})->UseManualTime()->Unit(benchmark::kMillisecond);

class TNoSink : public TRowSink {
public:
  void Row(const TRowMarks&) override {}
};

// A whole certified preset at 500 x 500 as the desktop program draws it, with
// and without the looks first.
void WholeWithLooks(benchmark::State& state) {
  const TCurve curve = CertifiedPreset(static_cast<int>(state.range(0)));
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(500, 500);
  Draw2D.FillPlane(255, 255, 255);
  for (auto _ : state) {
    TNoSink sink;
    StartLooking(Draw2D, curve, TWindow{}, sink, {}, state.range(1) == 1);
  }
  state.SetLabel(curve.Equation);
}

BENCHMARK(WholeWithLooks)
    ->ArgsProduct({benchmark::CreateDenseRange(0, PresetCount - 1, 1), {0, 1}})
    ->ArgNames({"preset", "looks"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
