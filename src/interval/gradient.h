#pragma once
// Bounds of the partial derivatives of a part of the equation over a box, for
// the mean value form: f(p) = f(c) + f_x(q)(p_x - c_x) + f_y(q)(p_y - c_y)
// for a point q between p and the centre c. Its overestimate shrinks with the
// square of the box's size where the plain enclosure's shrinks with the size.
#include "engine/operation_table.h"
#include "interval/interval.h"

struct TDual {
  TInterval Value; // over the box, one piece
  TInterval Dx;    // the partial derivative by x over the box
  TInterval Dy;    // by y
};

// The derivatives of an operation's result over the box, a and b being its
// operands (a alone for a one-operand code) and value its enclosure, in one
// piece, of a result continuous on the box. False where the operation has no
// bounded derivative at some value of its operands (ABS and SQRT at 0, ARCSIN
// and ARCCOS at 1 or -1, a real power of a base that reaches 0).
bool Differentiate(unsigned char tag, const TDual& a, const TDual& b, const TInterval& value, TDual& result);

// The same by the table's operation.
bool Differentiate(TOp op, const TDual& a, const TDual& b, const TInterval& value, TDual& result);
