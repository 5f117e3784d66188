#include "engine/row_program.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/block_kernels.h"
#include "engine/evaluation.h"
#include "engine/prepared_step.h"

using namespace BlockKernels;

namespace {

constexpr int X = 0, Y = 1; // variable indices, also their registers
constexpr int FirstParameter = 2;

bool SameParameters(const TVariables& a, const TVariables& b) {
  for (int v = FirstParameter; v < Evaluation::VariableCount; ++v)
    if (std::bit_cast<std::uint64_t>(a.*Evaluation::VariableFields[static_cast<std::size_t>(v)]) !=
        std::bit_cast<std::uint64_t>(b.*Evaluation::VariableFields[static_cast<std::size_t>(v)]))
      return false;
  return true;
}

} // namespace

TRowProgram::TRowProgram(const TPreparedPostfix& program, std::span<const TVariables> corners) : Program_(program) {
  TPlanning planning;
  Lines_ = Plan(corners, planning);
  if (!Lines_) return;
  const std::vector<double> columns = PlanColumns(corners, planning);
  if (!ColumnFailed_) PlanLines(columns, planning.XRegisters.size());
}

// Splits the steps by what they depend on, computes those on constants and
// parameters alone, and lays out the rows of a block: the steps on both X
// and Y, and the hoisted values they read. False when the program is not
// worth it or cannot be split (it ends without a single value, the corners'
// parameters differ, a block would need too many rows) and when a step on
// constants and parameters fails, which fails every point.
bool TRowProgram::Plan(std::span<const TVariables> corners, TPlanning& planning) {
  const TPreparedPostfix& p = Program_;
  if (p.Ending_ != TPreparedPostfix::TEnding::Value || corners.empty()) return false;
  for (const TVariables& corner : corners)
    if (!SameParameters(corner, corners[0])) return false;
  const std::size_t registers = p.FirstConstant_ + p.ConstantCount_;
  Base_.assign(registers, 0.0);
  for (int v = FirstParameter; v < Evaluation::VariableCount; ++v)
    Base_[static_cast<std::size_t>(TPreparedPostfix::VariableBase + v)] =
        corners[0].*Evaluation::VariableFields[static_cast<std::size_t>(v)];
  std::copy_n(p.Constants_.begin(), p.ConstantCount_, Base_.data() + p.FirstConstant_);
  std::vector<std::uint8_t>& depends = planning.Depends;
  depends.assign(registers, 0);
  depends[TPreparedPostfix::VariableBase + X] = OnX;
  depends[TPreparedPostfix::VariableBase + Y] = OnY;
  planning.Rows.assign(registers, -1);
  for (const TStep& step : p.Steps_) {
    const std::uint8_t on = depends[step.Target] = depends[step.Left] | depends[step.Right];
    if (on == 0) {
      // Computed now; a failure fails every point, which EvaluateRow leaves
      // to the program, and no line is taken.
      if (!RunSteps({&step, 1}, Base_.data())) return false;
    } else if (on == OnX) {
      planning.XSteps.push_back(step);
    } else if (on == OnY) {
      YSteps_.push_back(step);
    } else {
      TStep inBlock = step;
      inBlock.Left = static_cast<std::uint16_t>(BlockRow(step.Left, planning));
      inBlock.Right = static_cast<std::uint16_t>(BlockRow(step.Right, planning));
      inBlock.Target = static_cast<std::uint16_t>(planning.Rows[step.Target] = static_cast<std::int16_t>(RowCount_++));
      BlockSteps_.push_back(inBlock);
    }
  }
  ResultRow_ = static_cast<std::uint16_t>(BlockRow(p.Result_, planning));
  return RowCount_ <= MaxRows;
}

