#include "render.h"

#include <string>

#include "arith_fault.h"
#include "construction.h"
#include "draw2d.h"
#include "headless_host.h"

namespace {

// Runs one Start; returns the text its box showed, empty if none.
std::string RunStart(TDraw2D& Draw2D, std::string& EquationText, const TPanelInputs& inputs) {
  THeadlessHost host(inputs);
  try {
    Construction(Draw2D, EquationText, host);
  } catch (const TArithFault& fault) {
    return std::string(fault.what()) + ".";
  }
  return host.Shown;
}

} // namespace

int RunRender(const TRenderOptions& options, std::ostream& err) {
  TDraw2D Draw2D;
  std::string EquationText;
  Draw2D.SetPlaneSize(500, 500);
  Draw2D.FillPlane(255, 255, 255);

  int status = 0;
  for (const TRenderStart& start : options.Starts) {
    TPanelInputs inputs = options.Panel;
    inputs.Equation = start.Equation;
    Draw2D.CurveRed = start.Red;
    Draw2D.CurveGreen = start.Green;
    Draw2D.CurveBlue = start.Blue;
    const std::string shown = RunStart(Draw2D, EquationText, inputs);
    if (!shown.empty()) {
      err << shown << '\n';
      status = 1;
      break;
    }
  }
  if (!WriteImage(Draw2D.Image1, options.Output, options.Format)) {
    err << "implicurve-render: cannot write '" << options.Output << "'\n";
    return 2;
  }
  return status;
}
