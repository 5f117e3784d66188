#include "points/jet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/program_shape.h"
#include "interval/elementary.h"
#include "interval/interval_program.h"

namespace {

using namespace Interval;

bool ExcludesZero(const TInterval& x) { return x.Lo > 0 || x.Hi < 0; }

// A whole number that is a 32-bit exponent, told without the rounding
// functions, which are slow on extended numbers.
// Adding 1.5 * 2^(p - 1), p the digits of the significand, leaves no
// fraction bits for any |n| up to 2^(p - 2): the sum rounds n to a whole
// number, which n is when it comes back unchanged.
constexpr Extended WholeShift = [] {
  Extended shift = 1.5L;
  for (int i = 1; i < std::numeric_limits<Extended>::digits; ++i) shift *= 2;
  return shift;
}();

bool WholeExponent(Extended n) { return std::fabs(n) <= 2147483647.0L && (n + WholeShift) - WholeShift == n; }

TInterval Twice(const TInterval& x) { return Multiply(Point(2.0L), x); }

// The one interval of an elementary function's value over x; false where it
// gives none, two, or is not defined on all of x.
bool Through(void (*operation)(const TInterval&, TPieceList&), const TInterval& x, TInterval& result) {
  TPieceList out;
  operation(x, out);
  const TEnclosure value = out.Finish(true, true);
  if (!DefinedAndContinuous(value) || value.Count != 1) return false;
  result = value.Pieces[0];
  return true;
}

bool Inverse(const TInterval& x, TInterval& result) {
  if (!ExcludesZero(x)) return false;
  result = Reciprocal(x);
  return true;
}

// h = phi(u) with phi' = d1 and phi'' = d2 over u's values:
// h_x = d1 u_x, h_xy = d2 u_x u_y + d1 u_xy.
bool Chain(const TJet& u, const TInterval& d1, const TInterval& d2, TJet& r, bool second) {
  r.X = Multiply(d1, u.X);
  r.Y = Multiply(d1, u.Y);
  if (!second) return true;
  r.XX = Add(Multiply(d2, Square(u.X)), Multiply(d1, u.XX));
  r.XY = Add(Multiply(d2, Multiply(u.X, u.Y)), Multiply(d1, u.XY));
  r.YY = Add(Multiply(d2, Square(u.Y)), Multiply(d1, u.YY));
  return true;
}

bool Constant(TJet& r) {
  r.X = r.Y = r.XX = r.XY = r.YY = Point(0.0L);
  return true;
}

// The product rule, twice.
void Product(const TJet& a, const TJet& b, TJet& r, bool second) {
  r.X = Add(Multiply(a.X, b.V), Multiply(a.V, b.X));
  r.Y = Add(Multiply(a.Y, b.V), Multiply(a.V, b.Y));
  if (!second) return;
  r.XX = Add(Add(Multiply(a.XX, b.V), Twice(Multiply(a.X, b.X))), Multiply(a.V, b.XX));
  r.XY = Add(Add(Multiply(a.XY, b.V), Add(Multiply(a.X, b.Y), Multiply(a.Y, b.X))), Multiply(a.V, b.XY));
  r.YY = Add(Add(Multiply(a.YY, b.V), Twice(Multiply(a.Y, b.Y))), Multiply(a.V, b.YY));
}

// 1/u: phi' = -1/u^2, phi'' = 2/u^3.
bool ReciprocalJet(const TJet& u, TJet& r, bool second) {
  TInterval over;
  if (!Inverse(u.V, over)) return false;
  r.V = over;
  const TInterval over2 = Square(over);
  return Chain(u, Negate(over2), Twice(Multiply(over2, over)), r, second);
}

// u^n for a whole n: phi' = n u^(n-1), phi'' = n (n-1) u^(n-2).
bool WholePowerJet(const TJet& u, Extended n, TJet& r, bool second) {
  if (n == 0) return Constant(r);
  // The common squares and cubes without the general power.
  if (n == 2) return Chain(u, Twice(u.V), Point(2.0L), r, second);
  if (n == 3) return Chain(u, Multiply(Point(3.0L), Square(u.V)), Multiply(Point(6.0L), u.V), r, second);
  // n - 2 must stay a 32-bit exponent.
  if (std::fabs(n) > 0x1p30L) return false;
  TInterval lower1, lower2;
  TPieceList one, two;
  WholePower(u.V, static_cast<std::int32_t>(n - 1), one);
  WholePower(u.V, static_cast<std::int32_t>(n - 2), two);
  const TEnclosure p1 = one.Finish(true, true), p2 = two.Finish(true, true);
  // u^(n-2) is not defined at 0 for n = 1; its factor n - 1 is 0 there.
  if (p1.Count != 1 || !p1.Defined) return false;
  lower1 = p1.Pieces[0];
  if (n == 1) return Chain(u, Point(1.0L), Point(0.0L), r, second);
  if (p2.Count != 1 || !p2.Defined) return false;
  lower2 = p2.Pieces[0];
  return Chain(u, Multiply(Point(n), lower1), Multiply(Point(n * (n - 1)), lower2), r, second);
}

// a^b = exp(b ln a) for a base above 0.
bool RealPowerJet(const TJet& a, const TJet& b, const TInterval& value, TJet& r, bool second) {
  TInterval over, ln;
  if (!(a.V.Lo > 0) || !Inverse(a.V, over) || !Through(Ln, a.V, ln)) return false;
  TJet log = a;
  log.V = ln;
  Chain(a, over, Negate(Square(over)), log, second);
  TJet exponent;
  exponent.V = Multiply(b.V, ln);
  Product(b, log, exponent, second);
  r.V = value;
  return Chain(exponent, value, value, r, second);
}

bool PowerJet(const TJet& a, const TJet& b, const TInterval& value, TJet& r, bool second) {
  const Extended n = b.V.Lo;
  // Without second, b's second derivatives are not computed.
  const bool constant = b.V.Hi == n && b.X == Point(0.0L) && b.Y == Point(0.0L) &&
                        (!second || (b.XX == Point(0.0L) && b.XY == Point(0.0L) && b.YY == Point(0.0L)));
  if (constant && WholeExponent(n)) return WholePowerJet(a, n, r, second);
  return RealPowerJet(a, b, value, r, second);
}

// 1/sqrt(1 - u^2) and u/(1 - u^2)^(3/2), inside -1..1.
bool ArcFactors(const TInterval& u, TInterval& d1, TInterval& d2) {
  const TInterval rest = Subtract(Point(1.0L), Square(u));
  TInterval root;
  if (!(rest.Lo > 0) || !Through(Sqrt, rest, root) || !Inverse(root, d1)) return false;
  d2 = Multiply(u, Multiply(d1, Square(d1)));
  return true;
}

// The value of a one-operand kernel of the table over x, as one interval.
bool Kernel(TOp op, const TInterval& x, TInterval& result) {
  const TIntervalKernel* kernel = KernelOf(op);
  return kernel && kernel->Unary && Through(kernel->Unary, x, result);
}

// 1/sqrt(rest) and -u/rest^(3/2) = -u d1^3, rest = 1 + u^2 or u^2 - 1,
// for arsinh and arcosh.
bool RootFactors(const TInterval& u, const TInterval& rest, TInterval& d1, TInterval& d2) {
  TInterval root;
  if (!(rest.Lo > 0) || !Through(Sqrt, rest, root) || !Inverse(root, d1)) return false;
  d2 = Negate(Multiply(u, Multiply(d1, Square(d1))));
  return true;
}

bool HyperbolicJet(TOp op, const TJet& u, const TInterval& value, TJet& r, bool second) {
  TInterval d1, d2;
  switch (op) {
  case TOp::Sinh: return Kernel(TOp::Cosh, u.V, d1) && Chain(u, d1, value, r, second);
  case TOp::Cosh: return Kernel(TOp::Sinh, u.V, d1) && Chain(u, d1, value, r, second);
  // 1 - t^2 and -2 t (1 - t^2).
  case TOp::Tanh:
    d1 = Subtract(Point(1.0L), Square(value));
    return Chain(u, d1, Negate(Twice(Multiply(value, d1))), r, second);
  case TOp::ArSinh: return RootFactors(u.V, Add(Point(1.0L), Square(u.V)), d1, d2) && Chain(u, d1, d2, r, second);
  case TOp::ArCosh: return RootFactors(u.V, Subtract(Square(u.V), Point(1.0L)), d1, d2) && Chain(u, d1, d2, r, second);
  // 1/(1 - u^2) and 2u/(1 - u^2)^2, inside -1..1.
  case TOp::ArTanh: {
    const TInterval rest = Subtract(Point(1.0L), Square(u.V));
    if (!(rest.Lo > 0)) return false;
    d1 = Reciprocal(rest);
    return Chain(u, d1, Twice(Multiply(u.V, Square(d1))), r, second);
  }
  default: return false;
  }
}

bool UnaryJet(TOp op, const TJet& u, const TInterval& value, TJet& r, bool second) {
  switch (op) {
  case TOp::Negate: return Chain(u, Point(-1.0L), Point(0.0L), r, second);
  case TOp::Sin: return Chain(u, CosOf(u.V), Negate(SinOf(u.V)), r, second);
  case TOp::Cos: return Chain(u, Negate(SinOf(u.V)), Negate(CosOf(u.V)), r, second);
  case TOp::Exp: return Chain(u, value, value, r, second);
  case TOp::Ln: {
    TInterval over;
    return Inverse(u.V, over) && Chain(u, over, Negate(Square(over)), r, second);
  }
  case TOp::ArcTan: {
    const TInterval q = Reciprocal(Add(Point(1.0L), Square(u.V)));
    return Chain(u, q, Negate(Twice(Multiply(u.V, Square(q)))), r, second);
  }
  case TOp::Tan: {
    const TInterval d1 = Add(Point(1.0L), Square(value));
    return Chain(u, d1, Twice(Multiply(value, d1)), r, second);
  }
  case TOp::Sqr: return Chain(u, Twice(u.V), Point(2.0L), r, second);
  case TOp::Sqrt: {
    TInterval d1;
    if (!Inverse(Twice(value), d1)) return false;
    return Chain(u, d1, Negate(Twice(Multiply(d1, Square(d1)))), r, second);
  }
  case TOp::Abs: return ExcludesZero(u.V) && Chain(u, Point(u.V.Lo > 0 ? 1.0L : -1.0L), Point(0.0L), r, second);
  case TOp::ArcSin:
  case TOp::ArcCos: {
    TInterval d1, d2;
    if (!ArcFactors(u.V, d1, d2)) return false;
    if (op == TOp::ArcCos) return Chain(u, Negate(d1), Negate(d2), r, second);
    return Chain(u, d1, d2, r, second);
  }
  case TOp::Sinh:
  case TOp::Cosh:
  case TOp::Tanh:
  case TOp::ArSinh:
  case TOp::ArCosh:
  case TOp::ArTanh: return HyperbolicJet(op, u, value, r, second);
  // 1/(u ln 10) and -1/(u^2 ln 10).
  case TOp::Log: {
    TInterval over, ln10;
    if (!Inverse(u.V, over) || !(u.V.Lo > 0) || !Through(Ln, Point(10.0L), ln10)) return false;
    const TInterval d1 = Multiply(over, Reciprocal(ln10));
    return Chain(u, d1, Negate(Multiply(d1, over)), r, second);
  }
  // 1/(3 c^2) and -2/(9 c^5) = -(2/3) d1 / u, c the cube root; none at 0.
  case TOp::Cbrt: {
    TInterval over;
    if (!ExcludesZero(value) || !Inverse(u.V, over)) return false;
    const TInterval d1 = Reciprocal(Multiply(Point(3.0L), Square(value)));
    return Chain(u, d1, Negate(Multiply(Twice(Multiply(d1, over)), Reciprocal(Point(3.0L)))), r, second);
  }
  // Continuous only where its argument is a single whole number.
  case TOp::Factorial: return Constant(r);
  // Steps: the caller has found the value continuous on the box, so the
  // box lies within one step, where they are constant.
  case TOp::Floor:
  case TOp::Ceil:
  case TOp::Sign: return Constant(r);
  default: return false;
  }
}

// h = phi(a, b) with first derivatives da, db and second ones daa, dab, dbb
// over the operands' values:
// h_xy = daa a_x a_y + dab (a_x b_y + a_y b_x) + dbb b_x b_y + da a_xy + db b_xy.
struct TPartials {
  TInterval A, B, AA, AB, BB;
};

TInterval Second(const TPartials& d, const TInterval& ai, const TInterval& aj, const TInterval& bi, const TInterval& bj,
                 const TInterval& aij, const TInterval& bij) {
  const TInterval mixed = Add(Multiply(ai, bj), Multiply(aj, bi));
  return Add(Add(Add(Multiply(d.AA, Multiply(ai, aj)), Multiply(d.AB, mixed)), Multiply(d.BB, Multiply(bi, bj))),
             Add(Multiply(d.A, aij), Multiply(d.B, bij)));
}

bool BinaryChain(const TJet& a, const TJet& b, const TPartials& d, TJet& r, bool second) {
  r.X = Add(Multiply(d.A, a.X), Multiply(d.B, b.X));
  r.Y = Add(Multiply(d.A, a.Y), Multiply(d.B, b.Y));
  if (!second) return true;
  r.XX = Second(d, a.X, a.X, b.X, b.X, a.XX, b.XX);
  r.XY = Second(d, a.X, a.Y, b.X, b.Y, a.XY, b.XY);
  r.YY = Second(d, a.Y, a.Y, b.Y, b.Y, a.YY, b.YY);
  return true;
}

// mod(a, b) = a - k b with k = floor(a / b) the same all over the box, which
// a value continuous on the box leaves as the only case.
bool ModJet(const TJet& a, const TJet& b, TJet& r, bool second) {
  if (!ExcludesZero(b.V)) return false;
  const TInterval q = Multiply(a.V, Reciprocal(b.V));
  Extended k = std::floor(q.Lo);
  if (!std::isfinite(k)) return false;
  if (k != std::floor(q.Hi)) {
    // The quotient's enclosure, rounded outwards, reaches the whole number
    // k + 1 (a box starting at a jump): the sign of a - (k + 1) b all over
    // the box tells on which side of it the box lies.
    if (std::floor(q.Hi) != k + 1) return false;
    const TInterval rest = Subtract(a.V, Multiply(Point(k + 1), b.V));
    const bool positive = b.V.Lo > 0;
    if (positive ? rest.Lo >= 0 : rest.Hi <= 0)
      k += 1;
    else if (!(positive ? rest.Hi < 0 : rest.Lo > 0))
      return false;
  }
  const TInterval zero = Point(0.0L);
  return BinaryChain(a, b, {Point(1.0L), Point(-k), zero, zero, zero}, r, second);
}

// The operand that is the smaller (or, for max, the larger) all over the box;
// where the choice is not settled, no derivative.
bool ChoiceJet(bool smaller, const TJet& a, const TJet& b, TJet& r, bool second) {
  const bool aBelow = a.V.Hi <= b.V.Lo, bBelow = b.V.Hi <= a.V.Lo;
  if (!aBelow && !bBelow) return false;
  const bool takeA = smaller ? aBelow : bBelow;
  const TInterval one = Point(1.0L), zero = Point(0.0L);
  return BinaryChain(a, b, {takeA ? one : zero, takeA ? zero : one, zero, zero, zero}, r, second);
}

// log(b, a) = ln a / ln b, b the base: the quotient of the two logarithms'
// jets.
bool LogBaseJet(const TJet& base, const TJet& a, const TInterval& value, TJet& r, bool second) {
  TJet logs[2];
  const TJet* operands[2] = {&base, &a};
  for (int i = 0; i < 2; ++i) {
    TInterval over;
    const TJet& u = *operands[i];
    if (!(u.V.Lo > 0) || !Inverse(u.V, over) || !Through(Ln, u.V, logs[i].V)) return false;
    Chain(u, over, Negate(Square(over)), logs[i], second);
  }
  TJet over;
  if (!ReciprocalJet(logs[0], over, second)) return false;
  Product(logs[1], over, r, second);
  r.V = value;
  return true;
}

// atan2(y, x): by y x/r^2, by x -y/r^2; second derivatives -2xy/r^4,
// (y^2 - x^2)/r^4 and 2xy/r^4, r^2 = x^2 + y^2 above 0.
bool AngleJet(const TJet& y, const TJet& x, TJet& r, bool second) {
  const TInterval r2 = Add(Square(x.V), Square(y.V));
  if (!(r2.Lo > 0)) return false;
  const TInterval over = Reciprocal(r2), over2 = Square(over), xy2 = Twice(Multiply(x.V, y.V));
  return BinaryChain(y, x,
                     {Multiply(x.V, over), Negate(Multiply(y.V, over)), Negate(Multiply(xy2, over2)),
                      Multiply(Subtract(Square(y.V), Square(x.V)), over2), Multiply(xy2, over2)},
                     r, second);
}

} // namespace

