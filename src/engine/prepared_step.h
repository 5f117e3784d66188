#pragma once
// What one step of the prepared form computes, shared by its evaluation loop,
// its constant folding and the row program, so all of them give the same bits.
#include "engine/operations.h"
#include "engine/prepared.h"

// The step's operation on its operands into target: false when its domain
// test fails (target untouched); TArithFault as the operation raises it.
inline bool TPreparedPostfix::Apply(const TStep& step, const double& left, const double& right, double& target) {
  return Operations::Apply(step.Opcode, left, right, step.Count, target);
}
