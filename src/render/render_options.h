#pragma once
// The command line of implicurve-render.
#include <string>
#include <vector>

#include "curve.h"
#include "image_file.h"
#include "panel_inputs.h"

struct TRenderOptions {
  TPanelInputs Panel;      // the bound texts; its equation is unused
  TCurveList Curves;       // one Start each, in command-line order
  std::string Output;      // the picture, "-" for standard output; empty for none
  TImageFormat Format = TImageFormat::Png;
  std::string SessionIn;   // --session: draw this session instead of Curves
  std::string SessionOut;  // --save-session
  bool Help = false;
  bool Version = false;
};

// Fills options from the arguments (without the program name). Returns an
// empty text on success, else a one-line description of the bad usage. With
// no --equation (and no --session), one Start of the first preset is planned,
// drawn with the --color and --param given.
std::string ParseRenderOptions(const std::vector<std::string>& args, TRenderOptions& options);

// NAME=VALUE with NAME one of T R S Z K N in either case and VALUE read like a
// bound. Returns false for any other text, or a value beyond the doubles.
bool ParseParameter(const std::string& text, TParameters& params);

// The usage text printed by --help.
std::string RenderUsage();
