#include "interval/interval_program.h"

#include <array>
#include <cmath>

#include "engine/evaluation.h"
#include "interval/elementary.h"
#include "interval/gradient.h"

namespace {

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

TEnclosure ApplyOperation(unsigned char tag, const TEnclosure& a, const TEnclosure& b) {
  using namespace Interval;
  if (OnePieceEach(a, b)) {
    const TInterval& x = a.Pieces[0];
    switch (tag) {
    case '+': return Single(Add(x, b.Pieces[0]), a, b);
    case '-': return Single(Subtract(x, b.Pieces[0]), a, b);
    case '*': return Single(Multiply(x, b.Pieces[0]), a, b);
    case Token::Negation: return Single(Negate(x), a, a);
    case Token::Sqr: return Single(Square(x), a, a);
    case Token::Sin: return Single(SinOf(x), a, a);
    case Token::Cos: return Single(CosOf(x), a, a);
    default: break;
    }
  }
  switch (tag) {
  case '+': return Binary(AddPieces, a, b);
  case '-': return Binary(SubtractPieces, a, b);
  case '*': return Binary(MultiplyPieces, a, b);
  case '/': return Binary(Divide, a, b);
  case '^': return Binary(Power, a, b);
  case Token::Negation: return Unary(NegatePiece, a);
  case Token::Sin: return Unary(Sin, a);
  case Token::Cos: return Unary(Cos, a);
  case Token::Exp: return Unary(Exp, a);
  case Token::Ln: return Unary(Ln, a);
  case Token::ArcTan: return Unary(ArcTan, a);
  case Token::Tan: return Unary(Tan, a);
  case Token::Sqr: return Unary(SquarePiece, a);
  case Token::Sqrt: return Unary(Sqrt, a);
  case Token::Abs: return Unary(Abs, a);
  case Token::ArcSin: return Unary(ArcSin, a);
  case Token::ArcCos: return Unary(ArcCos, a);
  case Token::Fa: return Unary(Factorial, a);
  default: return TPieceList().Finish(false, false);
  }
}

// Follows the evaluator's reading of the slots, so that exactly the programs
// it runs to a single value are well formed here.
TIntervalProgram::TIntervalProgram(const TPostfixProgram& program, const TVariables& params) {
  using namespace Evaluation;
  int depth = 0;
  for (const TPostfixSlot& slot : program) {
    const unsigned char tag = slot.Tag;
    if (tag == Token::End) {
      WellFormed_ = depth == 1;
      return;
    }
    if (tag == Token::Number && std::isfinite(slot.Value)) {
      Steps_.push_back({TStepKind::Constant, 0, 0, slot.Value});
      ++depth;
      continue;
    }
    if (const int variable = VariableIndex(tag); variable >= 0) {
      const TStepKind kind = variable == 0   ? TStepKind::VariableX
                             : variable == 1 ? TStepKind::VariableY
                                             : TStepKind::Constant;
      Steps_.push_back({kind, 0, 0, params.*VariableFields[variable]});
      ++depth;
      continue;
    }
    const int operands = OperandCount(tag);
    if (operands == 0 || depth < operands) return;
    Steps_.push_back({TStepKind::Operation, tag, static_cast<unsigned char>(operands), 0.0L});
    depth -= operands - 1;
  }
}

TEnclosure TIntervalProgram::Evaluate(const TInterval& x, const TInterval& y) const {
  if (!WellFormed_) return TPieceList().Finish(false, false);
  std::array<TEnclosure, PostfixSlots> stack;
  std::size_t depth = 0;
  for (const TStep& step : Steps_) {
    switch (step.Kind) {
    case TStepKind::Constant: stack[depth++] = Enclose(Interval::Point(step.Value)); break;
    case TStepKind::VariableX: stack[depth++] = Enclose(x); break;
    case TStepKind::VariableY: stack[depth++] = Enclose(y); break;
    case TStepKind::Operation:
      if (step.Arity == 2) {
        --depth;
        stack[depth - 1] = ApplyOperation(step.Tag, stack[depth - 1], stack[depth]);
      } else {
        stack[depth - 1] = ApplyOperation(step.Tag, stack[depth - 1], stack[depth - 1]);
      }
      break;
    }
  }
  return stack[0];
}

bool TIntervalProgram::MeanValue(const TInterval& x, const TInterval& y, TInterval& result) const {
  using namespace Interval;
  if (!WellFormed_) return false;
  std::array<TEnclosure, PostfixSlots> values;
  std::array<TDual, PostfixSlots> duals;
  const TInterval zero = Point(0.0L), one = Point(1.0L);
  std::size_t depth = 0;
  for (const TStep& step : Steps_) {
    switch (step.Kind) {
    case TStepKind::Constant: duals[depth] = {Point(step.Value), zero, zero}; break;
    case TStepKind::VariableX: duals[depth] = {x, one, zero}; break;
    case TStepKind::VariableY: duals[depth] = {y, zero, one}; break;
    case TStepKind::Operation: {
      depth -= step.Arity;
      const TDual& a = duals[depth];
      const TDual& b = duals[depth + step.Arity - 1];
      const TEnclosure value = ApplyOperation(step.Tag, values[depth], values[depth + step.Arity - 1]);
      if (!value.Continuous || value.Count != 1) return false;
      TDual derived;
      if (!Differentiate(step.Tag, a, b, value.Pieces[0], derived)) return false;
      duals[depth] = derived;
      break;
    }
    }
    values[depth] = Enclose(duals[depth].Value);
    ++depth;
  }
  const Extended cx = x.Lo + (x.Hi - x.Lo) / 2, cy = y.Lo + (y.Hi - y.Lo) / 2;
  const TEnclosure centre = Evaluate(Point(cx), Point(cy));
  if (centre.Count != 1) return false;
  const TInterval slopeX = Multiply(duals[0].Dx, Subtract(x, Point(cx)));
  const TInterval slopeY = Multiply(duals[0].Dy, Subtract(y, Point(cy)));
  result = Add(centre.Pieces[0], Add(slopeX, slopeY));
  return true;
}
