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
    if (std::bit_cast<std::uint64_t>(a.*Evaluation::VariableFields[v]) !=
        std::bit_cast<std::uint64_t>(b.*Evaluation::VariableFields[v]))
      return false;
  return true;
}

} // namespace

TRowProgram::TRowProgram(const TPreparedPostfix& program, std::span<const TVariables> corners) : Program_(program) {
  Hoists_ = Plan(corners);
  if (Hoists_ && !UniformFailed_) {
    PlanColumns(corners);
    PlanChunks();
    PlanLines();
  }
}

// Splits the steps by what they depend on, computes those on constants and
// parameters alone, and lays out the rows of a block: the steps on both X
// and Y, and the hoisted values they read. False when the program is not
// worth it or cannot be split (it ends without a single value, the corners'
// parameters differ, a block would need too many rows).
bool TRowProgram::Plan(std::span<const TVariables> corners) {
  const TPreparedPostfix& p = Program_;
  if (p.Ending_ != TPreparedPostfix::TEnding::Value || corners.empty()) return false;
  for (const TVariables& corner : corners)
    if (!SameParameters(corner, corners[0])) return false;
  Base_.assign(RegisterCount, 0.0);
  for (int v = FirstParameter; v < Evaluation::VariableCount; ++v)
    Base_[TPreparedPostfix::VariableBase + v] = corners[0].*Evaluation::VariableFields[v];
  std::copy_n(p.Constants_.begin(), p.ConstantCount_, Base_.begin() + TPreparedPostfix::ConstantBase);
  const auto reads = [&](int v) {
    return std::find(p.UsedVariables_.begin(), p.UsedVariables_.begin() + p.UsedVariableCount_, v) !=
           p.UsedVariables_.begin() + p.UsedVariableCount_;
  };
  ReadsX_ = reads(X);
  ReadsY_ = reads(Y);
  Depends_[TPreparedPostfix::VariableBase + X] = OnX;
  Depends_[TPreparedPostfix::VariableBase + Y] = OnY;

  std::vector<std::int16_t> rows(RegisterCount, -1);
  for (int i = 0; i < p.StepCount_; ++i) {
    const TStep& step = p.Steps_[i];
    const std::uint8_t depends = Depends_[step.Target] = Depends_[step.Left] | Depends_[step.Right];
    if (depends == 0) {
      // Computed now; a failure fails every point, and EvaluateRow leaves
      // all of them to the program.
      const std::vector<std::uint16_t> alone{static_cast<std::uint16_t>(i)};
      if (!RunSteps(alone, Base_.data())) {
        UniformFailed_ = true;
        return true;
      }
    } else if (depends == OnX) {
      XSteps_.push_back(static_cast<std::uint16_t>(i));
    } else if (depends == OnY) {
      YSteps_.push_back(static_cast<std::uint16_t>(i));
    } else {
      TStep inBlock = step;
      inBlock.Left = static_cast<std::uint16_t>(BlockRow(step.Left, rows));
      inBlock.Right = static_cast<std::uint16_t>(BlockRow(step.Right, rows));
      inBlock.Target = static_cast<std::uint16_t>(rows[step.Target] = static_cast<std::int16_t>(RowCount_++));
      BlockSteps_.push_back(inBlock);
    }
  }
  ResultRow_ = static_cast<std::uint16_t>(BlockRow(p.Result_, rows));
  return RowCount_ <= MaxRows;
}

// The block row holding a register, given one on first use: a step on both
// has its row already; a hoisted value is gathered into one.
int TRowProgram::BlockRow(std::uint16_t reg, std::vector<std::int16_t>& rows) {
  if (rows[reg] >= 0) return rows[reg];
  TGather gather{TGather::TSource::Uniform, static_cast<std::uint16_t>(RowCount_), 0, Base_[reg]};
  std::vector<std::uint16_t>* hoisted = Depends_[reg] == OnX   ? &XRegisters_
                                        : Depends_[reg] == OnY ? &YRegisters_
                                                               : nullptr;
  if (hoisted) {
    gather.Source = hoisted == &XRegisters_ ? TGather::TSource::Column : TGather::TSource::Y;
    gather.Index = static_cast<std::uint16_t>(hoisted->size());
    hoisted->push_back(reg);
  }
  Gathers_.push_back(gather);
  rows[reg] = static_cast<std::int16_t>(RowCount_);
  return RowCount_++;
}

