// The whole scan of each preset against the same equation written by hand
// over long double and against muParser (double, bytecode), both over the
// 750,000 corners of a 500x500 scan of the default window, side by side in
// one run, each on one thread. The ratios to compare are scan / native and
// scan / muParser per preset.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/compiler.h"
#include "engine/operations.h"
#include "engine/prepared.h"
#include "engine/row_program.h"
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

// The presets of the functions after the described ones: the whole scan of
// the text itself, and beside it a stand-in of the same shape written with
// the described functions of similar cost; the line benchmarks run the
// scan's lines on both programs side by side.
struct TFunctionPreset {
  const char* Text;    // the preset
  const char* StandIn; // the same shape with the described functions
  const char* Postfix; // the preset's program: X, Y, numbers and the table's names
};
const TFunctionPreset FunctionPresets[] = {
    {"y = 2x^3 - 3|x|", "y-(2*x^3-3*abs(x))", "Y 2 X 3 ^ * 3 X ABS * - -"},
    {"y = floor(x) + sinh(x/3)", "y-(abs(x)+exp(x/3))", "Y X FLOOR X 3 / SINH + -"},
    {"max(|x|, |y|) = 2 + mod(x, 1)", "abs(x)+abs(y)-(2+abs(x-1))", "X ABS Y ABS MAX 2 X 1 MOD + -"},
};

TPostfixProgram PostfixOf(const char* notation) {
  TPostfixProgram program;
  program.fill({Token::End, 0.0});
  std::istringstream words(notation);
  std::string word;
  for (std::size_t slot = 0; words >> word; ++slot) {
    if (const TOperation* operation = OperationTable::FunctionByName(word, 1))
      program[slot] = {operation->Tag, 0.0};
    else if (const TOperation* binary = OperationTable::FunctionByName(word, 2))
      program[slot] = {binary->Tag, 0.0};
    else if (word.size() == 1 && !(word[0] >= '0' && word[0] <= '9'))
      program[slot] = {static_cast<unsigned char>(word[0]), 0.0};
    else
      program[slot] = {Token::Number, std::stod(word)};
  }
  return program;
}

// The whole scan of a function preset's text (range 1 = 0) or its
// stand-in's (1), as ScanPreset times the described presets.
void FunctionPresetScan(benchmark::State& state) {
  const TFunctionPreset& preset = FunctionPresets[static_cast<std::size_t>(state.range(0))];
  ScanEquation(state, state.range(1) == 0 ? preset.Text : preset.StandIn);
}

// The 501 lines of a scan of the default window on the row program: the
// preset's own program (range 1 = 0) or its stand-in's (1).
void FunctionPresetLines(benchmark::State& state) {
  const TFunctionPreset& preset = FunctionPresets[static_cast<std::size_t>(state.range(0))];
  std::string message;
  const TPostfixProgram program =
      state.range(1) == 0 ? PostfixOf(preset.Postfix) : CompilePostfix(preset.StandIn, message);
  const TPreparedPostfix prepared(program);
  const TCorners corners;
  const TRowProgram rows(prepared, corners.Points);
  std::vector<double> values(rows.LineLength());
  for (auto _ : state) {
    for (int line = 0; line <= RowCount; ++line) {
      const bool passed = rows.EvaluateLine(High - line * corners.Step, values);
      benchmark::DoNotOptimize(passed);
    }
    benchmark::DoNotOptimize(values.data());
  }
  state.SetLabel(state.range(1) == 0 ? preset.Text : preset.StandIn);
}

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
  for (int preset = 0; preset < 3; ++preset) {
    const std::string name = "function preset " + std::to_string(preset + 1);
    benchmark::RegisterBenchmark((name + " scan").c_str(), FunctionPresetScan)
        ->Args({preset, 0})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + " stand-in scan").c_str(), FunctionPresetScan)
        ->Args({preset, 1})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + " lines").c_str(), FunctionPresetLines)
        ->Args({preset, 0})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + " stand-in lines").c_str(), FunctionPresetLines)
        ->Args({preset, 1})
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
