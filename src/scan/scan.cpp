#include "scan.h"

#include <algorithm>
#include <optional>
#include <span>

#include "extended.h"
#include "messages.h"
#include "operations.h"
#include "prepared.h"
#include "row_program.h"
#include "certified_scan.h"
#include "compiler.h"

namespace {

constexpr TRgb MarkColour{200, 0, 0};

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
  static std::optional<TColumnPlan> Make(const TScanPlan& plan) {
    TColumnPlan columns;
    TVariables corner = plan.Start;
    try {
      double x = plan.XMin;
      do {
        corner.VarX = x;
        columns.Corners.push_back(corner);               // lower left
        columns.Corners.push_back(corner);               // upper left
        corner.VarX = Add(x, plan.StepX);
        columns.Corners.push_back(corner);               // upper right
        x = Subtract(corner.VarX, plan.StepX);
        columns.Plotted.push_back(x);
        x = Add(x, plan.StepX);
      } while (static_cast<long double>(plan.XMax) - plan.StepX >= x &&
               static_cast<int>(columns.Plotted.size()) < plan.Width);
      columns.EndX = x;
    } catch (const TArithFault&) {
      return std::nullopt;
    }
    return columns;
  }
};

// The cell-by-cell path looks at the stop request once per this many cells.
constexpr int CellsPerChunk = 64;

class TRowScan {
public:
  TRowScan(const TScanPlan& plan, TRowSink& sink, std::stop_token stop)
      : Plan(plan), Sink(sink), Stop(std::move(stop)), Program(plan.Program),
        Columns(TColumnPlan::Make(plan)) {
    if (Columns) {
      Values.resize(Columns->Corners.size());
      Rows.emplace(Program, Columns->Corners);
    }
    Result.Vars = plan.Start;
    ErrorText = plan.CompileMessage;
  }

  TScanResult Run() {
    try {
      RunRows();
    } catch (const TArithFault& fault) {
      Marks.Complete = false;
      Sink.Row(Marks);
      Result.End = TScanEnd::Fault;
      Result.Fault = fault.Kind();
    }
    return Result;
  }

private:
  const TScanPlan& Plan;
  TRowSink& Sink;
  std::stop_token Stop;
  const TPreparedPostfix Program;
  std::optional<TColumnPlan> Columns;
  std::optional<TRowProgram> Rows; // the row path's evaluator, over the columns' x
  std::vector<double> Values;
  std::string ErrorText;
  TRowMarks Marks;
  TScanResult Result;

  void RunRows() {
    TVariables& vars = Result.Vars;
    for (int row = 0;; ++row) {
      if (Stop.stop_requested()) return Stopped();
      Marks.Row = row;
      Marks.Complete = true;
      Marks.Pixels.clear();
      ++Result.RowsBegun;
      PutPixel(0, row, MarkColour);
      PutPixel(1, row, MarkColour);
      switch (ScanRow()) {
      case TRowEnd::Done: break;
      case TRowEnd::Stopped: return Stopped();
      case TRowEnd::Message:
        Marks.Complete = false;
        Sink.Row(Marks);
        Result.End = TScanEnd::Message;
        Result.Message = ErrorText;
        return;
      }
      Sink.Row(Marks);
      vars.VarY = Subtract(vars.VarY, Plan.StepY);
      if (static_cast<long double>(Plan.YMin) + Plan.StepY > vars.VarY) return;
      // Steps that vanish against the spacing of doubles near the bounds
      // would never end the rows; ordinary windows end on the test above.
      if (Result.RowsBegun >= Plan.Height) return;
    }
  }

  void Stopped() { Result.End = TScanEnd::Stopped; }

  void PutPixel(std::int32_t column, std::int32_t row, TRgb colour) {
    Marks.Pixels.push_back({column, row, colour});
  }

  // PlotPoint: both pixel positions are computed first, so either may fault.
  void PlotPoint(double x, double y) {
    const std::int32_t column = Plan.Mapping.PixelX(x);
    const std::int32_t row = Plan.Mapping.PixelY(y);
    if (column >= 0 && column < Plan.Width && row >= 0 && row < Plan.Height) PutPixel(column, row, Plan.Colour);
  }

  enum class TRowEnd { Done, Message, Stopped };

  TRowEnd ScanRow() {
    Result.CurPoint.y = Result.Vars.VarY;
    if (Columns) {
      if (const std::optional<TRowEnd> end = ScanRowAtOnce()) return *end;
    }
    return ScanRowCellByCell();
  }

  // Up and back down by StepY rounds to the same lower y after a cell or two;
  // from then on every cell of the row has the same two. Returns the lower y
  // the cell-by-cell scan would leave after the row.
  double FillRowY(std::vector<TVariables>& corners) const {
    double y = Result.Vars.VarY;
    bool settled = false;
    double upper = 0.0;
    for (std::size_t i = 0; i < corners.size(); i += 3) {
      corners[i].VarY = y;
      if (!settled) {
        upper = Add(y, Plan.StepY);
        const double lower = Subtract(upper, Plan.StepY);
        settled = lower == y;
        y = lower;
      }
      corners[i + 1].VarY = upper;
      corners[i + 2].VarY = upper;
    }
    return y;
  }