bool DifferentiateTwice(TOp op, const TJet& a, const TJet& b, const TInterval& value, TJet& r, bool second) {
  r.V = value;
  switch (op) {
  case TOp::Add:
    r.X = Add(a.X, b.X);
    r.Y = Add(a.Y, b.Y);
    if (second) {
      r.XX = Add(a.XX, b.XX);
      r.XY = Add(a.XY, b.XY);
      r.YY = Add(a.YY, b.YY);
    }
    return true;
  case TOp::Subtract:
    r.X = Subtract(a.X, b.X);
    r.Y = Subtract(a.Y, b.Y);
    if (second) {
      r.XX = Subtract(a.XX, b.XX);
      r.XY = Subtract(a.XY, b.XY);
      r.YY = Subtract(a.YY, b.YY);
    }
    return true;
  case TOp::Multiply: Product(a, b, r, second); return true;
  case TOp::Divide: {
    TJet over;
    if (!ReciprocalJet(b, over, second)) return false;
    Product(a, over, r, second);
    r.V = value;
    return true;
  }
  case TOp::Power: return PowerJet(a, b, value, r, second);
  case TOp::Mod: return ModJet(a, b, r, second);
  case TOp::Min: return ChoiceJet(true, a, b, r, second);
  case TOp::Max: return ChoiceJet(false, a, b, r, second);
  case TOp::LogBase: return LogBaseJet(a, b, value, r, second);
  case TOp::ArcTan2: return AngleJet(a, b, r, second);
  default: return UnaryJet(op, a, value, r, second);
  }
}

