#include "construction.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "draw2d.h"
#include "extended.h"
#include "messages.h"
#include "operations.h"
#include "prepared.h"
#include "read_inputs.h"
#include "row_program.h"
#include "scan_host.h"

namespace {

constexpr std::uint8_t MarkRed = 200, MarkGreen = 0, MarkBlue = 0;

// VarX and VarY move by the equation's own "+" and "-": formed in extended
// precision and rounded once when stored.
using Operations::Add;
using Operations::Subtract;

// No change unless the products first * second and second * third are both
// greater than 0. They are formed in extended precision, whose range holds the
// product of any two doubles, so a product is positive exactly when its two
// values are non-zero and of one sign: the signs alone decide.
bool SignChanges(double first, double second, double third) {
  const bool positive = first > 0 && second > 0 && third > 0;
  const bool negative = first < 0 && second < 0 && third < 0;
  return !(positive || negative);
}

// The x side of a row's cells. Every row starts at XMin and moves VarX by the
// same stored sums and differences, so one plan serves every row of a scan:
// the corners' x in evaluation order, the x each cell plots at, and VarX
// after the row.
struct TColumnPlan {
  std::vector<TVariables> Corners; // three per cell; VarY is filled per row
  std::vector<double> Plotted;
  double EndX = 0.0;

  // Nothing when the loop arithmetic itself faults: such a scan runs cell by
  // cell so that the fault comes exactly where it arises.
  static std::optional<TColumnPlan> Make(const TDraw2D& Draw2D, int width) {
    TColumnPlan plan;
    TVariables corner = Draw2D.Vars; // the parameters as the plane holds them
    try {
      double x = Draw2D.XMin;
      do {
        corner.VarX = x;
        plan.Corners.push_back(corner);                  // lower left
        plan.Corners.push_back(corner);                  // upper left
        corner.VarX = Add(x, Draw2D.StepX);
        plan.Corners.push_back(corner);                  // upper right
        x = Subtract(corner.VarX, Draw2D.StepX);
        plan.Plotted.push_back(x);
        x = Add(x, Draw2D.StepX);
      } while (static_cast<long double>(Draw2D.XMax) - Draw2D.StepX >= x &&
               static_cast<int>(plan.Plotted.size()) < width);
      plan.EndX = x;
    } catch (const TArithFault&) {
      return std::nullopt;
    }
    return plan;
  }
};

class TScan {
public:
  TScan(TDraw2D& draw2D, TScanHost& host)
      : Draw2D(draw2D), Host(host), Program(draw2D.Postfix), Width(draw2D.Image1.Width()),
        Columns(TColumnPlan::Make(draw2D, Width)) {
    if (Columns) {
      Values.resize(Columns->Corners.size());
      Rows.emplace(Program, Columns->Corners);
    }
  }

  void Run() {
    const int height = Draw2D.Image1.Height();
    std::uint16_t row = 0; // rows begun; places the progress marks only
    for (int rowsBegun = 1;; ++rowsBegun) {
      Draw2D.PutPixel(0, row, MarkRed, MarkGreen, MarkBlue);
      Draw2D.PutPixel(1, row, MarkRed, MarkGreen, MarkBlue);
      if (!ScanRow()) return;
      Host.RowFinished();
      Draw2D.Vars.VarY = Subtract(Draw2D.Vars.VarY, Draw2D.StepY);
      ++row;
      if (static_cast<long double>(Draw2D.YMin) + Draw2D.StepY > Draw2D.Vars.VarY) return;
      // Steps that vanish against the spacing of doubles near the bounds
      // would never end the rows; ordinary windows end on the test above.
      if (rowsBegun >= height) return;
    }
  }

private:
  TDraw2D& Draw2D;
  TScanHost& Host;
  const TPreparedPostfix Program;
  const int Width;
  std::optional<TColumnPlan> Columns;
  std::vector<double> Values;
  std::optional<TRowProgram> Rows;

  // One row; false when an evaluation failed and its box was shown.
  bool ScanRow() {
    Draw2D.CurPoint.y = Draw2D.Vars.VarY;
    if (Columns && ScanRowAtOnce()) return true;
    return ScanRowCellByCell();
  }

  // The whole row's corners in one evaluation call. Succeeds only if every
  // evaluation does; otherwise nothing is plotted and the row is run again
  // cell by cell, which reproduces the failure exactly where it arises
  // (evaluations have no side effects but on ErrorText, which the first
  // evaluation of the replay resets the same way).
  bool ScanRowAtOnce() {
    std::vector<TVariables>& corners = Columns->Corners;
    double y = Draw2D.Vars.VarY;
    try {
      // Up and back down by StepY rounds to the same lower y after a cell
      // or two; from then on every cell of the row has the same two.
      bool settled = false;
      double upper = 0.0;
      for (std::size_t i = 0; i < corners.size(); i += 3) {
        corners[i].VarY = y;
        if (!settled) {
          upper = Add(y, Draw2D.StepY);
          const double lower = Subtract(upper, Draw2D.StepY);
          settled = lower == y;
          y = lower;
        }
        corners[i + 1].VarY = upper;
        corners[i + 2].VarY = upper;
      }
      if (Rows->EvaluateRow(corners, Values, Draw2D.ErrorText) != corners.size()) return false;
    } catch (const TArithFault&) {
      return false;
    }
    if (!Draw2D.ErrorText.empty()) return false;
    for (std::size_t cell = 0; cell < Columns->Plotted.size(); ++cell) {
      if (!SignChanges(Values[3 * cell], Values[3 * cell + 1], Values[3 * cell + 2])) continue;
      Draw2D.CurPoint.x = Columns->Plotted[cell];
      Draw2D.PlotPoint(Draw2D.CurPoint, Draw2D.CurveRed, Draw2D.CurveGreen, Draw2D.CurveBlue);
    }
    Draw2D.Vars.VarX = Columns->EndX;
    Draw2D.Vars.VarY = y;
    return true;
  }

  // Evaluates at the current VarX, VarY; false after showing the error box.
  bool Evaluate(double& value) {
    value = Program.Evaluate(Draw2D.Vars, Draw2D.ErrorText);
    if (Draw2D.ErrorText.empty()) [[likely]] return true;
    Host.ShowError(Draw2D.ErrorText);
    return false;
  }

  // The row exactly as the scan is defined: three evaluations per cell, the
  // point moved by stored sums and differences, a fault raised where it
  // arises and an error shown at the evaluation that failed.
  bool ScanRowCellByCell() {
    TVariables& vars = Draw2D.Vars;
    vars.VarX = Draw2D.XMin;
    int cells = 0;
    do {
      double lowerLeft, upperLeft, upperRight;
      if (!Evaluate(lowerLeft)) return false;
      vars.VarY = Add(vars.VarY, Draw2D.StepY);
      if (!Evaluate(upperLeft)) return false;
      vars.VarX = Add(vars.VarX, Draw2D.StepX);
      if (!Evaluate(upperRight)) return false;
      vars.VarY = Subtract(vars.VarY, Draw2D.StepY);
      vars.VarX = Subtract(vars.VarX, Draw2D.StepX);
      if (SignChanges(lowerLeft, upperLeft, upperRight)) {
        Draw2D.CurPoint.x = vars.VarX;
        Draw2D.PlotPoint(Draw2D.CurPoint, Draw2D.CurveRed, Draw2D.CurveGreen, Draw2D.CurveBlue);
      }
      vars.VarX = Add(vars.VarX, Draw2D.StepX);
      ++cells;
    } while (static_cast<long double>(Draw2D.XMax) - Draw2D.StepX >= vars.VarX && cells < Width);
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
