// EvaluateMany: the steps of a program run over a block of points at a time.
// One evaluation alone is bound by the latency of rounding every result
// through memory; across a block the points are independent, so the
// processor overlaps them and the cost per point falls to the arithmetic.
// The block never raises and never stops early: any result that StoreDouble
// would refuse and any failed divisor test only marks the block, which is then
// evaluated again point by point to find, with Evaluate itself, the first
// failure and report it exactly as separate calls would.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/block_kernels.h"
#include "engine/evaluation.h"
#include "engine/prepared.h"

using namespace BlockKernels;

bool TPreparedPostfix::IsBlockOperation(TOp opcode) { return OperationTable::Has(opcode, OpFlag::Block); }

std::size_t TPreparedPostfix::EvaluateMany(std::span<const TVariables> points, std::span<double> values,
                                           std::string& ErrorText) const {
  const std::size_t count = std::min(points.size(), values.size());
  points = points.first(count);
  if (!RunsInBlocks_ || count == 0) return EvaluateEach(points, values, ErrorText);
  if (!Evaluation::ClearUnlessCompileMessage(ErrorText)) {
    values[0] = Evaluation::NoValue; // the first call keeps the message and stops the run
    return 1;
  }
  for (std::size_t start = 0; start < count; start += BlockPoints) {
    const std::size_t size = std::min<std::size_t>(BlockPoints, count - start);
    if (EvaluateBlock(points.subspan(start, size), values.subspan(start, size))) continue;
    const std::size_t made = EvaluateEach(points.subspan(start, size), values.subspan(start, size), ErrorText);
    if (!ErrorText.empty()) return start + made;
  }
  return count;
}

std::size_t TPreparedPostfix::EvaluateEach(std::span<const TVariables> points, std::span<double> values,
                                           std::string& ErrorText) const {
  // No operand is ever a NaN, so this pattern matches none before it is set.
  // Only the slots of the steps are ever read.
  TMemo memo(Steps_.size());
  const TStepMemo unset{std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()), 0.0};
  std::fill_n(&memo[0], Steps_.size(), unset);
  for (std::size_t i = 0; i < points.size(); ++i) {
    values[i] = Run<true>(points[i], ErrorText, &memo);
    if (!ErrorText.empty()) return i + 1;
  }
  return points.size();
}

bool TPreparedPostfix::EvaluateBlock(std::span<const TVariables> points, std::span<double> values) const {
  using namespace Operations;
  const int count = static_cast<int>(points.size());
  alignas(64) double rows[BlockRows][BlockPoints];
  for (std::size_t i = 0; i < UsedVariableCount_; ++i) {
    const int variable = UsedVariables_[i];
    for (std::size_t p = 0; p < points.size(); ++p)
      rows[VariableBase + variable][p] = points[p].*Evaluation::VariableFields[static_cast<std::size_t>(variable)];
  }
  for (std::size_t k = 0; k < ConstantCount_; ++k) std::fill_n(rows[FirstConstant_ + k], count, Constants_[k]);
  bool passed = true;
  for (const TStep& step : Steps_) {
    double* const target = rows[step.Target];
    const double* const left = rows[step.Left];
    const double* const right = rows[step.Right];
    // Only block operations come here: RunsInBlocks_ keeps the others out.
    if (!RunSimpleStep(step.Opcode, count, target, left, right, passed)) return false;
  }
  if (!passed) return false;
  std::copy_n(rows[Result_], count, values.begin());
  return true;
}