// The given steps of the program on a full set of registers; false at the
// first that fails its domain test or raises.
bool TRowProgram::RunSteps(const std::vector<std::uint16_t>& steps, double* r) const {
  try {
    for (const std::uint16_t i : steps) {
      const TStep& step = Program_.Steps_[i];
      if (!TPreparedPostfix::Apply(step, r[step.Left], r[step.Right], r[step.Target])) return false;
    }
  } catch (const TArithFault&) { return false; }
  return true;
}

// Only the registers in use: the variables and steps, then the constants.
void TRowProgram::CopyBase(double* registers) const {
  std::copy_n(Base_.begin(), TPreparedPostfix::TemporaryBase + Program_.StepCount_, registers);
  std::copy_n(Base_.begin() + TPreparedPostfix::ConstantBase, Program_.ConstantCount_,
              registers + TPreparedPostfix::ConstantBase);
}

// The steps on X alone for each distinct x of the corners, once per scan.
// Neighbouring corners share their x, so a repeat of one of the last two is
// the same column.
void TRowProgram::PlanColumns(std::span<const TVariables> corners) {
  ColumnOf_.resize(corners.size());
  std::vector<std::uint64_t> xs;
  std::vector<double> r(RegisterCount);
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const std::uint64_t bits = ReadsX_ ? std::bit_cast<std::uint64_t>(corners[i].VarX) : 0;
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
    CopyBase(r.data());
    r[TPreparedPostfix::VariableBase + X] = corners[i].VarX;
    const bool passed = RunSteps(XSteps_, r.data());
    ColumnFailed_.push_back(!passed);
    for (const std::uint16_t reg : XRegisters_) ColumnTable_.push_back(passed ? r[reg] : 0.0);
  }
  ColumnCount_ = xs.size();
  AnyColumnFailed_ = std::find(ColumnFailed_.begin(), ColumnFailed_.end(), 1) != ColumnFailed_.end();
}

void TRowProgram::PlanChunks() {
  const std::size_t columnWidth = XRegisters_.size();
  for (std::size_t start = 0; start < ColumnOf_.size(); start += ChunkCorners) {
    const int n = static_cast<int>(std::min<std::size_t>(ChunkCorners, ColumnOf_.size() - start));
    TChunkPlan& plan = Chunks_.emplace_back();
    std::uint32_t column[ChunkCorners], pointColumn[ChunkCorners];
    for (int i = 0; i < n; ++i) {
      column[i] = ColumnOf_[start + i];
      plan.ColumnFailed = plan.ColumnFailed || ColumnFailed_[column[i]];
      const std::uint8_t upper = i % 3 != 0;
      const auto same = [&](int j) { return column[j] == column[i] && (j % 3 != 0) == upper; };
      if (i >= 1 && same(i - 1)) {
        plan.PointOf[i] = plan.PointOf[i - 1];
      } else if (i >= 2 && same(i - 2)) {
        plan.PointOf[i] = plan.PointOf[i - 2];
      } else {
        pointColumn[plan.Points] = column[i];
        plan.Upper[plan.Points] = upper;
        plan.PointOf[i] = static_cast<std::uint8_t>(plan.Points++);
      }
    }
    plan.Rows.assign(Gathers_.size() * ChunkCorners, 0.0);
    for (std::size_t g = 0; g < Gathers_.size(); ++g) {
      double* const row = plan.Rows.data() + g * ChunkCorners;
      if (Gathers_[g].Source == TGather::TSource::Uniform) std::fill_n(row, plan.Points, Gathers_[g].Value);
      if (Gathers_[g].Source != TGather::TSource::Column || plan.ColumnFailed) continue;
      for (int q = 0; q < plan.Points; ++q) row[q] = ColumnTable_[pointColumn[q] * columnWidth + Gathers_[g].Index];
    }
  }
}

// The hoisted rows of a line's blocks on X and constants, ChunkCorners
// columns to a block, laid out once.
void TRowProgram::PlanLines() {
  const std::size_t columnWidth = XRegisters_.size();
  const std::size_t parts = (ColumnCount_ + ChunkCorners - 1) / ChunkCorners;
  LineRows_.assign(parts * Gathers_.size() * ChunkCorners, 0.0);
  for (std::size_t part = 0; part < parts; ++part) {
    for (std::size_t g = 0; g < Gathers_.size(); ++g) {
      double* const row = LineRows_.data() + (part * Gathers_.size() + g) * ChunkCorners;
      if (Gathers_[g].Source == TGather::TSource::Uniform) std::fill_n(row, ChunkCorners, Gathers_[g].Value);
      if (Gathers_[g].Source != TGather::TSource::Column || AnyColumnFailed_) continue;
      for (std::size_t c = 0; c < ChunkCorners && part * ChunkCorners + c < ColumnCount_; ++c)
        row[c] = ColumnTable_[(part * ChunkCorners + c) * columnWidth + Gathers_[g].Index];
    }
  }
}

