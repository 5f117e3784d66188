// Finding every point of a list of three presets (intersections, axis
// crossings, extremes) against drawing the same three curves, both over the
// default 500 x 500 window on one thread. The ratio to compare is points /
// draw for each list: finding the points should take no longer.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "plane/draw2d.h"
#include "points/point_search.h"
#include "scan/panel_inputs.h"
#include "scan/redraw.h"

namespace {

// Three presets each: indices into PresetEquations.
constexpr std::array<std::array<std::size_t, 3>, 3> Lists = {{{0, 1, 2}, {1, 3, 4}, {2, 3, 5}}};

std::string Label(std::size_t list) {
  std::string label;
  for (const std::size_t preset : Lists[list])
    label += std::string(label.empty() ? "" : " ; ") + PresetEquations[preset];
  return label;
}

void Draw(benchmark::State& state) {
  const std::size_t list = static_cast<std::size_t>(state.range(0));
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(500, 500);
  for (auto _ : state) {
    Draw2D.FillPlane(255, 255, 255);
    for (const std::size_t preset : Lists[list]) {
      TCurve curve;
      curve.Equation = PresetEquations[preset];
      benchmark::DoNotOptimize(DrawCurve(Draw2D, curve, TWindow{}, 1));
    }
  }
  state.SetLabel(Label(list));
}

void Points(benchmark::State& state) {
  const std::size_t list = static_cast<std::size_t>(state.range(0));
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<TCurveForms> curves;
    for (const std::size_t preset : Lists[list])
      if (std::optional<TCurveForms> forms = FormsOf(PresetEquations[preset], {})) curves.push_back(*forms);
    const TPointsFound points = FindPoints(curves, {-5, 5, -5, 5, 500, 500});
    found = points.Points.size();
    benchmark::DoNotOptimize(points.Points.data());
  }
  state.counters["points"] = static_cast<double>(found);
  state.SetLabel(Label(list));
}

} // namespace

BENCHMARK(Draw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Points)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