  // The whole row's corners evaluated in a few calls. Gives nothing when an
  // evaluation fails: nothing is plotted and the row is run again cell by
  // cell, which reproduces the failure exactly where it arises (evaluations
  // have no side effects but on ErrorText, which the replay's first
  // evaluation resets the same way).
  std::optional<TRowEnd> ScanRowAtOnce() {
    std::vector<TVariables>& corners = Columns->Corners;
    double y = 0.0;
    try {
      y = FillRowY(corners);
      const bool all = Rows->EvaluateRow(corners, Values, ErrorText, Stop) == corners.size();
      if (Stop.stop_requested()) return TRowEnd::Stopped;
      if (!all || !ErrorText.empty()) return std::nullopt;
    } catch (const TArithFault&) {
      return std::nullopt;
    }
    for (std::size_t cell = 0; cell < Columns->Plotted.size(); ++cell) {
      if (!SignChanges(Values[3 * cell], Values[3 * cell + 1], Values[3 * cell + 2])) continue;
      Result.CurPoint.x = Columns->Plotted[cell];
      PlotPoint(Result.CurPoint.x, Result.CurPoint.y);
    }
    Result.Vars.VarX = Columns->EndX;
    Result.Vars.VarY = y;
    return TRowEnd::Done;
  }

  // Evaluates at the current VarX, VarY; false when a message stands.
  bool Evaluate(double& value) {
    value = Program.Evaluate(Result.Vars, ErrorText);
    return ErrorText.empty();
  }

  // The row exactly as the scan is defined: three evaluations per cell, the
  // point moved by stored sums and differences, a fault raised where it
  // arises and a message left at the evaluation that failed.
  TRowEnd ScanRowCellByCell() {
    TVariables& vars = Result.Vars;
    vars.VarX = Plan.XMin;
    int cells = 0;
    do {
      if (cells % CellsPerChunk == 0 && Stop.stop_requested()) return TRowEnd::Stopped;
      double lowerLeft, upperLeft, upperRight;
      if (!Evaluate(lowerLeft)) return TRowEnd::Message;
      vars.VarY = Add(vars.VarY, Plan.StepY);
      if (!Evaluate(upperLeft)) return TRowEnd::Message;
      vars.VarX = Add(vars.VarX, Plan.StepX);
      if (!Evaluate(upperRight)) return TRowEnd::Message;
      vars.VarY = Subtract(vars.VarY, Plan.StepY);
      vars.VarX = Subtract(vars.VarX, Plan.StepX);
      if (SignChanges(lowerLeft, upperLeft, upperRight)) {
        Result.CurPoint.x = vars.VarX;
        PlotPoint(Result.CurPoint.x, Result.CurPoint.y);
      }
      vars.VarX = Add(vars.VarX, Plan.StepX);
      ++cells;
    } while (static_cast<long double>(Plan.XMax) - Plan.StepX >= vars.VarX && cells < Plan.Width);
    return TRowEnd::Done;
  }
};

} // namespace

TScanPlan PrepareScan(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window) {
  Draw2D.XMin = window.XMin;
  Draw2D.XMax = window.XMax;
  Draw2D.YMin = window.YMin;
  Draw2D.YMax = window.YMax;
  Draw2D.SetWorld(Draw2D.XMin, Draw2D.XMax, Draw2D.YMin, Draw2D.YMax);
  if (curve.ShowAxes) {
    Draw2D.DrawXAxis(Draw2D.XMin, Draw2D.XMax, 0.0, MarkColour.Red, MarkColour.Green, MarkColour.Blue);
    Draw2D.DrawYAxis(Draw2D.YMin, Draw2D.YMax, 0.0, MarkColour.Red, MarkColour.Green, MarkColour.Blue);
  }
  const int width = Draw2D.Image1.Width(), height = Draw2D.Image1.Height();
  Draw2D.StepX = StoreDouble((static_cast<long double>(Draw2D.XMax) - Draw2D.XMin) / width);
  Draw2D.StepY = StoreDouble((static_cast<long double>(Draw2D.YMax) - Draw2D.YMin) / height);
  Draw2D.Vars = VariablesOf(curve.Params);
  Draw2D.Vars.VarY = Draw2D.YMax;
  // A failed compilation is not looked at here: the first evaluation
  // leaves its message in place and the scan shows it.
  Draw2D.Postfix = Draw2D.CompilePostfix(curve.Equation, Draw2D.ErrorText);

  TScanPlan plan;
  plan.Mapping = Draw2D.Mapping();
  plan.XMin = Draw2D.XMin;
  plan.XMax = Draw2D.XMax;
  plan.YMin = Draw2D.YMin;
  plan.YMax = Draw2D.YMax;
  plan.StepX = Draw2D.StepX;
  plan.StepY = Draw2D.StepY;
  plan.Width = width;
  plan.Height = height;
  plan.Program = Draw2D.Postfix;
  plan.CompileMessage = Draw2D.ErrorText;
  plan.Start = Draw2D.Vars;
  plan.Colour = curve.Colour;
  plan.Mode = curve.Mode;
  if (curve.Mode == TDrawMode::Certified && plan.CompileMessage.empty()) plan.WellFormed = IsEquation(curve.Equation);
  return plan;
}

TScanResult RunScan(const TScanPlan& plan, TRowSink& sink, std::stop_token stop) {
  if (plan.Mode == TDrawMode::Certified) return RunCertifiedScan(plan, sink, std::move(stop));
  return TRowScan(plan, sink, std::move(stop)).Run();
}

void ApplyMarks(TDraw2D& Draw2D, const TRowMarks& marks) {
  for (const TPixelMark& mark : marks.Pixels)
    Draw2D.PutPixel(mark.Column, mark.Row, mark.Colour.Red, mark.Colour.Green, mark.Colour.Blue);
}

void StoreResult(TDraw2D& Draw2D, const TScanResult& result) {
  Draw2D.Vars = result.Vars;
  Draw2D.CurPoint = result.CurPoint;
  Draw2D.ErrorText = result.End == TScanEnd::Message ? result.Message : std::string();
}
