// The default 500 x 500 picture of each preset with its axes, and the first
// preset certified, written four ways on one thread: the scan alone, the
// scan and its PNG, the scan recorded and written as SVG, and as PDF; and
// the writing alone of a picture recorded once. The vector picture should
// cost at most the scan's time again over the scan. Each run's counter
// "bytes" is the file's size.
#include <benchmark/benchmark.h>

#include <string>

#include "plane/draw2d.h"
#include "render/image_file.h"
#include "scan/panel_inputs.h"
#include "scan/redraw.h"
#include "vector/picture_recorder.h"
#include "vector/vector_writer.h"

namespace {

enum class TOutput { ScanOnly, Png, Svg, Pdf };

// Arguments 0 to 5: the presets; 6: the first preset certified.
TCurve CurveOf(std::int64_t argument) {
  TCurve curve{PresetEquations[static_cast<std::size_t>(argument == 6 ? 0 : argument)]};
  if (argument == 6) curve.Mode = TDrawMode::Certified;
  return curve;
}

void Picture(benchmark::State& state, TOutput output) {
  const TCurve curve = CurveOf(state.range(0));
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(500, 500);
  std::size_t bytes = 0;
  for (auto _ : state) {
    Draw2D.FillPlane(255, 255, 255);
    if (output == TOutput::Svg || output == TOutput::Pdf) {
      TPictureRecorder recorder;
      recorder.Draw(Draw2D, curve, {}, 1);
      bytes = EncodeVectorPicture(recorder.Picture(), output == TOutput::Svg ? TVectorFormat::Svg : TVectorFormat::Pdf)
                  .size();
    } else {
      DrawCurve(Draw2D, curve, {}, 1);
      if (output == TOutput::Png) bytes = EncodeImage(Draw2D.Image1, TImageFormat::Png).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(curve.Equation + (curve.Mode == TDrawMode::Certified ? " certified" : ""));
}

// The writing alone, of a picture recorded once.
void Encode(benchmark::State& state, TVectorFormat format) {
  const TCurve curve = CurveOf(state.range(0));
  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(500, 500);
  Draw2D.FillPlane(255, 255, 255);
  TPictureRecorder recorder;
  recorder.Draw(Draw2D, curve, {}, 1);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = EncodeVectorPicture(recorder.Picture(), format).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(curve.Equation + (curve.Mode == TDrawMode::Certified ? " certified" : ""));
}

void WriteSvg(benchmark::State& state) { Encode(state, TVectorFormat::Svg); }
void WritePdf(benchmark::State& state) { Encode(state, TVectorFormat::Pdf); }

void ScanOnly(benchmark::State& state) { Picture(state, TOutput::ScanOnly); }
void ScanAndPng(benchmark::State& state) { Picture(state, TOutput::Png); }
void ScanAndSvg(benchmark::State& state) { Picture(state, TOutput::Svg); }
void ScanAndPdf(benchmark::State& state) { Picture(state, TOutput::Pdf); }

} // namespace

BENCHMARK(ScanOnly)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanAndPng)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanAndSvg)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanAndPdf)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteSvg)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePdf)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
