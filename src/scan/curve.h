#pragma once
// One curve of the picture: everything a Start drew it with, so that it can be
// drawn again (after a zoom, a resize, a slider's move or from a session) and
// look the same.
#include <array>
#include <string>
#include <vector>

#include "plane/canvas.h"
#include "plane/graph_paper.h"
#include "scan/panel_inputs.h"

// How a curve decides its pixels: by the sign test at three corners of each
// cell, or by interval arithmetic that proves what each pixel shows; a
// relation with <, <=, >, >= is a region, always decided by intervals.
enum class TDrawMode { SignChange, Certified, Region };

// "sign-change", "certified" or "region": the mode as sessions write it and
// the curve list shows it.
constexpr const char* ModeName(TDrawMode mode) {
  switch (mode) {
  case TDrawMode::Certified: return "certified";
  case TDrawMode::Region: return "region";
  case TDrawMode::SignChange: break;
  }
  return "sign-change";
}

// The parameters T, R, S, Z, K, N in this order.
inline constexpr char ParameterNames[] = "TRSZKN";
inline constexpr int ParameterCount = 6;
using TParameters = std::array<double, ParameterCount>;

struct TCurve {
  std::string Equation;
  TRgb Colour{StartCurveRed, StartCurveGreen, StartCurveBlue};
  bool ShowAxes = true;
  TParameters Params{};
  TDrawMode Mode = TDrawMode::SignChange;
  bool Visible = true;                          // a hidden curve stays in the list but is not drawn
  TAxesStyle AxesStyle = TAxesStyle::Described; // graph paper also draws no progress marks
  friend bool operator==(const TCurve&, const TCurve&) = default;
};

// The window of the plane, XMin .. XMax by YMin .. YMax.
struct TWindow {
  double XMin = -5.0, XMax = 5.0, YMin = -5.0, YMax = 5.0;
  friend bool operator==(const TWindow&, const TWindow&) = default;
};

// Every Start since the last Clear, in order.
using TCurveList = std::vector<TCurve>;

#include "engine/relation.h"
#include "engine/variables.h"

// The mode a Start gives its curve: Region for an inequality, whatever the
// Certified choice; otherwise that choice.
inline TDrawMode StartMode(const TRelation& relation, bool certified) {
  if (relation.IsRegion()) return TDrawMode::Region;
  return certified ? TDrawMode::Certified : TDrawMode::SignChange;
}
inline TDrawMode StartMode(const std::string& equation, bool certified) {
  return StartMode(ReadRelation(equation), certified);
}

// The curve's parameters as the evaluator reads them, X and Y at 0.
inline TVariables VariablesOf(const TParameters& p) { return {0.0, 0.0, p[0], p[1], p[2], p[3], p[4], p[5]}; }
inline TParameters ParametersOf(const TVariables& v) {
  return {v.ParamT, v.ParamR, v.ParamS, v.ParamZ, v.ParamK, v.ParamN};
}
