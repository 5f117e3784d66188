#include "interval/interval_program.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/operation_table.h"
#include "engine/program_shape.h"
#include "engine/working_storage.h"
#include "interval/elementary.h"
#include "interval/gradient.h"
#include "interval/logic.h"

namespace {

// Values a box's evaluation holds in the call itself; a program that needs
// more holds them on the heap.
constexpr std::size_t InlineValues = 32;

TEnclosure Unary(void (*operation)(const TInterval&, TPieceList&), const TEnclosure& a) {
  TPieceList out;
  for (std::size_t i = 0; i < a.Count; ++i) operation(a.Pieces[i], out);
  return out.Finish(a.Defined, a.Continuous);
}

TEnclosure Binary(void (*operation)(const TInterval&, const TInterval&, TPieceList&), const TEnclosure& a,
                  const TEnclosure& b) {
  TPieceList out;
  for (std::size_t i = 0; i < a.Count; ++i)
    for (std::size_t j = 0; j < b.Count; ++j) operation(a.Pieces[i], b.Pieces[j], out);
  return out.Finish(a.Defined && b.Defined, a.Continuous && b.Continuous);
}

// The result of an operation that gives one interval for one-piece
// operands, flagged as the piece list would flag it, without the list.
TEnclosure Single(const TInterval& value, const TEnclosure& a, const TEnclosure& b) {
  const bool defined = a.Defined && b.Defined;
  return {{value, value}, 1, defined, defined && a.Continuous && b.Continuous};
}

bool OnePieceEach(const TEnclosure& a, const TEnclosure& b) { return a.Count == 1 && b.Count == 1; }

void AddPieces(const TInterval& a, const TInterval& b, TPieceList& out) { out.Add(Interval::Add(a, b)); }
void SubtractPieces(const TInterval& a, const TInterval& b, TPieceList& out) { out.Add(Interval::Subtract(a, b)); }
void MultiplyPieces(const TInterval& a, const TInterval& b, TPieceList& out) { out.Add(Interval::Multiply(a, b)); }
void NegatePiece(const TInterval& a, TPieceList& out) { out.Add(Interval::Negate(a)); }
void SquarePiece(const TInterval& a, TPieceList& out) { out.Add(Interval::Square(a)); }

} // namespace

TEnclosure ApplyOperation(TOp op, const TEnclosure& a, const TEnclosure& b) {
  using namespace Interval;
  if (OnePieceEach(a, b)) {
    const TInterval& x = a.Pieces[0];
    switch (op) {
    case TOp::Add: return Single(Add(x, b.Pieces[0]), a, b);
    case TOp::Subtract: return Single(Subtract(x, b.Pieces[0]), a, b);
    case TOp::Multiply: return Single(Multiply(x, b.Pieces[0]), a, b);
    case TOp::Negate: return Single(Negate(x), a, a);
    case TOp::Sqr: return Single(Square(x), a, a);
    case TOp::Sin: return Single(SinOf(x), a, a);
    case TOp::Cos: return Single(CosOf(x), a, a);
    default: break;
    }
  }
  switch (op) {
  case TOp::Add: return Binary(AddPieces, a, b);
  case TOp::Subtract: return Binary(SubtractPieces, a, b);
  case TOp::Multiply: return Binary(MultiplyPieces, a, b);
  case TOp::Divide: return Binary(Divide, a, b);
  case TOp::Power: return Binary(Power, a, b);
  case TOp::Negate: return Unary(NegatePiece, a);
  case TOp::Sin: return Unary(Sin, a);
  case TOp::Cos: return Unary(Cos, a);
  case TOp::Exp: return Unary(Exp, a);
  case TOp::Ln: return Unary(Ln, a);
  case TOp::ArcTan: return Unary(ArcTan, a);
  case TOp::Tan: return Unary(Tan, a);
  case TOp::Sqr: return Unary(SquarePiece, a);
  case TOp::Sqrt: return Unary(Sqrt, a);
  case TOp::Abs: return Unary(Abs, a);
  case TOp::ArcSin: return Unary(ArcSin, a);
  case TOp::ArcCos: return Unary(ArcCos, a);
  case TOp::Factorial: return Unary(Factorial, a);
  default: break;
  }
  if (OperationTable::Has(op, OpFlag::Logic)) return ApplyLogic(op, a, b);
  if (const TIntervalKernel* kernel = KernelOf(op))
    return kernel->Binary ? Binary(kernel->Binary, a, b) : Unary(kernel->Unary, a);
  return TPieceList().Finish(false, false);
}

