#include "scan/scan.h"

#include <memory>
#include <optional>
#include <span>

#include "certify/worker_pool.h"
#include "engine/extended.h"
#include "engine/logic_program.h"
#include "engine/messages.h"
#include "engine/operations.h"
#include "engine/prepared.h"
#include "engine/relation.h"
#include "engine/row_program.h"
#include "scan/certified_scan.h"
#include "scan/row_pool.h"
#include "scan/row_shape.h"

namespace {

constexpr TRgb MarkColour{200, 0, 0};

// VarX and VarY move by the equation's own "+" and "-": formed in extended
// precision and rounded once when stored.
using Operations::Add;
using Operations::Subtract;

// The cell-by-cell path looks at the stop request once per this many cells.
constexpr int CellsPerChunk = 64;

// The rows in order, each committed through the sink. A row is evaluated at
// once, on this thread or ahead of time by the pool; a row that fails there
// is run again here cell by cell, as the scan is defined, which finds the
// message or the fault exactly where it arises.
class TRowScan {
public:
  TRowScan(const TScanPlan& plan, TRowSink& sink, std::stop_token stop, TWorkerPool& workers)
      : Plan(plan), Sink(sink), Stop(std::move(stop)), Program(plan.Program) {
    Result.Vars = plan.Start;
    ErrorText = plan.CompileMessage;
    // A compile message ends the first row's first evaluation: nothing to plan.
    if (!plan.CompileMessage.empty()) return;
    Columns = TColumnPlan::Make(plan);
    if (!Columns) return;
    Rows.emplace(Program, Columns->Corners);
    const int threads = PoolThreads(plan.Threads, plan.Height, workers);
    if (threads > 1) {
      Pool.emplace(plan, *Columns, *Rows, threads, Stop, workers);
      if (!Pool->Running()) Pool.reset();
    }
    if (!Pool) Evaluator.emplace(plan, *Columns, *Rows);
  }

