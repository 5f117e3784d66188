// Reading a typed text into its program (ReadRelation and CompileRelation):
// texts of ten thousand program entries, written plainly, as implicit
// products, and as ten thousand nested parentheses. The goal is well under a
// millisecond for each.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/relation.h"

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

void Read(benchmark::State& state, const std::string& text) {
  std::string message;
  for (auto _ : state) {
    const TRelation relation = ReadRelation(text);
    benchmark::DoNotOptimize(relation.Nodes.data());
  }
  const TRelation relation = ReadRelation(text);
  if (relation.Code != TMessageCode::None) state.SkipWithError("the text is refused");
  state.counters["entries"] = static_cast<double>(relation.Nodes.size());
}

void ReadSum(benchmark::State& state) { Read(state, "-x" + Repeat("+x", 4999)); }
void ReadProducts(benchmark::State& state) { Read(state, Repeat("x y ", 2500)); }
void ReadNested(benchmark::State& state) { Read(state, Repeat("(", 10000) + "x" + Repeat(")", 10000)); }
void ReadBars(benchmark::State& state) { Read(state, Repeat("|x| 2sin(x)^2 - ", 999) + "y"); }

// The whole step of a Start: reading and the program it stores.
void ReadAndCompile(benchmark::State& state) {
  const std::string text = Repeat("x y ", 2500);
  std::string message;
  for (auto _ : state) {
    const TPostfixProgram program = CompileRelation(ReadRelation(text), message);
    benchmark::DoNotOptimize(&program);
  }
}

} // namespace

BENCHMARK(ReadSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadProducts)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadNested)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadBars)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadAndCompile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