// The block row holding a register, given one on first use: a step on both
// has its row already; a hoisted value is gathered into one.
int TRowProgram::BlockRow(std::size_t at, TPlanning& planning) {
  std::vector<std::int16_t>& rows = planning.Rows;
  if (rows[at] >= 0) return rows[at];
  TGather gather{TGather::TSource::Uniform, static_cast<std::uint16_t>(RowCount_), 0, Base_[at]};
  std::vector<std::uint16_t>* hoisted = planning.Depends[at] == OnX   ? &planning.XRegisters
                                        : planning.Depends[at] == OnY ? &YRegisters_
                                                                      : nullptr;
  if (hoisted) {
    gather.Source = hoisted == &planning.XRegisters ? TGather::TSource::Column : TGather::TSource::Y;
    gather.Index = static_cast<std::uint16_t>(hoisted->size());
    hoisted->push_back(static_cast<std::uint16_t>(at));
  }
  Gathers_.push_back(gather);
  rows[at] = static_cast<std::int16_t>(RowCount_);
  return RowCount_++;
}

// Steps over a full set of the program's registers; false at the first
// that fails its domain test or raises.
bool TRowProgram::RunSteps(std::span<const TStep> steps, double* r) const {
  try {
    for (const TStep& step : steps)
      if (!TPreparedPostfix::Apply(step, r[step.Left], r[step.Right], r[step.Target])) return false;
  } catch (const TArithFault&) { return false; }
  return true;
}

void TRowProgram::CopyBase(double* registers) const { std::copy(Base_.begin(), Base_.end(), registers); }

// The steps on X alone for each distinct x of the corners, once per scan;
// returns the values of the planned XRegisters, column after column.
// Neighbouring corners share their x, so a repeat of one of the last two is
// the same column. Once a column fails every line fails, and only where the
// columns lie is still wanted.
std::vector<double> TRowProgram::PlanColumns(std::span<const TVariables> corners, const TPlanning& planning) {
  const TPreparedPostfix& p = Program_;
  const auto used = std::span(p.UsedVariables_).first(p.UsedVariableCount_);
  const bool readsX = std::find(used.begin(), used.end(), X) != used.end();
  ColumnOf_.resize(corners.size());
  std::vector<std::uint64_t> xs;
  std::vector<double> r(Base_.size()), columns;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const std::uint64_t bits = readsX ? std::bit_cast<std::uint64_t>(corners[i].VarX) : 0;
    const std::size_t n = xs.size();
    if (n >= 1 && xs[n - 1] == bits) {
      ColumnOf_[i] = static_cast<std::uint32_t>(n - 1);
      continue;
    }
    if (n >= 2 && xs[n - 2] == bits) {
      ColumnOf_[i] = static_cast<std::uint32_t>(n - 2);
      continue;
    }
    ColumnOf_[i] = static_cast<std::uint32_t>(n);
    xs.push_back(bits);
    if (ColumnFailed_) continue;
    CopyBase(r.data());
    r[TPreparedPostfix::VariableBase + X] = corners[i].VarX;
    ColumnFailed_ = !RunSteps(planning.XSteps, r.data());
    for (const std::uint16_t reg : planning.XRegisters) columns.push_back(r[reg]);
  }
  ColumnCount_ = xs.size();
  return columns;
}

// The hoisted rows of a line's blocks on X and constants, ChunkCorners
// columns to a block, laid out once from the columns' values, columnWidth
// to a column.
void TRowProgram::PlanLines(const std::vector<double>& columns, std::size_t columnWidth) {
  const std::size_t parts = (ColumnCount_ + ChunkCorners - 1) / ChunkCorners;
  LineRows_.assign(parts * Gathers_.size() * ChunkCorners, 0.0);
  for (std::size_t part = 0; part < parts; ++part) {
    for (std::size_t g = 0; g < Gathers_.size(); ++g) {
      double* const row = LineRows_.data() + (part * Gathers_.size() + g) * ChunkCorners;
      if (Gathers_[g].Source == TGather::TSource::Uniform) std::fill_n(row, ChunkCorners, Gathers_[g].Value);
      if (Gathers_[g].Source != TGather::TSource::Column) continue;
      for (std::size_t c = 0; c < ChunkCorners && part * ChunkCorners + c < ColumnCount_; ++c)
        row[c] = columns[(part * ChunkCorners + c) * columnWidth + Gathers_[g].Index];
    }
  }
}

