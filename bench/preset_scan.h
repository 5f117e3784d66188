#pragma once
// The whole headless scan of one preset over the default 500 x 500 picture on
// one thread, as the scan benchmarks time it: the raster allocated once, as
// in the program, and Start run again and again over it.
#include <benchmark/benchmark.h>

#include <string>

#include "plane/draw2d.h"
#include "reference/construction.h"
#include "reference/headless_host.h"

inline void ScanPreset(benchmark::State& state) {
  TPanelInputs inputs;
  inputs.Equation = PresetEquations[static_cast<std::size_t>(state.range(0))];
  THeadlessHost host(inputs);
  TDescribedPlane Draw2D;
  std::string EquationText;
  Draw2D.SetPlaneSize(500, 500);
  Draw2D.FillPlane(255, 255, 255);
  for (auto _ : state) Construction(Draw2D, EquationText, host, 1);
  state.SetLabel(inputs.Equation);
}