  TScanResult Run() {
    try {
      RunRows();
    } catch (const TArithFault& fault) {
      if (!Handed) {
        Marks.Complete = false;
        Sink.Row(Marks);
      }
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
  std::optional<TRowProgram> Rows;        // the program hoisted over the columns' x
  std::optional<TRowEvaluator> Evaluator; // rows at once on this thread
  std::optional<TRowPool> Pool;           // or ahead, on the workers' threads too
  std::string ErrorText;
  TRowMarks Marks;
  bool Handed = false; // the current row has gone to the sink
  TScanResult Result;

  void RunRows() {
    for (int row = 0;; ++row) {
      if (Stop.stop_requested()) return Stopped();
      Handed = false;
      ++Result.RowsBegun;
      switch (ScanRow(row)) {
      case TRowEnd::Done: break;
      case TRowEnd::Stopped: return Stopped();
      case TRowEnd::Message:
        Marks.Complete = false;
        Sink.Row(Marks);
        Result.End = TScanEnd::Message;
        Result.Message = ErrorText;
        return;
      }
      if (!NextRowY(Plan, Result.Vars.VarY, Result.RowsBegun)) return;
    }
  }

  void Stopped() { Result.End = TScanEnd::Stopped; }

  enum class TRowEnd { Done, Message, Stopped };

  // Done rows have been handed to the sink.
  TRowEnd ScanRow(int row) {
    Result.CurPoint.y = Result.Vars.VarY;
    if (Pool) {
      const TRowPool::TSlot* slot = Pool->Take(row);
      if (Stop.stop_requested() || (slot && slot->Run == TRowRun::Stopped)) return TRowEnd::Stopped;
      if (slot && slot->Run == TRowRun::Done) {
        Finish(slot->Y, slot->LastX, slot->Marks);
        return TRowEnd::Done;
      }
    } else if (Evaluator) {
      if (const std::optional<TRowEnd> end = ScanRowAtOnce(row)) return *end;
    }
    BeginRowMarks(Marks, row, Plan.ProgressMarks);
    const TRowEnd end = ScanRowCellByCell();
    if (end == TRowEnd::Done) Hand(Marks);
    return end;
  }

  // The row evaluated at once on this thread; nothing when it fails there.
  std::optional<TRowEnd> ScanRowAtOnce(int row) {
    TRowY y;
    try {
      y = TRowY::Of(Plan, Result.Vars.VarY, Columns->Cells());
    } catch (const TArithFault&) { return std::nullopt; }
    BeginRowMarks(Marks, row, Plan.ProgressMarks);
    std::optional<double> lastX;
    switch (Evaluator->Run(y, Marks, lastX, Stop)) {
    case TRowRun::Done: Finish(y, lastX, Marks); return TRowEnd::Done;
    case TRowRun::Stopped: return TRowEnd::Stopped;
    case TRowRun::Failed: return std::nullopt;
    }
    return std::nullopt;
  }

  // A row done at once leaves the point where the cell-by-cell row would.
  void Finish(const TRowY& y, const std::optional<double>& lastX, const TRowMarks& marks) {
    if (lastX) Result.CurPoint.x = *lastX;
    Result.Vars.VarX = Columns->EndX;
    Result.Vars.VarY = y.End;
    Hand(marks);
  }

  void Hand(const TRowMarks& marks) {
    Sink.Row(marks);
    Handed = true;
  }

  void PutPixel(std::int32_t column, std::int32_t row, TRgb colour) { Marks.Pixels.push_back({column, row, colour}); }

  // PlotPoint: both pixel positions are computed first, so either may fault.
  // The cell's values go with its pixel when the plan keeps them.
  void PlotPoint(double x, double y, const TMarkedCell& cell) {
    const std::int32_t column = Plan.Mapping.PixelX(x);
    const std::int32_t row = Plan.Mapping.PixelY(y);
    if (column < 0 || column >= Plan.Width || row < 0 || row >= Plan.Height) return;
    PutPixel(column, row, Plan.Colour);
    if (Plan.KeepCells) Marks.Cells.push_back({column, row, cell.LowerLeft, cell.UpperLeft, cell.UpperRight});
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
        PlotPoint(Result.CurPoint.x, Result.CurPoint.y, {0, 0, lowerLeft, upperLeft, upperRight});
      }
      vars.VarX = Add(vars.VarX, Plan.StepX);
      ++cells;
    } while (static_cast<long double>(Plan.XMax) - Plan.StepX >= vars.VarX && cells < Plan.Width);
    return TRowEnd::Done;
  }
};

// The text decides a region: an inequality is always one, and a curve marked
// Region whose text is no inequality is drawn certified.
TDrawMode DrawnMode(TDrawMode mode, const TRelation& relation) {
  if (relation.IsRegion()) return TDrawMode::Region;
  return mode == TDrawMode::Region ? TDrawMode::Certified : mode;
}

} // namespace

TScanPlan PrepareScan(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window) {
  return PrepareScan(Draw2D, curve, window, ReadRelation(curve.Equation));
}

