#pragma once
// The whole headless scan of an equation over the default 500 x 500 picture
// on one thread, as the scan benchmarks time it: the raster allocated once, as
// in the program, and Start run again and again over it.
#include <benchmark/benchmark.h>

#include <string>

#include "plane/draw2d.h"
#include "reference/construction.h"
#include "reference/headless_host.h"

inline void ScanEquation(benchmark::State& state, const char* equation) {
  TPanelInputs inputs;
  inputs.Equation = equation;
  THeadlessHost host(inputs);
  TDescribedPlane Draw2D;
  std::string EquationText;
  Draw2D.SetPlaneSize(500, 500);
  Draw2D.FillPlane(255, 255, 255);
  for (auto _ : state) Construction(Draw2D, EquationText, host, 1);
  state.SetLabel(inputs.Equation);
}

inline void ScanPreset(benchmark::State& state) {
  ScanEquation(state, PresetEquations[static_cast<std::size_t>(state.range(0))]);
}