TEnclosure ApplyOperation(unsigned char tag, const TEnclosure& a, const TEnclosure& b) {
  const TOperation* operation = OperationTable::ByTag(tag);
  if (!operation || !OperationTable::Has(operation->Op, OpFlag::IntervalForm)) return TPieceList().Finish(false, false);
  return ApplyOperation(operation->Op, a, b);
}

// Follows the evaluator's walk, so that exactly the programs it runs to a
// single value are well formed here (and use no operation without an
// interval form). Each operation notes the steps that give its operands, for
// the runs that keep every step's enclosure instead of a stack.
TIntervalProgram::TIntervalProgram(const TPostfixProgram& program, const TVariables& params)
    : TIntervalProgram(std::span<const TPostfixSlot>(program.begin(), program.end()), params) {}

TIntervalProgram::TIntervalProgram(std::span<const TPostfixSlot> program, const TVariables& params) {
  std::vector<std::uint32_t> producers; // the step whose value stands at each depth
  const auto push = [&](std::size_t depth, TStep step) {
    if (producers.size() <= depth) producers.resize(depth + 1);
    producers[depth] = static_cast<std::uint32_t>(Steps_.size());
    Steps_.push_back(step);
    Depth_ = std::max(Depth_, depth + 1);
  };
  const TWalk walk = WalkProgram<true>(
      program,
      [&](std::size_t slot, std::size_t depth, int variable) {
        if (variable < 0) {
          push(depth, {TStepKind::Constant, TOp::Add, 0, program[slot].Value, 0, 0, 0});
          return true;
        }
        const TStepKind kind = variable == 0   ? TStepKind::VariableX
                               : variable == 1 ? TStepKind::VariableY
                                               : TStepKind::Constant;
        push(depth, {kind, TOp::Add, 0, params.*VariableTable[variable].Field, 0, 0, 0});
        return true;
      },
      [&](std::size_t, const TOperation& operation, std::size_t depth) {
        const auto arity = static_cast<std::size_t>(operation.Arity);
        push(depth, {TStepKind::Operation, operation.Op, static_cast<unsigned char>(arity), 0.0L, producers[depth],
                     producers[depth + arity - 1], producers[depth + (arity == 3 ? 1 : 0)]});
        return OperationTable::Has(operation.Op, OpFlag::IntervalForm);
      });
  WellFormed_ = walk.How == TWalkEnd::End && walk.Depth == 1;
  Chooses_ = std::any_of(Steps_.begin(), Steps_.end(), [](const TStep& step) { return step.Arity == 3; });
}

TEnclosure TIntervalProgram::Evaluate(const TInterval& x, const TInterval& y) const {
  if (!WellFormed_) return TPieceList().Finish(false, false);
  TWorkingStorage<TEnclosure, InlineValues> stack(Depth_);
  stack[0] = {}; // the first step writes it; set so that no reading sees it unset
  std::size_t depth = 0;
  for (const TStep& step : Steps_) {
    switch (step.Kind) {
    case TStepKind::Constant: stack[depth++] = Enclose(Interval::Point(step.Value)); break;
    case TStepKind::VariableX: stack[depth++] = Enclose(x); break;
    case TStepKind::VariableY: stack[depth++] = Enclose(y); break;
    case TStepKind::Operation:
      if (step.Arity == 2) {
        --depth;
        stack[depth - 1] = ApplyOperation(step.Op, stack[depth - 1], stack[depth]);
      } else if (step.Arity == 1) {
        stack[depth - 1] = ApplyOperation(step.Op, stack[depth - 1], stack[depth - 1]);
      } else {
        depth -= 2;
        stack[depth - 1] = Choose(stack[depth - 1], stack[depth], stack[depth + 1]);
      }
      break;
    }
  }
  return stack[0];
}

TEnclosure TIntervalProgram::Evaluate(const TInterval& x, const TInterval& y, TIntervalTape& tape) const {
  tape.X = x;
  tape.Y = y;
  tape.Values.resize(WellFormed_ ? Steps_.size() : 0);
  if (!WellFormed_) return TPieceList().Finish(false, false);
  std::vector<TEnclosure>& values = tape.Values;
  for (std::size_t i = 0; i < Steps_.size(); ++i) {
    const TStep& step = Steps_[i];
    switch (step.Kind) {
    case TStepKind::Constant: values[i] = Enclose(Interval::Point(step.Value)); break;
    case TStepKind::VariableX: values[i] = Enclose(x); break;
    case TStepKind::VariableY: values[i] = Enclose(y); break;
    case TStepKind::Operation:
      values[i] = step.Arity == 3 ? Choose(values[step.Left], values[step.Middle], values[step.Right])
                                  : ApplyOperation(step.Op, values[step.Left], values[step.Right]);
      break;
    }
  }
  return values.back();
}