// Follows the evaluator's walk, as TIntervalProgram does, so that the same
// programs are well formed.
TJetProgram::TJetProgram(const TPostfixProgram& program, const TVariables& params) {
  const TWalk walk = WalkProgram(
      program,
      [&](std::size_t slot, std::size_t depth, int variable) {
        MostDepth_ = std::max(MostDepth_, depth + 1);
        if (variable < 0) {
          Steps_.push_back({TStepKind::Constant, TOp::Add, 0, program[slot].Value});
          return true;
        }
        const TStepKind kind = variable == 0   ? TStepKind::VariableX
                               : variable == 1 ? TStepKind::VariableY
                                               : TStepKind::Constant;
        Steps_.push_back({kind, TOp::Add, 0, params.*VariableTable[variable].Field});
        return true;
      },
      [&](std::size_t, const TOperation& operation, std::size_t) {
        Steps_.push_back({TStepKind::Operation, operation.Op, static_cast<unsigned char>(operation.Arity), 0.0L});
        return OperationTable::Has(operation.Op, OpFlag::IntervalForm);
      });
  WellFormed_ = walk.How == TWalkEnd::End && walk.Depth == 1;
}

namespace {

// An operation's value over the box from its operands' one intervals, as
// the interval program gives it; false where it is not one interval, defined
// and continuous on the box. The commonest operations are taken straight
// from the interval arithmetic, as the program takes them for one-piece
// operands; a power with a constant whole exponent goes straight to the
// whole power, which the general power would choose too.
bool OperationValue(TOp op, const TJet& a, const TJet& b, TInterval& value) {
  switch (op) {
  case TOp::Add: value = Add(a.V, b.V); return true;
  case TOp::Subtract: value = Subtract(a.V, b.V); return true;
  case TOp::Multiply: value = Multiply(a.V, b.V); return true;
  case TOp::Negate: value = Negate(a.V); return true;
  case TOp::Sqr: value = Square(a.V); return true;
  case TOp::Sin: value = SinOf(a.V); return true;
  case TOp::Cos: value = CosOf(a.V); return true;
  default: break;
  }
  TEnclosure result;
  if (op == TOp::Power && b.V.Lo == b.V.Hi && WholeExponent(b.V.Lo)) {
    if (b.V.Lo == 2) {
      value = Square(a.V);
      return true;
    }
    TPieceList out;
    WholePower(a.V, static_cast<std::int32_t>(b.V.Lo), out);
    result = out.Finish(true, true);
  } else {
    result = ApplyOperation(op, Enclose(a.V), Enclose(b.V));
  }
  if (!DefinedAndContinuous(result) || result.Count != 1) return false;
  value = result.Pieces[0];
  return true;
}

// A variable's or constant's jet: its value and first derivatives, and the
// second ones (all 0) where they are wanted.
void Start(TJet& jet, const TInterval& value, const TInterval& dx, const TInterval& dy, bool second) {
  jet.V = value;
  jet.X = dx;
  jet.Y = dy;
  if (second) jet.XX = jet.XY = jet.YY = Point(0.0L);
}

} // namespace

