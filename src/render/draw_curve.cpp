#include "draw_curve.h"

#include <charconv>

#include "arith_fault.h"
#include "construction.h"
#include "draw2d.h"
#include "headless_host.h"

namespace {

void SetParameters(TVariables& vars, const TParameters& params) {
  vars.ParamT = params[0];
  vars.ParamR = params[1];
  vars.ParamS = params[2];
  vars.ParamZ = params[3];
  vars.ParamK = params[4];
  vars.ParamN = params[5];
}

} // namespace

// 17 significant digits lie closer to the double than to either midpoint
// with room to spare, so the reading's extended rounding and its final one to
// double both come back to it.
std::string ExactBoundText(double value) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16).ptr;
  return std::string(text, end);
}

std::string DrawCurve(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window) {
  TPanelInputs inputs;
  inputs.EditX1 = ExactBoundText(window.XMin);
  inputs.EditX2 = ExactBoundText(window.XMax);
  inputs.EditY1 = ExactBoundText(window.YMin);
  inputs.EditY2 = ExactBoundText(window.YMax);
  inputs.Equation = curve.Equation;
  inputs.ShowAxes = curve.ShowAxes;
  Draw2D.CurveRed = curve.Colour.Red;
  Draw2D.CurveGreen = curve.Colour.Green;
  Draw2D.CurveBlue = curve.Colour.Blue;
  SetParameters(Draw2D.Vars, curve.Params);

  THeadlessHost host(inputs);
  std::string EquationText;
  try {
    Construction(Draw2D, EquationText, host);
  } catch (const TArithFault& fault) {
    return std::string(fault.what()) + ".";
  }
  return host.Shown;
}
