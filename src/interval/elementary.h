#pragma once
// Each operation of the equation language over one interval (or one pair) of
// operand values, with the engine's domains: the pieces it can give are added
// to the list, and the list is told when some operand value lies outside the
// domain. Values beyond the double range are bounds like any other; nothing
// here raises a fault.
#include <cstdint>

#include "engine/operation_table.h"
#include "interval/enclosure.h"
#include "interval/interval.h"

namespace Interval {

void Divide(const TInterval& a, const TInterval& b, TPieceList& out);
// a ^ b by the power rules: a whole exponent in the 32-bit range is a whole
// power (a base below 10^-15 in size with a negative one is outside), other
// exponents need a base above 10^-15.
void Power(const TInterval& a, const TInterval& b, TPieceList& out);
// x^n for every x of a, the reals behind the engine's IntPower.
void WholePower(const TInterval& a, std::int32_t n, TPieceList& out);

// sin and cos over x, which always give one interval.
TInterval SinOf(const TInterval& x);
TInterval CosOf(const TInterval& x);

void Sin(const TInterval& x, TPieceList& out);
void Cos(const TInterval& x, TPieceList& out);
void Tan(const TInterval& x, TPieceList& out);
void Exp(const TInterval& x, TPieceList& out);
void Ln(const TInterval& x, TPieceList& out);
void ArcTan(const TInterval& x, TPieceList& out);
void ArcSin(const TInterval& x, TPieceList& out);
void ArcCos(const TInterval& x, TPieceList& out);
void Sqrt(const TInterval& x, TPieceList& out);
void Abs(const TInterval& x, TPieceList& out);
void Factorial(const TInterval& x, TPieceList& out);

// The interval form of an operation that the interval program and the
// derivatives reach through this table alone: its kernel over one operand
// (Unary) or two (Binary), and its slopes, the bounds of its partial
// derivatives by each operand over the operands' values where the result is
// continuous; false where one is unbounded or unknown there. For a
// one-operand kernel b is a and db is left alone.
struct TIntervalKernel {
  void (*Unary)(const TInterval& a, TPieceList& out);
  void (*Binary)(const TInterval& a, const TInterval& b, TPieceList& out);
  bool (*Slopes)(const TInterval& a, const TInterval& b, const TInterval& value, TInterval& da, TInterval& db);
};

// The kernel of the operation, nullptr for one that interval_program.cpp
// and gradient.cpp know by name.
const TIntervalKernel* KernelOf(TOp op);

} // namespace Interval