TScanPlan PrepareScan(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, const TRelation& relation) {
  Draw2D.SetWorld(window.XMin, window.XMax, window.YMin, window.YMax);
  if (curve.ShowAxes && curve.AxesStyle == TAxesStyle::Paper) {
    DrawGraphPaper(Draw2D, window.XMin, window.XMax, window.YMin, window.YMax, MarkColour);
  } else if (curve.ShowAxes) {
    Draw2D.DrawXAxis(window.XMin, window.XMax, 0.0, MarkColour.Red, MarkColour.Green, MarkColour.Blue);
    Draw2D.DrawYAxis(window.YMin, window.YMax, 0.0, MarkColour.Red, MarkColour.Green, MarkColour.Blue);
  }
  TScanPlan plan;
  plan.Mapping = Draw2D.Mapping();
  plan.XMin = window.XMin;
  plan.XMax = window.XMax;
  plan.YMin = window.YMin;
  plan.YMax = window.YMax;
  plan.Width = Draw2D.Image1.Width();
  plan.Height = Draw2D.Image1.Height();
  plan.StepX = StoreDouble((static_cast<long double>(plan.XMax) - plan.XMin) / plan.Width);
  plan.StepY = StoreDouble((static_cast<long double>(plan.YMax) - plan.YMin) / plan.Height);
  plan.Start = VariablesOf(curve.Params);
  plan.Start.VarY = plan.YMax;
  // A failed compilation is not looked at here: the first evaluation
  // leaves its message in place and the scan shows it. The one reading of
  // the typed text gives its program, its sign and whether it is well formed.
  plan.Colour = curve.Colour;
  plan.ProgressMarks = curve.AxesStyle != TAxesStyle::Paper;
  plan.Mode = DrawnMode(curve.Mode, relation);
  if (plan.Mode == TDrawMode::Region)
    plan.Logic = std::make_shared<const TLogicProgram>(CompileLogic(relation, plan.CompileMessage));
  else
    plan.Program = CompileRelation(relation, plan.CompileMessage);
  if (plan.Mode != TDrawMode::SignChange && plan.CompileMessage.empty())
    plan.WellFormed = relation.Code == TMessageCode::None;
  return plan;
}

bool PixelsTellApart(const TScanPlan& plan) {
  // A double's neighbours are farthest apart at the end of the window
  // farther from 0; one end of each axis is that one.
  return Add(plan.XMin, plan.StepX) != plan.XMin && Subtract(plan.XMax, plan.StepX) != plan.XMax &&
         Subtract(plan.YMax, plan.StepY) != plan.YMax && Add(plan.YMin, plan.StepY) != plan.YMin;
}

TScanResult RunScan(const TScanPlan& plan, TRowSink& sink, std::stop_token stop, TWorkerPool& workers) {
  if (plan.Mode != TDrawMode::SignChange) return RunCertifiedScan(plan, sink, std::move(stop));
  TScanResult result = TRowScan(plan, sink, std::move(stop), workers).Run();
  result.Indistinct = !PixelsTellApart(plan);
  return result;
}

std::shared_ptr<const std::vector<TRgb>> RasterColours(const TDraw2D& Draw2D) {
  const TRaster& raster = Draw2D.Image1;
  const int width = raster.Width();
  auto colours =
      std::make_shared<std::vector<TRgb>>(static_cast<std::size_t>(width) * static_cast<std::size_t>(raster.Height()));
  TRgb* colour = colours->data();
  for (int row = 0; row < raster.Height(); ++row) {
    const std::uint8_t* pixel = raster.ScanLine(row); // blue, green, red
    for (int column = 0; column < width; ++column, pixel += 3) *colour++ = {pixel[2], pixel[1], pixel[0]};
  }
  return colours;
}

TRgb Shaded(TRgb colour, TRgb below) {
  auto quarter = [](std::uint8_t c, std::uint8_t under) { return static_cast<std::uint8_t>((c + 3 * under) / 4); };
  return {quarter(colour.Red, below.Red), quarter(colour.Green, below.Green), quarter(colour.Blue, below.Blue)};
}

void ApplyMarks(TDraw2D& Draw2D, const TRowMarks& marks) {
  TRaster& raster = Draw2D.Image1;
  for (const TPixelMark& mark : marks.Pixels) {
    TRgb colour = mark.Colour;
    if (mark.Shade) {
      if (!raster.Contains(mark.Column, mark.Row)) continue;
      const std::uint8_t* below = raster.ScanLine(mark.Row) + 3 * static_cast<std::size_t>(mark.Column);
      colour = Shaded(colour, {below[2], below[1], below[0]});
    }
    Draw2D.PutPixel(mark.Column, mark.Row, colour.Red, colour.Green, colour.Blue);
  }
}
