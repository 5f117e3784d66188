#pragma once
// Division in extended precision with the faults of a trapping FPU.
#include <cmath>

#include "engine/arith_fault.h"

// dividend / divisor. A zero divisor raises "Floating point division by zero"
// for a non-zero dividend; 0 / 0, infinity / infinity and a NaN operand raise
// "Invalid floating point operation".
inline long double DivideExtended(long double dividend, long double divisor) {
  if (std::isnan(dividend) || std::isnan(divisor)) RaiseInvalidOperation();
  if (divisor == 0) {
    if (dividend == 0) RaiseInvalidOperation();
    RaiseDivisionByZero();
  }
  if (std::isinf(dividend) && std::isinf(divisor)) RaiseInvalidOperation();
  return dividend / divisor;
}
