#pragma once
// Runs a compiled equation at the current variables.
#include <cstdint>
#include <string>

#include "engine/engine_error.h"
#include "engine/postfix.h"
#include "engine/variables.h"

// Returns f at the variables. On entry, a compile message in ErrorText
// ("Chybny vyraz", "Chybne cislo") is left in place and nothing is computed;
// any other text is cleared. The first domain error in program order leaves
// its message in ErrorText. A program that ends with more than one value, or
// is ill-formed (an operator short of operands, an empty stack at the end, an
// unknown tag, a non-finite constant, no end tag in its PostfixSlots slots), gives
// "Chybný výraz" where that is met; nothing outside the program or the stack
// is read or written. With a message the value returned means nothing (0, or
// the top value for surplus operands). Overflow, division by zero and invalid
// operations raise TArithFault with ErrorText empty. For many evaluations of
// one program use TPreparedPostfix (prepared.h), which gives the same results.
double EvaluatePostfix(const TVariables& vars, const TPostfixProgram& program, std::string& ErrorText);

// The same evaluation with the failure as a value: error is reset, and on a
// failure holds its code (a domain message's, or "Chybný výraz"), the slot
// where it arose (the failing step; for an ill-formed program the slot where
// that is met; for surplus operands the end tag's) and vars. No entry check:
// every call computes. Overflow, division by zero and invalid operations
// raise TArithFault with error reset.
double EvaluateProgram(const TVariables& vars, const TPostfixProgram& program, TEngineError& error);

// x to the whole power n: the product of |n| factors x, then the reciprocal
// for n < 0 (x^0 = 1 for every x). Up to |n| = 1024 the products are taken one
// by one, each rounded to double. A longer power takes the first 1024 that
// way and forms the rest by squaring, so no call takes more than about 1,250
// products whatever n is. The rest is then decided by the squared value S
// (operations.h, FinishPower): overflow if S lies beyond the double range,
// else S rounded to double, but never below in size the denormal at which
// products by x stall. Where S is further than the products' drift
// (|n| * 2^-53 of itself) from the ends of the double range this is what the
// products would give, up to the last bits; in the bands within that drift
// (just around the overflow bound, and among the denormals) S alone decides
// between a value and a fault. Raises TArithFault on overflow, and on
// division by zero when the product has underflowed to 0.
double IntPower(double x, std::int32_t n);