bool TJetProgram::Evaluate(const TInterval& x, const TInterval& y, TJet& jet, bool second) const {
  return Run(x, y, jet, second ? TOrder::Second : TOrder::First);
}

bool TJetProgram::Value(const TInterval& x, const TInterval& y, TInterval& value) const {
  TJet jet;
  if (!Run(x, y, jet, TOrder::Value)) return false;
  value = jet.V;
  return true;
}

bool TJetProgram::Run(const TInterval& x, const TInterval& y, TJet& jet, TOrder order) const {
  using namespace Interval;
  if (!WellFormed_) return false;
  // Most equations need a few values on the stack; a deep one takes them from
  // the heap rather than the thread's stack.
  std::array<TJet, 16> small;
  std::vector<TJet> large;
  if (MostDepth_ > small.size()) large.resize(MostDepth_);
  TJet* stack = MostDepth_ > small.size() ? large.data() : small.data();
  const TInterval zero = Point(0.0L), one = Point(1.0L);
  std::size_t depth = 0;
  for (const TStep& step : Steps_) {
    // A value alone needs no derivatives on the stack.
    if (order == TOrder::Value && step.Kind != TStepKind::Operation) {
      stack[depth++].V = step.Kind == TStepKind::VariableX   ? x
                         : step.Kind == TStepKind::VariableY ? y
                                                             : Point(step.Value);
      continue;
    }
    const bool second = order == TOrder::Second;
    switch (step.Kind) {
    case TStepKind::Constant: Start(stack[depth++], Point(step.Value), zero, zero, second); break;
    case TStepKind::VariableX: Start(stack[depth++], x, one, zero, second); break;
    case TStepKind::VariableY: Start(stack[depth++], y, zero, one, second); break;
    case TStepKind::Operation: {
      depth -= step.Arity;
      const TJet& a = stack[depth];
      const TJet& b = stack[depth + step.Arity - 1];
      TInterval value;
      if (!OperationValue(step.Op, a, b, value)) return false;
      if (order == TOrder::Value) {
        stack[depth++].V = value;
        break;
      }
      TJet derived;
      if (!DifferentiateTwice(step.Op, a, b, value, derived, second)) return false;
      // Only what was computed: extended numbers are slow to copy.
      Start(stack[depth], derived.V, derived.X, derived.Y, false);
      if (second) {
        stack[depth].XX = derived.XX;
        stack[depth].XY = derived.XY;
        stack[depth].YY = derived.YY;
      }
      ++depth;
      break;
    }
    }
  }
  if (order == TOrder::Value)
    jet.V = stack[0].V;
  else
    jet = stack[0];
  return true;
}