// The entry of the cache holding y's hoisted values, computing them when y
// is new; -1 when the cache is full.
int TRowProgram::FindY(double y, TYCache& cache) const {
  const std::uint64_t bits = ReadsY_ ? std::bit_cast<std::uint64_t>(y) : 0;
  for (int e = 0; e < cache.Count; ++e)
    if (cache.Entries[e].Bits == bits) return e;
  if (cache.Count == YCacheSize) return -1;
  TYEntry& entry = cache.Entries[cache.Count];
  double r[RegisterCount];
  CopyBase(r);
  r[TPreparedPostfix::VariableBase + Y] = y;
  entry.Bits = bits;
  entry.Failed = !RunSteps(YSteps_, r);
  for (std::size_t k = 0; k < YRegisters_.size() && !entry.Failed; ++k) entry.Values[k] = r[YRegisters_[k]];
  return cache.Count++;
}

std::size_t TRowProgram::EvaluateRow(std::span<const TVariables> corners, std::span<double> values,
                                     std::string& ErrorText, const std::stop_token& stop) const {
  const std::size_t count = std::min(corners.size(), values.size());
  if (!Hoists_ || UniformFailed_ || count == 0 || corners.size() != ColumnOf_.size())
    return EvaluateInParts(corners.first(count), values, ErrorText, stop);
  if (!Evaluation::ClearUnlessCompileMessage(ErrorText)) {
    values[0] = Evaluation::NoValue; // the first call keeps the message and stops the run
    return 1;
  }
  TYCache cache;
  for (std::size_t start = 0; start < count; start += ChunkCorners) {
    if (stop.stop_requested()) return start;
    const std::size_t size = std::min<std::size_t>(ChunkCorners, count - start);
    const auto chunk = corners.subspan(start, size);
    if (EvaluateShapedChunk(chunk, Chunks_[start / ChunkCorners], values.subspan(start, size), cache) ||
        EvaluateChunk(chunk, start, values.subspan(start, size), cache))
      continue;
    // Something failed in this part: the program itself finds where and how.
    const std::size_t made = Program_.EvaluateMany(chunk, values.subspan(start, size), ErrorText);
    if (!ErrorText.empty()) return start + made;
  }
  return count;
}

// EvaluateMany over parts of the corners, with a look at the stop request
// between them.
std::size_t TRowProgram::EvaluateInParts(std::span<const TVariables> corners, std::span<double> values,
                                         std::string& ErrorText, const std::stop_token& stop) const {
  for (std::size_t start = 0; start < corners.size(); start += ChunkCorners) {
    if (stop.stop_requested()) return start;
    const std::size_t size = std::min<std::size_t>(ChunkCorners, corners.size() - start);
    const std::size_t made =
        Program_.EvaluateMany(corners.subspan(start, size), values.subspan(start, size), ErrorText);
    if (made != size || !ErrorText.empty()) return start + made;
  }
  return corners.size();
}

// A part of a row in the scan's shape, with its points laid out beforehand;
// false, with no value stored, when it has another shape or anything fails.
bool TRowProgram::EvaluateShapedChunk(std::span<const TVariables> corners, const TChunkPlan& plan,
                                      std::span<double> values, TYCache& cache) const {
  const int n = static_cast<int>(corners.size());
  if (plan.ColumnFailed || n < 2) return false;
  const std::uint64_t lower = std::bit_cast<std::uint64_t>(corners[0].VarY);
  const std::uint64_t upper = std::bit_cast<std::uint64_t>(corners[1].VarY);
  const auto at = [&](int i, std::uint64_t bits) { return std::bit_cast<std::uint64_t>(corners[i].VarY) == bits; };
  bool shaped = n % 3 == 0;
  for (int i = 0; i < n; i += 3) shaped = shaped && at(i, lower) && at(i + 1, upper) && at(i + 2, upper);
  if (!shaped) return false;
  if (cache.Count + 2 > YCacheSize) cache.Count = 0;
  const int entries[2] = {FindY(corners[0].VarY, cache), FindY(corners[1].VarY, cache)};
  TBlock block;
  const double* const result = RunShapedChunk(plan, cache.Entries[entries[0]], cache.Entries[entries[1]], block);
  if (!result) return false;
  for (int i = 0; i < n; ++i) values[i] = result[plan.PointOf[i]];
  return true;
}

