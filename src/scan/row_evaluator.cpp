#include "row_evaluator.h"

namespace {

constexpr TRgb MarkColour{200, 0, 0};

} // namespace

void BeginRowMarks(TRowMarks& marks, int row) {
  marks.Row = row;
  marks.Complete = true;
  marks.Pixels.clear();
  marks.Pixels.push_back({0, row, MarkColour});
  marks.Pixels.push_back({1, row, MarkColour});
}

TRowEvaluator::TRowEvaluator(const TScanPlan& plan, const TColumnPlan& columns, const TRowProgram& rows)
    : Plan(plan), Columns(columns), Rows(rows), LowerLeft(columns.Cells()), UpperLeft(columns.Cells()),
      UpperRight(columns.Cells()), Changes(columns.Cells()) {}

TRowRun TRowEvaluator::Run(const TRowY& y, std::vector<TPixelMark>& pixels, std::optional<double>& lastX,
                           const std::stop_token& stop) {
  const bool evaluated = Evaluate(y, stop);
  if (stop.stop_requested()) return TRowRun::Stopped;
  if (!evaluated || !Plot(y, pixels, lastX)) return TRowRun::Failed;
  return TRowRun::Done;
}

// Every corner's value; false if any evaluation fails. Evaluations have no
// side effect but on ErrorText, which the replay's first evaluation resets
// the same way, so a failed row can be run again from its start.
bool TRowEvaluator::Evaluate(const TRowY& y, const std::stop_token& stop) {
  if (y.Uniform && Rows.TakesShapedRows())
    return Rows.EvaluateShapedRow(y.Start, y.Upper, {LowerLeft, UpperLeft, UpperRight}, stop);
  if (Corners.empty()) {
    Corners = Columns.Corners;
    Values.resize(Corners.size());
  }
  try {
    y.Fill(Plan, Corners);
    ErrorText.clear();
    if (Rows.EvaluateRow(Corners, Values, ErrorText, stop) != Corners.size() || !ErrorText.empty()) return false;
  } catch (const TArithFault&) {
    return false;
  }
  for (std::size_t cell = 0; cell < LowerLeft.size(); ++cell) {
    LowerLeft[cell] = Values[3 * cell];
    UpperLeft[cell] = Values[3 * cell + 1];
    UpperRight[cell] = Values[3 * cell + 2];
  }
  return true;
}

// The sign test of every cell, then PlotPoint where it changes, with the
// pixel columns the plan mapped once; false where PlotPoint would fault.
bool TRowEvaluator::Plot(const TRowY& y, std::vector<TPixelMark>& pixels, std::optional<double>& lastX) {
  const std::size_t cells = Changes.size();
  for (std::size_t cell = 0; cell < cells; ++cell)
    Changes[cell] = SignChanges(LowerLeft[cell], UpperLeft[cell], UpperRight[cell]);
  std::optional<std::int32_t> row;
  for (std::size_t cell = 0; cell < cells; ++cell) {
    if (!Changes[cell]) continue;
    lastX = Columns.Plotted[cell];
    const std::int64_t column = Columns.PixelColumns[cell];
    if (column == TColumnPlan::Unmappable) return false;
    if (!row) {
      try {
        row = Plan.Mapping.PixelY(y.Start);
      } catch (const TArithFault&) {
        return false;
      }
    }
    if (column >= 0 && column < Plan.Width && *row >= 0 && *row < Plan.Height)
      pixels.push_back({static_cast<std::int32_t>(column), *row, Plan.Colour});
  }
  return true;
}
