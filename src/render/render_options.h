#pragma once
// The command line of implicurve-render.
#include <cstdint>
#include <string>
#include <vector>

#include "image_file.h"
#include "panel_inputs.h"

struct TRenderStart {
  std::string Equation;
  std::uint8_t Red = StartCurveRed, Green = StartCurveGreen, Blue = StartCurveBlue;
};

struct TRenderOptions {
  TPanelInputs Panel;               // the bound texts and Show Axes for every Start
  std::vector<TRenderStart> Starts; // in command-line order
  std::string Output;
  TImageFormat Format = TImageFormat::Png;
  bool Help = false;
  bool Version = false;
};

// Fills options from the arguments (without the program name). Returns an
// empty text on success, else a one-line description of the bad usage. With
// no --equation, one Start of the first preset is planned.
std::string ParseRenderOptions(const std::vector<std::string>& args, TRenderOptions& options);

// The usage text printed by --help.
std::string RenderUsage();
