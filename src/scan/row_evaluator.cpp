#include "scan/row_evaluator.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>

namespace {

constexpr TRgb MarkColour{200, 0, 0};

} // namespace

void BeginRowMarks(TRowMarks& marks, int row, bool progressMarks) {
  marks.Row = row;
  marks.Complete = true;
  marks.Pixels.clear();
  marks.Cells.clear();
  if (!progressMarks) return;
  marks.Pixels.push_back({0, row, MarkColour});
  marks.Pixels.push_back({1, row, MarkColour});
}

namespace {

// Bit k set where cell first + k changes sign, for up to 64 cells: SignChanges
// two cells at a time. The values are finite (a stored result is), so all
// three are of one strict sign exactly when their least is above 0 or their
// greatest below.
std::uint64_t ChangesOf(const double* lowerLeft, const double* upperLeft, const double* upperRight, int count) {
  std::uint64_t same = 0;
  const __m128d zero = _mm_setzero_pd();
  int k = 0;
  for (; k + 2 <= count; k += 2) {
    const __m128d a = _mm_loadu_pd(lowerLeft + k), b = _mm_loadu_pd(upperLeft + k), c = _mm_loadu_pd(upperRight + k);
    const __m128d least = _mm_min_pd(_mm_min_pd(a, b), c), greatest = _mm_max_pd(_mm_max_pd(a, b), c);
    const __m128d oneSign = _mm_or_pd(_mm_cmpgt_pd(least, zero), _mm_cmplt_pd(greatest, zero));
    same |= static_cast<std::uint64_t>(_mm_movemask_pd(oneSign)) << k;
  }
  std::uint64_t changes = ~same & (count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1);
  if (k < count && !SignChanges(lowerLeft[k], upperLeft[k], upperRight[k])) changes &= ~(std::uint64_t{1} << k);
  return changes;
}

} // namespace

TRowEvaluator::TRowEvaluator(const TScanPlan& plan, const TColumnPlan& columns, const TRowProgram& rows)
    : Plan(plan), Columns(columns), Rows(rows), LowerLeft(columns.Plotted.size()), UpperLeft(columns.Plotted.size()),
      UpperRight(columns.Plotted.size()) {
  RegularColumns = rows.TakesLines();
  for (std::size_t cell = 0; cell < LowerLeft.size() && RegularColumns; ++cell)
    RegularColumns = rows.ColumnOf(3 * cell) == cell && rows.ColumnOf(3 * cell + 2) == cell + 1;
}

TRowRun TRowEvaluator::Run(const TRowY& y, TRowMarks& marks, std::optional<double>& lastX,
                           const std::stop_token& stop) {
  const bool evaluated = Evaluate(y, stop);
  if (stop.stop_requested()) return TRowRun::Stopped;
  if (!evaluated || !Plot(y, marks, lastX)) return TRowRun::Failed;
  return TRowRun::Done;
}

// Every corner's value; false if any evaluation fails. Evaluations have no
// side effect but on ErrorText, which the replay's first evaluation resets
// the same way, so a failed row can be run again from its start.
bool TRowEvaluator::Evaluate(const TRowY& y, const std::stop_token& stop) {
  if (y.Uniform && Rows.TakesLines()) return EvaluateLines(y, stop);
  LowerLineY.reset();
  if (Corners.empty()) {
    Corners = Columns.Corners;
    Values.resize(Corners.size());
  }
  try {
    y.Fill(Plan, Corners);
    ErrorText.clear();
    if (Rows.EvaluateRow(Corners, Values, ErrorText, stop) != Corners.size() || !ErrorText.empty()) return false;
  } catch (const TArithFault&) { return false; }
  for (std::size_t cell = 0; cell < LowerLeft.size(); ++cell) {
    LowerLeft[cell] = Values[3 * cell];
    UpperLeft[cell] = Values[3 * cell + 1];
    UpperRight[cell] = Values[3 * cell + 2];
  }
  Cells = {LowerLeft.data(), UpperLeft.data(), UpperRight.data()};
  return true;
}

// The row's two lines, the upper one taken from the row before when it is
// the same line, then the corners by cell. A line holds a few points the row
// does not evaluate (the last cell's upper right x at the lower y): where one
// of them fails, the row is run again cell by cell, which finds that it
// passes.
bool TRowEvaluator::EvaluateLines(const TRowY& y, const std::stop_token& stop) {
  if (LowerLine.empty()) {
    LowerLine.resize(Rows.LineLength());
    UpperLine.resize(Rows.LineLength());
  }
  const std::uint64_t upperBits = std::bit_cast<std::uint64_t>(y.Upper);
  const bool shared = LowerLineY == upperBits;
  if (shared) std::swap(UpperLine, LowerLine);
  LowerLineY.reset();
  if (!shared && !Rows.EvaluateLine(y.Upper, UpperLine, stop)) return false;
  if (!Rows.EvaluateLine(y.Start, LowerLine, stop)) return false;
  LowerLineY = std::bit_cast<std::uint64_t>(y.Start);
  if (RegularColumns) {
    Cells = {LowerLine.data(), UpperLine.data(), UpperLine.data() + 1};
    return true;
  }
  for (std::size_t cell = 0; cell < LowerLeft.size(); ++cell) {
    const std::uint32_t left = Rows.ColumnOf(3 * cell), right = Rows.ColumnOf(3 * cell + 2);
    LowerLeft[cell] = LowerLine[left];
    UpperLeft[cell] = UpperLine[left];
    UpperRight[cell] = UpperLine[right];
  }
  Cells = {LowerLeft.data(), UpperLeft.data(), UpperRight.data()};
  return true;
}

// The sign test of every cell, then PlotPoint where it changes, with the
// pixel columns the plan mapped once; false where PlotPoint would fault.
bool TRowEvaluator::Plot(const TRowY& y, TRowMarks& marks, std::optional<double>& lastX) const {
  std::optional<std::int32_t> row;
  const int cells = Columns.Cells();
  for (int first = 0; first < cells; first += 64) {
    std::uint64_t changes = ChangesOf(Cells.LowerLeft + first, Cells.UpperLeft + first, Cells.UpperRight + first,
                                      std::min(64, cells - first));
    for (; changes != 0; changes &= changes - 1) {
      const auto cell = static_cast<std::size_t>(first + std::countr_zero(changes));
      lastX = Columns.Plotted[cell];
      const std::int64_t column = Columns.PixelColumns[cell];
      if (column == TColumnPlan::Unmappable) return false;
      if (!row) {
        try {
          row = Plan.Mapping.PixelY(y.Start);
        } catch (const TArithFault&) { return false; }
      }
      if (column < 0 || column >= Plan.Width || *row < 0 || *row >= Plan.Height) continue;
      marks.Pixels.push_back({static_cast<std::int32_t>(column), *row, Plan.Colour});
      if (Plan.KeepCells)
        marks.Cells.push_back({static_cast<std::int32_t>(column), *row, Cells.LowerLeft[cell], Cells.UpperLeft[cell],
                               Cells.UpperRight[cell]});
    }
  }
  return true;
}