bool TIntervalProgram::MeanValue(const TInterval& x, const TInterval& y, TInterval& result) const {
  thread_local TIntervalTape tape;
  Evaluate(x, y, tape);
  return MeanValue(tape, result);
}

// In a program with an if: the derivatives and the centre's value of an
// operation step, false where it or an operand has no bounded derivatives on
// the box. An if continuous on the box took one branch all over it, and
// takes that branch's.
bool TIntervalProgram::DerivedAt(const TStep& step, const TEnclosure& value, TIntervalTape& tape) const {
  const auto i = static_cast<std::size_t>(&step - Steps_.data());
  const auto broken = [&](std::uint32_t at) { return tape.Broken[at] != 0; };
  if (!value.Continuous || value.Count != 1) return false;
  if (step.Arity == 3) {
    const std::uint32_t branch = TruthOf(tape.Values[step.Left]) == TTruth::True ? step.Middle : step.Right;
    if (broken(branch)) return false;
    tape.Duals[i] = tape.Duals[branch];
    tape.Centre[i] = tape.Centre[branch];
    return true;
  }
  if (broken(step.Left) || broken(step.Right) ||
      !Differentiate(step.Op, tape.Duals[step.Left], tape.Duals[step.Right], value.Pieces[0], tape.Duals[i]))
    return false;
  tape.Centre[i] = ApplyOperation(step.Op, tape.Centre[step.Left], tape.Centre[step.Right]);
  return true;
}

// The derivatives follow the box's run: where every step is one continuous
// piece there, it is exactly what a run on those one-piece operands gives, so
// the box is not run again. The centre is run beside the derivatives.
bool TIntervalProgram::MeanValue(TIntervalTape& tape, TInterval& result) const {
  using namespace Interval;
  if (!WellFormed_ || tape.Values.size() != Steps_.size()) return false;
  const TInterval &x = tape.X, &y = tape.Y;
  const Extended cx = x.Lo + (x.Hi - x.Lo) / 2, cy = y.Lo + (y.Hi - y.Lo) / 2;
  const TInterval zero = Point(0.0L), one = Point(1.0L);
  tape.Duals.resize(Steps_.size());
  tape.Centre.resize(Steps_.size());
  std::vector<TDual>& duals = tape.Duals;
  std::vector<TEnclosure>& centre = tape.Centre;
  if (Chooses_) tape.Broken.assign(Steps_.size(), 0);
  for (std::size_t i = 0; i < Steps_.size(); ++i) {
    const TStep& step = Steps_[i];
    switch (step.Kind) {
    case TStepKind::Constant:
      duals[i] = {Point(step.Value), zero, zero};
      centre[i] = Enclose(Point(step.Value));
      break;
    case TStepKind::VariableX:
      duals[i] = {x, one, zero};
      centre[i] = Enclose(Point(cx));
      break;
    case TStepKind::VariableY:
      duals[i] = {y, zero, one};
      centre[i] = Enclose(Point(cy));
      break;
    case TStepKind::Operation: {
      const TEnclosure& value = tape.Values[i];
      // A part that only a branch not taken uses may lack derivatives.
      if (Chooses_) {
        tape.Broken[i] = DerivedAt(step, value, tape) ? 0 : 1;
        break;
      }
      if (!value.Continuous || value.Count != 1) return false;
      if (!Differentiate(step.Op, duals[step.Left], duals[step.Right], value.Pieces[0], duals[i])) return false;
      centre[i] = ApplyOperation(step.Op, centre[step.Left], centre[step.Right]);
      break;
    }
    }
  }
  if ((Chooses_ && tape.Broken.back() != 0) || centre.back().Count != 1) return false;
  const TInterval slopeX = Multiply(duals.back().Dx, Subtract(x, Point(cx)));
  const TInterval slopeY = Multiply(duals.back().Dy, Subtract(y, Point(cy)));
  result = Add(centre.back().Pieces[0], Add(slopeX, slopeY));
  return true;
}
