// A whole headless scan of each preset over the default window, against the
// same 750,000 evaluations alone: the difference is the scan's own work
// (marks, plotting, loop arithmetic).
#include <benchmark/benchmark.h>

#include <string>

#include "construction.h"
#include "draw2d.h"
#include "prepared.h"
#include "scan_host.h"

namespace {

constexpr int PresetCount = 6;

class TQuietHost : public TScanHost {
public:
  explicit TQuietHost(const TPanelInputs& inputs) : Inputs(inputs) {}
  TPanelInputs ReadPanel() override { return Inputs; }
  void RowFinished() override {}
  void ShowError(const std::string&) override {}

private:
  TPanelInputs Inputs;
};

void Scan(benchmark::State& state) {
  TPanelInputs inputs;
  inputs.Equation = PresetEquations[state.range(0)];
  TQuietHost host(inputs);
  TDraw2D Draw2D;
  std::string EquationText;
  Draw2D.SetPlaneSize(500, 500); // allocated once, as in the program
  for (auto _ : state) {
    Draw2D.FillPlane(255, 255, 255);
    Construction(Draw2D, EquationText, host);
  }
  state.SetLabel(inputs.Equation);
  state.counters["evals/s"] = benchmark::Counter(750000.0 * state.iterations(), benchmark::Counter::kIsRate);
}

// The evaluations of one scan at the same points, with no plotting and the
// steps taken from a copy.
void EvaluationsOnly(benchmark::State& state) {
  TDraw2D Draw2D;
  std::string errorText;
  const TPreparedPostfix program(Draw2D.CompilePostfix(PresetEquations[state.range(0)], errorText));
  const double step = 10.0 / 500;
  for (auto _ : state) {
    double sum = 0;
    Draw2D.Vars.VarY = 5;
    for (int row = 0; row < 500; ++row) {
      Draw2D.Vars.VarX = -5;
      for (int cell = 0; cell < 500; ++cell) {
        sum += program.Evaluate(Draw2D.Vars, errorText);
        Draw2D.Vars.VarY += step;
        sum += program.Evaluate(Draw2D.Vars, errorText);
        Draw2D.Vars.VarX += step;
        sum += program.Evaluate(Draw2D.Vars, errorText);
        Draw2D.Vars.VarY -= step;
      }
      Draw2D.Vars.VarY -= step;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetLabel(PresetEquations[state.range(0)]);
  state.counters["evals/s"] = benchmark::Counter(750000.0 * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(Scan)->DenseRange(0, PresetCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(EvaluationsOnly)->DenseRange(0, PresetCount - 1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
