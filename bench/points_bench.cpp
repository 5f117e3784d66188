// Finding every point of a list of three presets (intersections, axis
// crossings, extremes) against drawing the same three curves, both over the
// default 500 x 500 window on one thread. Points start from the pixels the
// drawing marked, as after a drawing on the plane; the ratio to compare is
// Points / Draw for each list, which should be at most 1. PointsAlone finds
// the same points without a drawing, every curve's pixels found again by
// intervals, as the renderer does.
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
constexpr int Side = 500;
constexpr TPointWindow Window = {-5, 5, -5, 5, Side, Side};

std::string Label(std::size_t list) {
  std::string label;
  for (const std::size_t preset : Lists[list])
    label += std::string(label.empty() ? "" : " ; ") + PresetEquations[preset];
  return label;
}

// The pixels a drawing marks for its curve, as row * width + column.
class TMarkRecorder : public TRowSink {
public:
  void Row(const TRowMarks& marks) override {
    for (const TMarkedCell& cell : marks.Cells) Pixels.push_back(cell.Row * Side + cell.Column);
  }
  std::vector<int> Pixels;
};

// Draws the list; each curve's marks go to drawn when it is given.
void DrawList(TDraw2D& Draw2D, std::size_t list, std::vector<std::vector<int>>* drawn) {
  Draw2D.FillPlane(255, 255, 255);
  for (const std::size_t preset : Lists[list]) {
    TCurve curve;
    curve.Equation = PresetEquations[preset];
    TMarkRecorder recorder;
    benchmark::DoNotOptimize(DrawCurve(Draw2D, curve, TWindow{}, 1, drawn ? &recorder : nullptr));
    if (drawn) drawn->push_back(std::move(recorder.Pixels));
  }
}

std::vector<TCurveForms> FormsOfList(std::size_t list) {
  std::vector<TCurveForms> curves;
  for (const std::size_t preset : Lists[list])
    if (std::optional<TRelationForms> forms = FormsOf(PresetEquations[preset], {}))
      for (TComparisonForms& curve : forms->Curves) curves.push_back(std::move(curve.Forms));
  return curves;
}

void Draw(benchmark::State& state) {
  const std::size_t list = static_cast<std::size_t>(state.range(0));
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(Side, Side);
  for (auto _ : state) DrawList(Draw2D, list, nullptr);
  state.SetLabel(Label(list));
}

void Points(benchmark::State& state) {
  const std::size_t list = static_cast<std::size_t>(state.range(0));
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(Side, Side);
  std::vector<std::vector<int>> drawn;
  DrawList(Draw2D, list, &drawn);
  std::size_t found = 0;
  for (auto _ : state) {
    const TPointsFound points = FindPoints(FormsOfList(list), Window, drawn);
    found = points.Points.size();
    benchmark::DoNotOptimize(points.Points.data());
  }
  state.counters["points"] = static_cast<double>(found);
  state.SetLabel(Label(list));
}

void PointsAlone(benchmark::State& state) {
  const std::size_t list = static_cast<std::size_t>(state.range(0));
  std::size_t found = 0;
  for (auto _ : state) {
    const TPointsFound points = FindPoints(FormsOfList(list), Window);
    found = points.Points.size();
    benchmark::DoNotOptimize(points.Points.data());
  }
  state.counters["points"] = static_cast<double>(found);
  state.SetLabel(Label(list));
}

} // namespace

BENCHMARK(Draw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(Points)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(PointsAlone)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
