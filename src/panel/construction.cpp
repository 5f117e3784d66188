#include "construction.h"

#include <cstdint>

#include "draw2d.h"
#include "extended.h"
#include "messages.h"
#include "prepared.h"
#include "read_inputs.h"
#include "scan_host.h"

namespace {

constexpr std::uint8_t MarkRed = 200, MarkGreen = 0, MarkBlue = 0;

// a + b and a - b formed in extended precision and rounded once when stored.
double StoredSum(double a, double b) { return StoreDouble(static_cast<long double>(a) + b); }
double StoredDifference(double a, double b) { return StoreDouble(static_cast<long double>(a) - b); }

// No change unless all three corner values are non-zero and of one sign. The
// products are extended, whose range holds the product of any two doubles, so
// tiny values never multiply to 0.
bool SignChanges(double first, double second, double third) {
  if (!(static_cast<long double>(first) * second > 0.0L)) return true;
  return !(static_cast<long double>(second) * third > 0.0L);
}

class TScan {
public:
  TScan(TDraw2D& draw2D, TScanHost& host) : Draw2D(draw2D), Host(host), Program(draw2D.Postfix) {}

  void Run() {
    const int width = Draw2D.Image1.Width();
    const int height = Draw2D.Image1.Height();
    std::uint16_t row = 0; // rows begun; places the progress marks only
    int rowsBegun = 0;
    for (;;) {
      Draw2D.PutPixel(0, row, MarkRed, MarkGreen, MarkBlue);
      Draw2D.PutPixel(1, row, MarkRed, MarkGreen, MarkBlue);
      ++rowsBegun;
      if (!ScanRow(width)) return;
      Host.RowFinished();
      Draw2D.Vars.VarY = StoredDifference(Draw2D.Vars.VarY, Draw2D.StepY);
      ++row;
      // The row count bounds windows whose steps vanish against the spacing
      // of doubles near their bounds; ordinary windows end on the test first.
      if (static_cast<long double>(Draw2D.YMin) + Draw2D.StepY > Draw2D.Vars.VarY) return;
      if (rowsBegun >= height) return;
    }
  }

private:
  TDraw2D& Draw2D;
  TScanHost& Host;
  const TPreparedPostfix Program;

  // Evaluates at the current VarX, VarY; false after showing the error box.
  bool Evaluate(double& value) {
    value = Program.Evaluate(Draw2D.Vars, Draw2D.ErrorText);
    if (Draw2D.ErrorText.empty()) [[likely]] return true;
    Host.ShowError(Draw2D.ErrorText);
    return false;
  }

  // One row of cells from XMin rightwards; false when an evaluation failed.
  bool ScanRow(int width) {
    TVariables& vars = Draw2D.Vars;
    Draw2D.CurPoint.y = vars.VarY;
    vars.VarX = Draw2D.XMin;
    int cells = 0;
    do {
      double lowerLeft, upperLeft, upperRight;
      if (!Evaluate(lowerLeft)) return false;
      vars.VarY = StoredSum(vars.VarY, Draw2D.StepY);
      if (!Evaluate(upperLeft)) return false;
      vars.VarX = StoredSum(vars.VarX, Draw2D.StepX);
      if (!Evaluate(upperRight)) return false;
      // Moved back by subtraction, not restored: rounding is part of the picture.
      vars.VarY = StoredDifference(vars.VarY, Draw2D.StepY);
      vars.VarX = StoredDifference(vars.VarX, Draw2D.StepX);
      if (SignChanges(lowerLeft, upperLeft, upperRight)) {
        Draw2D.CurPoint.x = vars.VarX;
        Draw2D.PlotPoint(Draw2D.CurPoint, Draw2D.CurveRed, Draw2D.CurveGreen, Draw2D.CurveBlue);
      }
      vars.VarX = StoredSum(vars.VarX, Draw2D.StepX);
      ++cells;
    } while (static_cast<long double>(Draw2D.XMax) - Draw2D.StepX >= vars.VarX && cells < width);
    return true;
  }
};

} // namespace

void Construction(TDraw2D& Draw2D, std::string& EquationText, TScanHost& host) {
  const TPanelInputs inputs = host.ReadPanel();
  if (!ReadInputs(inputs, Draw2D, EquationText)) {
    host.ShowError(Messages::BadNumber);
    return;
  }
  Draw2D.SetWorld(Draw2D.XMin, Draw2D.XMax, Draw2D.YMin, Draw2D.YMax);
  if (inputs.ShowAxes) {
    Draw2D.DrawXAxis(Draw2D.XMin, Draw2D.XMax, 0.0, MarkRed, MarkGreen, MarkBlue);
    Draw2D.DrawYAxis(Draw2D.YMin, Draw2D.YMax, 0.0, MarkRed, MarkGreen, MarkBlue);
  }
  Draw2D.StepX = StoreDouble((static_cast<long double>(Draw2D.XMax) - Draw2D.XMin) / Draw2D.Image1.Width());
  Draw2D.StepY = StoreDouble((static_cast<long double>(Draw2D.YMax) - Draw2D.YMin) / Draw2D.Image1.Height());
  Draw2D.Vars.VarY = Draw2D.YMax;
  // A failed compilation is not looked at here: the first evaluation
  // leaves its message in place and the scan shows it.
  Draw2D.Postfix = Draw2D.CompilePostfix(EquationText, Draw2D.ErrorText);
  TScan(Draw2D, host).Run();
}
