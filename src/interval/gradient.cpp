#include "interval/gradient.h"

#include <cmath>

#include "engine/operation_table.h"
#include "interval/elementary.h"

namespace {

using namespace Interval;

bool ExcludesZero(const TInterval& x) { return x.Lo > 0 || x.Hi < 0; }

// 1/x, where x holds no 0.
bool Inverse(const TInterval& x, TInterval& result) {
  if (!ExcludesZero(x)) return false;
  result = Reciprocal(x);
  return true;
}

// The hull of an elementary function's value over x.
TInterval Through(void (*operation)(const TInterval&, TPieceList&), const TInterval& x) {
  TPieceList out;
  operation(x, out);
  return out.Finish(true, true).Hull();
}

// d f(a) = factor * d a.
bool Chain(const TInterval& factor, const TDual& a, TDual& r) {
  r.Dx = Multiply(factor, a.Dx);
  r.Dy = Multiply(factor, a.Dy);
  return true;
}

bool Constant(TDual& r) {
  r.Dx = r.Dy = Point(0.0L);
  return true;
}

// (a^n)' = n a^(n-1) a' for a whole n; a^(n-1) is defined wherever a^n is.
bool WholePowerDerivative(const TDual& a, Extended n, TDual& r) {
  if (n == 0) return Constant(r);
  TPieceList lower;
  WholePower(a.Value, static_cast<std::int32_t>(n - 1), lower);
  const TEnclosure power = lower.Finish(true, true);
  if (power.Count != 1) return false;
  return Chain(Multiply(Point(n), power.Pieces[0]), a, r);
}

// (a^b)' = a^b (b' ln a + b a'/a) for a base above 0.
bool RealPowerDerivative(const TDual& a, const TDual& b, const TInterval& value, TDual& r) {
  TInterval over;
  if (!(a.Value.Lo > 0) || !Inverse(a.Value, over)) return false;
  const TInterval ln = Through(Ln, a.Value);
  r.Dx = Multiply(value, Add(Multiply(b.Dx, ln), Multiply(b.Value, Multiply(a.Dx, over))));
  r.Dy = Multiply(value, Add(Multiply(b.Dy, ln), Multiply(b.Value, Multiply(a.Dy, over))));
  return true;
}

bool PowerDerivative(const TDual& a, const TDual& b, const TInterval& value, TDual& r) {
  // An exponent with a single value over the box is constant there.
  const Extended n = b.Value.Lo;
  if (b.Value.Hi == n && n == std::nearbyint(n) && std::fabs(n) <= 2147483647.0L) return WholePowerDerivative(a, n, r);
  return RealPowerDerivative(a, b, value, r);
}

// 1 / sqrt(1 - a^2), for ARCSIN and ARCCOS inside -1..1.
bool ArcDerivativeFactor(const TInterval& a, TInterval& factor) {
  const TInterval rest = Subtract(Point(1.0L), Square(a));
  return rest.Lo > 0 && Inverse(Through(Sqrt, rest), factor);
}

// The chain rule over the slopes of an operation of the kernel table.
bool ByKernel(TOp op, const TDual& a, const TDual& b, const TInterval& value, TDual& r) {
  const TIntervalKernel* kernel = KernelOf(op);
  TInterval da = Point(0.0L), db = Point(0.0L);
  if (!kernel || !kernel->Slopes(a.Value, b.Value, value, da, db)) return false;
  if (!kernel->Binary) return Chain(da, a, r);
  r.Dx = Add(Multiply(da, a.Dx), Multiply(db, b.Dx));
  r.Dy = Add(Multiply(da, a.Dy), Multiply(db, b.Dy));
  return true;
}

} // namespace

bool Differentiate(TOp op, const TDual& a, const TDual& b, const TInterval& value, TDual& r) {
  r.Value = value;
  switch (op) {
  case TOp::Add:
    r.Dx = Add(a.Dx, b.Dx);
    r.Dy = Add(a.Dy, b.Dy);
    return true;
  case TOp::Subtract:
    r.Dx = Subtract(a.Dx, b.Dx);
    r.Dy = Subtract(a.Dy, b.Dy);
    return true;
  case TOp::Multiply:
    r.Dx = Add(Multiply(a.Dx, b.Value), Multiply(a.Value, b.Dx));
    r.Dy = Add(Multiply(a.Dy, b.Value), Multiply(a.Value, b.Dy));
    return true;
  case TOp::Divide: {
    // (a/b)' = (a' - (a/b) b') / b
    TInterval over;
    if (!Inverse(b.Value, over)) return false;
    r.Dx = Multiply(Subtract(a.Dx, Multiply(value, b.Dx)), over);
    r.Dy = Multiply(Subtract(a.Dy, Multiply(value, b.Dy)), over);
    return true;
  }
  case TOp::Power: return PowerDerivative(a, b, value, r);
  case TOp::Negate: return Chain(Point(-1.0L), a, r);
  case TOp::Sin: return Chain(Through(Cos, a.Value), a, r);
  case TOp::Cos: return Chain(Negate(Through(Sin, a.Value)), a, r);
  case TOp::Tan: return Chain(Add(Point(1.0L), Square(value)), a, r);
  case TOp::Exp: return Chain(value, a, r);
  case TOp::Ln: {
    TInterval over;
    return Inverse(a.Value, over) && Chain(over, a, r);
  }
  case TOp::ArcTan: return Chain(Reciprocal(Add(Point(1.0L), Square(a.Value))), a, r);
  case TOp::Sqr: return Chain(Multiply(Point(2.0L), a.Value), a, r);
  case TOp::Sqrt: {
    TInterval over;
    return Inverse(Multiply(Point(2.0L), value), over) && Chain(over, a, r);
  }
  case TOp::Abs: return ExcludesZero(a.Value) && Chain(Point(a.Value.Lo > 0 ? 1.0L : -1.0L), a, r);
  case TOp::ArcSin:
  case TOp::ArcCos: {
    TInterval factor;
    if (!ArcDerivativeFactor(a.Value, factor)) return false;
    return Chain(op == TOp::ArcSin ? factor : Negate(factor), a, r);
  }
  // Continuous only where its argument is a single whole number.
  case TOp::Factorial: return Constant(r);
  // A truth continuous on the box is constant there.
  case TOp::IsLess:
  case TOp::IsLessEqual:
  case TOp::IsGreater:
  case TOp::IsGreaterEqual:
  case TOp::IsEqual:
  case TOp::And:
  case TOp::Or:
  case TOp::Not: return Constant(r);
  // Its branch's derivatives: the mean value form takes them itself.
  case TOp::If: return false;
  default: return ByKernel(op, a, b, value, r);
  }
}

bool Differentiate(unsigned char tag, const TDual& a, const TDual& b, const TInterval& value, TDual& result) {
  const TOperation* operation = OperationTable::ByTag(tag);
  if (!operation) {
    result.Value = value;
    return false;
  }
  return Differentiate(operation->Op, a, b, value, result);
}
