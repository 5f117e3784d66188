#pragma once
// One row of the scan evaluated at once, on whichever thread runs it: its
// corners' values, the sign test and the curve pixels it plots. Each thread
// has its own evaluator (O(width) state, allocated once); the plan, the
// columns and the row program are shared and only read. Rows run one after
// the other on one evaluator share their common line.
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/row_program.h"
#include "scan/row_shape.h"
#include "scan/scan.h"

// No change unless the products first * second and second * third are both
// greater than 0. They are formed in extended precision, whose range holds the
// product of any two doubles, so a product is positive exactly when its two
// values are non-zero and of one sign: the signs alone decide.
inline bool SignChanges(double first, double second, double third) {
  const bool positive = (first > 0) & (second > 0) & (third > 0);
  const bool negative = (first < 0) & (second < 0) & (third < 0);
  return !(positive | negative);
}

// A row's marks before its cells: the two progress marks at its left end,
// unless the plan draws none.
void BeginRowMarks(TRowMarks& marks, int row, bool progressMarks = true);

enum class TRowRun {
  Done,    // every evaluation passed and every plotted pixel mapped
  Failed,  // something in the row fails: the cell-by-cell row finds what and where
  Stopped, // a stop request came first
};

class TRowEvaluator {
public:
  // The plan, the columns and the row program must outlive this.
  TRowEvaluator(const TScanPlan& plan, const TColumnPlan& columns, const TRowProgram& rows);

  // The row at y: its curve pixels appended to marks.Pixels in the order the
  // scan plots them (and their cells to marks.Cells when the plan keeps
  // them), and the x of its last sign change in lastX (untouched if it has
  // none). After Failed or Stopped the appended marks and lastX are to be
  // dropped. Raises only std::bad_alloc.
  TRowRun Run(const TRowY& y, TRowMarks& marks, std::optional<double>& lastX, const std::stop_token& stop);

private:
  bool Evaluate(const TRowY& y, const std::stop_token& stop);
  bool EvaluateLines(const TRowY& y, const std::stop_token& stop);
  bool Plot(const TRowY& y, TRowMarks& marks, std::optional<double>& lastX) const;

  const TScanPlan& Plan;
  const TColumnPlan& Columns;
  const TRowProgram& Rows;
  // The values of the row's lower and upper line by column, and of the
  // corners by cell where they must be gathered. The lower line is kept for
  // the next row, whose upper line it usually is.
  std::vector<double> LowerLine, UpperLine;
  std::optional<std::uint64_t> LowerLineY; // the bits of the kept lower line's y
  std::vector<double> LowerLeft, UpperLeft, UpperRight;
  // Where the last row's corners are by cell: in the arrays above, or, when
  // every cell's left x is column `cell` and its right x the next one, in
  // the lines themselves.
  struct TCells {
    const double *LowerLeft = nullptr, *UpperLeft = nullptr, *UpperRight = nullptr;
  } Cells;
  bool RegularColumns = false;
  // For rows not in the shaped form, made on first use: the corners and
  // their values in the corners' order.
  std::vector<TVariables> Corners;
  std::vector<double> Values;
  std::string ErrorText;
};