// EvaluateMany over parts of the corners, with a look at the stop request
// between them.
std::size_t TRowProgram::EvaluateRow(std::span<const TVariables> corners, std::span<double> values,
                                     std::string& ErrorText, const std::stop_token& stop) const {
  corners = corners.first(std::min(corners.size(), values.size()));
  for (std::size_t start = 0; start < corners.size(); start += ChunkCorners) {
    if (stop.stop_requested()) return start;
    const std::size_t size = std::min<std::size_t>(ChunkCorners, corners.size() - start);
    const std::size_t made =
        Program_.EvaluateMany(corners.subspan(start, size), values.subspan(start, size), ErrorText);
    if (made != size || !ErrorText.empty()) return start + made;
  }
  return corners.size();
}

// The registers on Y alone that the block reads, at y; false when a step on
// Y alone fails there.
bool TRowProgram::HoistY(double y, double* values) const {
  TPreparedPostfix::TRegisters registers(Base_.size());
  double* const r = &registers[0];
  CopyBase(r);
  r[TPreparedPostfix::VariableBase + Y] = y;
  if (!RunSteps(YSteps_, r)) return false;
  for (std::size_t k = 0; k < YRegisters_.size(); ++k) values[k] = r[YRegisters_[k]];
  return true;
}

bool TRowProgram::EvaluateLine(double y, std::span<double> values, const std::stop_token& stop) const {
  if (!Lines_ || ColumnFailed_ || values.size() != ColumnCount_) return false;
  double yValues[MaxRows];
  if (!HoistY(y, yValues)) return false;
  alignas(64) double block[MaxRows][ChunkCorners];
  const double* in[MaxRows];
  double* out[MaxRows];
  for (int row = 0; row < RowCount_; ++row) in[row] = out[row] = block[row];
  for (const TGather& gather : Gathers_)
    if (gather.Source == TGather::TSource::Y) std::fill_n(block[gather.Row], ChunkCorners, yValues[gather.Index]);
  for (std::size_t start = 0; start < ColumnCount_; start += ChunkCorners) {
    if (stop.stop_requested()) return false;
    const double* const rows = LineRows_.data() + start * Gathers_.size();
    for (std::size_t g = 0; g < Gathers_.size(); ++g)
      if (Gathers_[g].Source != TGather::TSource::Y) in[Gathers_[g].Row] = rows + g * ChunkCorners;
    const int count = static_cast<int>(std::min<std::size_t>(ChunkCorners, ColumnCount_ - start));
    if (!RunBlock(count, in, out)) return false;
    std::copy_n(in[ResultRow_], count, values.begin() + static_cast<std::ptrdiff_t>(start));
  }
  return true;
}

// The steps on both X and Y over a block of points, never raising: false if
// any point fails or would raise.
bool TRowProgram::RunBlock(int count, const double* const* in, double* const* out) const {
  using namespace Operations;
  bool passed = true;
  try {
    for (const TStep& step : BlockSteps_) {
      double* const target = out[step.Target];
      const double* const left = in[step.Left];
      const double* const right = in[step.Right];
      if (RunSimpleStep(step.Opcode, count, target, left, right, passed)) {
      } else if (step.Opcode == TOp::WholePower &&
                 std::abs(std::int64_t{step.Count}) <= std::int64_t{ExactPowerProducts}) {
        passed &= InterleavedPower(count, target, left, step.Count);
      } else {
        for (int q = 0; q < count; ++q)
          if (!TPreparedPostfix::Apply(step, left[q], right[q], target[q])) return false;
      }
      if (!passed) return false;
    }
  } catch (const TArithFault&) { return false; }
  return true;
}
