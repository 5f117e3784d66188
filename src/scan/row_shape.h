#pragma once
// The shape every row of a scan shares. The x side of a row's cells is the
// same in every row: planned once per scan. The y side of a row follows from
// the y it starts at, and the next row's y from the row before: the rows'
// VarY sequence, formed ahead of the rows by whoever needs it.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/variables.h"

struct TScanPlan;

struct TColumnPlan {
  // A plotted x whose pixel column lies outside 32 bits: PlotPoint faults there.
  static constexpr std::int64_t Unmappable = std::numeric_limits<std::int64_t>::min();

  std::vector<TVariables> Corners;        // three per cell; VarY is filled per row
  std::vector<double> Plotted;            // the x each cell plots at
  std::vector<std::int64_t> PixelColumns; // PixelX of each plotted x, or Unmappable
  double EndX = 0.0;                      // VarX after a row

  // Nothing when the loop arithmetic itself faults: such a scan runs cell by
  // cell so that the fault comes exactly where it arises.
  static std::optional<TColumnPlan> Make(const TScanPlan& plan);

  int Cells() const { return static_cast<int>(Plotted.size()); }
};

// The y side of one row of `cells` cells. Going up and back down by StepY
// rounds to the same lower y after a cell or two; from then on every cell has
// the same two. Usually that holds from the first cell on (Uniform).
struct TRowY {
  double Start = 0.0;  // VarY at the row's start: the first cell's lower y
  double Upper = 0.0;  // the first cell's upper y
  double End = 0.0;    // the lower y the row leaves in VarY
  bool Uniform = true; // every cell at Start and Upper

  // Raises TArithFault where the cell-by-cell row would move VarY into one.
  static TRowY Of(const TScanPlan& plan, double start, int cells);
  // Every cell's lower y into its first corner, its upper y into the other two.
  void Fill(const TScanPlan& plan, std::vector<TVariables>& corners) const;
};

// VarY moved from the row that ended at y to the next one; false when the
// rows end there (rowsBegun counts the rows so far). Raises TArithFault where
// the move faults.
bool NextRowY(const TScanPlan& plan, double& y, int rowsBegun);
