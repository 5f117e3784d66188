#pragma once
// Runs a compiled equation at the current variables.
#include <cstdint>
#include <string>

#include "postfix.h"
#include "variables.h"

// Returns f at the variables. On entry, a compile message in ErrorText
// ("Chybny vyraz", "Chybne cislo") is left in place and nothing is computed;
// any other text is cleared. A domain error or an ill-formed program leaves
// its message in ErrorText (the returned value then means nothing). Overflow,
// division by zero and invalid operations raise TArithFault with ErrorText
// empty.
double EvaluatePostfix(const TVariables& vars, const TPostfixProgram& program, std::string& ErrorText);

// x to the whole power n: |n| products rounded to double, then the reciprocal
// for n < 0. Raises TArithFault on overflow, and on division by zero when the
// product has underflowed to 0.
double IntPower(double x, std::int32_t n);

// 1 for n <= 1, else 2 * 3 * ... * n in 32-bit arithmetic (exact up to 12).
std::int32_t Factorial(std::int32_t n);
