#include "scan/row_shape.h"

#include <bit>
#include <cstdint>

#include "engine/operations.h"
#include "scan/scan.h"

// VarX and VarY move by the equation's own "+" and "-": formed in extended
// precision and rounded once when stored.
using Operations::Add;
using Operations::Subtract;

std::optional<TColumnPlan> TColumnPlan::Make(const TScanPlan& plan) {
  TColumnPlan columns;
  TVariables corner = plan.Start;
  try {
    double x = plan.XMin;
    do {
      corner.VarX = x;
      columns.Corners.push_back(corner); // lower left
      columns.Corners.push_back(corner); // upper left
      corner.VarX = Add(x, plan.StepX);
      columns.Corners.push_back(corner); // upper right
      x = Subtract(corner.VarX, plan.StepX);
      columns.Plotted.push_back(x);
      x = Add(x, plan.StepX);
    } while (static_cast<long double>(plan.XMax) - plan.StepX >= x && columns.Cells() < plan.Width);
    columns.EndX = x;
  } catch (const TArithFault&) { return std::nullopt; }
  columns.PixelColumns.reserve(columns.Plotted.size());
  for (const double x : columns.Plotted) {
    try {
      columns.PixelColumns.push_back(plan.Mapping.PixelX(x));
    } catch (const TArithFault&) { columns.PixelColumns.push_back(Unmappable); }
  }
  return columns;
}

TRowY TRowY::Of(const TScanPlan& plan, double start, int cells) {
  TRowY row{start, Add(start, plan.StepY), start, true};
  row.End = Subtract(row.Upper, plan.StepY);
  // The same bits: a -0 start comes back as +0, a point of its own.
  if (std::bit_cast<std::uint64_t>(row.End) == std::bit_cast<std::uint64_t>(start)) return row;
  row.Uniform = false;
  double upper = row.Upper;
  for (int cell = 1; cell < cells; ++cell) {
    const double lower = row.End;
    upper = Add(lower, plan.StepY);
    row.End = Subtract(upper, plan.StepY);
    if (row.End == lower) break;
  }
  return row;
}

void TRowY::Fill(const TScanPlan& plan, std::vector<TVariables>& corners) const {
  double y = Start, upper = Upper;
  bool settled = Uniform;
  for (std::size_t i = 0; i < corners.size(); i += 3) {
    corners[i].VarY = y;
    if (!settled) {
      upper = Add(y, plan.StepY);
      const double lower = Subtract(upper, plan.StepY);
      settled = lower == y;
      y = lower;
    }
    corners[i + 1].VarY = upper;
    corners[i + 2].VarY = upper;
  }
}

bool NextRowY(const TScanPlan& plan, double& y, int rowsBegun) {
  y = Subtract(y, plan.StepY);
  if (static_cast<long double>(plan.YMin) + plan.StepY > y) return false;
  // Steps that vanish against the spacing of doubles near the bounds would
  // never end the rows; ordinary windows end on the test above.
  return rowsBegun < plan.Height;
}
