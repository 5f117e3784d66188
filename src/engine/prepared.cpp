#include "engine/prepared.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "engine/evaluation.h"
#include "engine/prepared_step.h"
#include "engine/program_shape.h"

namespace {

// True when x is a whole number that the power rules round to itself without
// a fault, so the rounding can be done once here.
bool IsWholeInt32(double x, std::int32_t& n) {
  if (!(x >= std::numeric_limits<std::int32_t>::min() && x <= std::numeric_limits<std::int32_t>::max())) return false;
  n = static_cast<std::int32_t>(x);
  return static_cast<double>(n) == x;
}

} // namespace

// Runs the program's stack discipline without values: the stack holds the
// register of each value, so a variable or a constant is read where it is
// used, and every operation writes a register of its own.
TPreparedPostfix::TPreparedPostfix(const TPostfixProgram& program) {
  TWorkingStorage<std::uint16_t, InlineRegisters> stack(ProgramLength(program)); // only the first depth are read
  const TWalk walk = WalkProgram(
      program,
      [&](std::size_t slot, std::size_t depth, int variable) {
        stack[depth] = variable < 0 ? AddConstant(program[slot].Value) : UseVariable(variable);
        return true;
      },
      [&](std::size_t, const TOperation& operation, std::size_t at) {
        const std::uint16_t left = stack[at];
        stack[at] = AddOperation(operation.Tag, left, operation.Arity == 2 ? stack[at + 1] : left);
        return true;
      });
  // Otherwise Ending_ stays IllFormed: the steps so far run, then "Chybný výraz".
  if (walk.How == TWalkEnd::End && walk.Depth > 0) Finish(walk.Depth, stack[static_cast<std::size_t>(walk.Depth - 1)]);
  MoveConstantsAfterSteps();
}

void TPreparedPostfix::MoveConstantsAfterSteps() {
  FirstConstant_ = TemporaryBase + Steps_.size();
  const auto moved = [this](std::uint16_t& reg) {
    if (reg >= ConstantBase) reg = static_cast<std::uint16_t>(FirstConstant_ + (reg - ConstantBase));
  };
  for (TStep& step : Steps_) {
    moved(step.Left);
    moved(step.Right);
  }
  moved(Result_);
}

void TPreparedPostfix::Finish(std::size_t depth, std::uint16_t top) {
  Ending_ = depth == 1 ? TEnding::Value : TEnding::Surplus;
  Result_ = top;
  RunsInBlocks_ = Ending_ == TEnding::Value && TemporaryBase + Steps_.size() + ConstantCount_ <= BlockRows;
  for (const TStep& step : Steps_) RunsInBlocks_ = RunsInBlocks_ && IsBlockOperation(step.Opcode);
}

std::uint16_t TPreparedPostfix::UseVariable(int variable) {
  const auto used = UsedVariables_.begin() + UsedVariableCount_;
  if (std::find(UsedVariables_.begin(), used, variable) == used)
    UsedVariables_[UsedVariableCount_++] = static_cast<std::uint8_t>(variable);
  return static_cast<std::uint16_t>(VariableBase + variable);
}

// Equal constants share a register, so that equal operations on them are
// found equal below. Equal means the same bits: 0 and -0 stay apart.
std::uint16_t TPreparedPostfix::AddConstant(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  std::size_t k = 0;
  while (k < ConstantCount_ && std::bit_cast<std::uint64_t>(Constants_[k]) != bits) ++k;
  if (k == ConstantCount_) {
    if (Constants_.size() == ConstantCount_) Constants_.emplace_back();
    Constants_[ConstantCount_++] = value;
  }
  return static_cast<std::uint16_t>(ConstantBase + k);
}

// An operation already prepared on the same operands gives the same bits, and
// any failure it could meet would have ended the evaluation at its first
// occurrence: its register is used again instead of computing it twice.
//
// A step on constants alone is computed here once and becomes a constant,
// unless it fails: then it stays a step, so that its message or fault comes
// at evaluation, after whatever the caller did before it.
std::uint16_t TPreparedPostfix::AddStep(TStep step) {
  if (step.Left >= ConstantBase && step.Right >= ConstantBase && ConstantCount_ < PostfixSlots) {
    double value = 0.0;
    bool passed = false;
    try {
      passed = Apply(step, Constants_[step.Left - ConstantBase], Constants_[step.Right - ConstantBase], value);
    } catch (const TArithFault&) { passed = false; }
    if (passed) return AddConstant(value);
  }
  for (const TStep& earlier : Steps_) {
    if (earlier.Opcode == step.Opcode && earlier.Left == step.Left && earlier.Right == step.Right &&
        earlier.Count == step.Count)
      return earlier.Target;
  }
  step.Target = static_cast<std::uint16_t>(TemporaryBase + Steps_.size());
  Steps_.push_back(step);
  return step.Target;
}

