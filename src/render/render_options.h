#pragma once
// The command line of implicurve-render.
#include <optional>
#include <string>
#include <vector>

#include "render/image_file.h"
#include "scan/aspect.h"
#include "scan/curve.h"
#include "scan/panel_inputs.h"
#include "translation/message_language.h"
#include "vector/vector_format.h"

struct TRenderOptions {
  TPanelInputs Panel; // the bound texts; its equation is unused
  TCurveList Curves;  // one Start each, in command-line order
  std::string Output; // the picture, "-" for standard output; empty for none
  TImageFormat Format = TImageFormat::Png;
  std::optional<TVectorFormat> Vector;     // .svg or .pdf: the picture as shapes instead of Format
  std::string SessionIn;                   // --session: draw this session instead of Curves; "-" standard input
  std::string SessionOut;                  // --save-session
  int Width = 500, Height = 500;           // --size: the raster
  int Scale = 1;                           // --scale: the raster Scale times the size, marks and texts scaled
  int Threads = 0;                         // --threads: rows evaluated side by side; 0 every core
  bool Certified = false;                  // --certified: every curve drawn certified
  bool Points = false;                     // --points: the points on standard output, a line each
  bool PointsJson = false;                 // --points-json: the points on standard output as JSON
  bool MarkPoints = false;                 // --mark-points: a marker on each point in the picture
  TAxesStyle Axes = TAxesStyle::Described; // --axes: every curve's axes
  TAspect Aspect = TAspect::Free;          // --aspect: the window as given or widened
  TMessageLanguage Language = TMessageLanguage::Czech; // --lang, else the environment's: the messages as printed
  bool Help = false;
  bool Version = false;
};

// Fills options from the arguments (without the program name). Returns an
// empty text on success, else a one-line description of the bad usage.
// Without --lang the language is MessageLanguageFromEnvironment's. With
// no --equation (and no --session), one Start of the first preset is planned,
// drawn with the --color and --param given. Two outputs that name one
// destination (SameDestination, safe_file.h) are bad usage.
std::string ParseRenderOptions(const std::vector<std::string>& args, TRenderOptions& options);

// NAME=VALUE with NAME one of T R S Z K N in either case and VALUE read like a
// bound. Returns an empty text on success, else why not: that the value
// overflows, for one beyond the doubles, or what is expected, for any other
// text.
std::string ParseParameter(const std::string& text, TParameters& params);

// WxH with each side a whole number from 1 to 16384. False for any other text.
bool ParseSize(const std::string& text, int& width, int& height);

// Why a width x height picture cannot be drawn at the scale (a side past
// 16384), empty when it can.
std::string ScaleProblem(int width, int height, int scale);

// The usage text printed by --help.
std::string RenderUsage();
