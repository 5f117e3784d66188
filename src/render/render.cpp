#include "render.h"

#include <string>

#include "arith_fault.h"
#include "construction.h"
#include "draw2d.h"
#include "error_location.h"
#include "error_report.h"
#include "headless_host.h"

namespace {

// Runs one Start; returns what it printed on err, empty if it showed no box.
// A fault's box has only its text; a message is followed by where it points.
std::string RunStart(TDraw2D& Draw2D, std::string& EquationText, const TPanelInputs& inputs) {
  THeadlessHost host(inputs);
  try {
    Construction(Draw2D, EquationText, host);
  } catch (const TArithFault& fault) {
    return std::string(fault.what()) + ".\n";
  }
  if (host.Shown.empty()) return {};
  // After a message the plane's variables hold the point where it arose.
  const TErrorLocation location = LocateError(host.Shown, inputs, Draw2D.Vars);
  return host.Shown + "\n" + ErrorReport(location, inputs, Draw2D.Vars);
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
      err << shown;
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