std::uint16_t TPreparedPostfix::AddOperation(unsigned char tag, std::uint16_t left, std::uint16_t right) {
  std::int32_t n = 0;
  if (tag == '^' && left >= ConstantBase && right >= ConstantBase)
    return AddStep(TStep{TOp::Power, tag, 0, left, right, 0});
  const bool wholeExponent = tag == '^' && right >= ConstantBase && IsWholeInt32(Constants_[right - ConstantBase], n);
  if (!wholeExponent) {
    const TOp op = OperationTable::ByTag(tag)->Op;
    return AddStep(TStep{op == TOp::Sqr ? TOp::Multiply : op, tag, 0, left, right, 0}); // x * x, rounded once
  }
  if (n >= 0 && n <= UnrolledPowerLimit && Steps_.size() + static_cast<std::size_t>(n) <= PostfixSlots)
    return AddPowerProducts(left, n);
  return AddStep(TStep{TOp::WholePower, tag, 0, left, left, n});
}

// IntPower(x, n) for 0 <= n: r = x, then r * x rounded, n - 1 times. Each
// product is an ordinary multiplication step, so a square shared by x^2 and
// x^3 is computed once. x^0 is the constant 1, x^1 is x.
std::uint16_t TPreparedPostfix::AddPowerProducts(std::uint16_t x, std::int32_t n) {
  if (n == 0) return AddConstant(1.0);
  std::uint16_t r = x;
  for (std::int32_t k = 1; k < n; ++k) r = AddStep(TStep{TOp::Multiply, '^', 0, r, x, 0});
  return r;
}

double TPreparedPostfix::Evaluate(const TVariables& vars, std::string& ErrorText) const {
  return Run<false>(vars, ErrorText, nullptr);
}

bool TPreparedPostfix::IsCostly(TOp opcode) { return OperationTable::Has(opcode, OpFlag::Costly); }

template <bool Remember>
double TPreparedPostfix::Run(const TVariables& vars, std::string& ErrorText, TMemo* memo) const {
  using namespace Operations;
  if (!Evaluation::ClearUnlessCompileMessage(ErrorText)) return Evaluation::NoValue;
  TRegisters registers(RegisterTotal());
  double* const r = &registers[0];
  // Only the variables the program reads, one at a time: a wide copy of the
  // record would wait for the caller's store of VarX to reach the cache.
  for (std::size_t i = 0; i < UsedVariableCount_; ++i) {
    const std::size_t variable = UsedVariables_[i];
    r[VariableBase + variable] = vars.*Evaluation::VariableFields[variable];
  }
  // A few constants as one fixed block, without a call to memcpy.
  if (ConstantCount_ <= SmallConstantPool)
    std::copy_n(Constants_.data(), SmallConstantPool, r + FirstConstant_);
  else
    std::copy_n(Constants_.data(), ConstantCount_, r + FirstConstant_);
  const TStep* const end = Steps_.data() + Steps_.size();
  for (const TStep* step = Steps_.data(); step != end; ++step) {
    double& target = r[step->Target];
    const double& left = r[step->Left];
    const double& right = r[step->Right];
    [[maybe_unused]] TStepMemo* remembered = nullptr;
    if constexpr (Remember) {
      if (IsCostly(step->Opcode)) {
        remembered = &(*memo)[static_cast<std::size_t>(step - Steps_.data())];
        if (remembered->Operand == std::bit_cast<std::uint64_t>(left)) {
          target = remembered->Result;
          continue;
        }
      }
    }
    const bool passed = Apply(*step, left, right, target);
    if (!passed) [[unlikely]] {
      ErrorText = Evaluation::DomainMessage(step->Tag);
      return Evaluation::NoValue;
    }
    if constexpr (Remember) {
      if (remembered) *remembered = {std::bit_cast<std::uint64_t>(left), target};
    }
  }
  switch (Ending_) {
  case TEnding::Value: return r[Result_];
  case TEnding::Surplus: ErrorText = Messages::EvalBadExpression; return r[Result_];
  case TEnding::IllFormed: break;
  }
  ErrorText = Messages::EvalBadExpression;
  return Evaluation::NoValue;
}

template double TPreparedPostfix::Run<true>(const TVariables&, std::string&, TMemo*) const;