bool TRowProgram::EvaluateLine(double y, std::span<double> values, const std::stop_token& stop) const {
  if (!TakesLines() || AnyColumnFailed_ || values.size() != ColumnCount_) return false;
  TYCache cache;
  const TYEntry& entry = cache.Entries[FindY(y, cache)];
  if (entry.Failed) return false;
  TBlock block;
  const double* in[MaxRows];
  double* out[MaxRows];
  for (int row = 0; row < RowCount_; ++row) in[row] = out[row] = block.Rows[row];
  for (const TGather& gather : Gathers_)
    if (gather.Source == TGather::TSource::Y)
      std::fill_n(block.Rows[gather.Row], ChunkCorners, entry.Values[gather.Index]);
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

// A part of a row in the scan's shape, at the hoisted values of its lower and
// upper y: the block's result row, or nothing when anything fails.
const double* TRowProgram::RunShapedChunk(const TChunkPlan& plan, const TYEntry& lower, const TYEntry& upper,
                                          TBlock& block) const {
  if (plan.ColumnFailed || lower.Failed || upper.Failed) return nullptr;
  const double* in[MaxRows];
  double* out[MaxRows];
  for (int row = 0; row < RowCount_; ++row) in[row] = out[row] = block.Rows[row];
  for (std::size_t g = 0; g < Gathers_.size(); ++g) {
    const TGather& gather = Gathers_[g];
    if (gather.Source != TGather::TSource::Y) {
      in[gather.Row] = plan.Rows.data() + g * ChunkCorners;
      continue;
    }
    const double at[2] = {lower.Values[gather.Index], upper.Values[gather.Index]};
    for (int q = 0; q < plan.Points; ++q) block.Rows[gather.Row][q] = at[plan.Upper[q]];
  }
  if (!RunBlock(plan.Points, in, out)) return nullptr;
  return in[ResultRow_];
}

// One part of a row: its distinct points (by column and y) as one block.
// False, with no value stored, when a hoisted value it needs has failed or
// the block does.
bool TRowProgram::EvaluateChunk(std::span<const TVariables> corners, std::size_t first, std::span<double> values,
                                TYCache& cache) const {
  const int n = static_cast<int>(corners.size());
  if (cache.Count == YCacheSize) cache.Count = 0;
  std::uint32_t column[ChunkCorners], pointColumn[ChunkCorners];
  int entry[ChunkCorners], pointEntry[ChunkCorners], pointOf[ChunkCorners];
  int points = 0;
  for (int i = 0; i < n; ++i) {
    column[i] = ColumnOf_[first + i];
    entry[i] = FindY(corners[i].VarY, cache);
    if (ColumnFailed_[column[i]] || entry[i] < 0 || cache.Entries[entry[i]].Failed) return false;
    if (i >= 1 && column[i - 1] == column[i] && entry[i - 1] == entry[i]) {
      pointOf[i] = pointOf[i - 1];
    } else if (i >= 2 && column[i - 2] == column[i] && entry[i - 2] == entry[i]) {
      pointOf[i] = pointOf[i - 2];
    } else {
      pointColumn[points] = column[i];
      pointEntry[points] = entry[i];
      pointOf[i] = points++;
    }
  }
  alignas(64) double rows[MaxRows][ChunkCorners];
  const std::size_t columnWidth = XRegisters_.size();
  for (const TGather& gather : Gathers_) {
    double* const row = rows[gather.Row];
    switch (gather.Source) {
    case TGather::TSource::Column:
      for (int q = 0; q < points; ++q) row[q] = ColumnTable_[pointColumn[q] * columnWidth + gather.Index];
      break;
    case TGather::TSource::Y:
      for (int q = 0; q < points; ++q) row[q] = cache.Entries[pointEntry[q]].Values[gather.Index];
      break;
    case TGather::TSource::Uniform: std::fill_n(row, points, gather.Value); break;
    }
  }
  const double* in[MaxRows];
  double* out[MaxRows];
  for (int row = 0; row < RowCount_; ++row) in[row] = out[row] = rows[row];
  if (!RunBlock(points, in, out)) return false;
  const double* const result = rows[ResultRow_];
  for (int i = 0; i < n; ++i) values[i] = result[pointOf[i]];
  return true;
}

// The steps on both X and Y over a block of points, never raising: false if
// any point fails or would raise.
bool TRowProgram::RunBlock(int count, const double* const* in, double* const* out) const {
  using namespace Operations;
  using TOpcode = TPreparedPostfix::TOpcode;
  bool passed = true;
  try {
    for (const TStep& step : BlockSteps_) {
      double* const target = out[step.Target];
      const double* const left = in[step.Left];
      const double* const right = in[step.Right];
      if (RunSimpleStep(step.Opcode, count, target, left, right, passed)) {
      } else if (step.Opcode == TOpcode::WholePower &&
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
