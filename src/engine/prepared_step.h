#pragma once
// What one step of the prepared form computes, shared by its evaluation loop,
// its constant folding and the row program, so all of them give the same bits.
#include "engine/operations.h"
#include "engine/prepared.h"

// The step's operation on its operands into target: false when its domain
// test fails (target untouched); TArithFault as the operation raises it.
inline bool TPreparedPostfix::Apply(const TStep& step, const double& left, const double& right, double& target) {
  using namespace Operations;
  switch (step.Opcode) {
  case TOpcode::Add: target = Add(left, right); return true;
  case TOpcode::Subtract: target = Subtract(left, right); return true;
  case TOpcode::Multiply: target = Multiply(left, right); return true;
  case TOpcode::Divide: return Divide(left, right, target);
  case TOpcode::Power: return Power(left, right, target);
  case TOpcode::WholePower: return WholePower(left, step.Count, target);
  case TOpcode::Negate: target = Negate(left); return true;
  case TOpcode::Sin: target = Sin(left); return true;
  case TOpcode::Cos: target = Cos(left); return true;
  case TOpcode::Exp: target = Exp(left); return true;
  case TOpcode::Ln: return Ln(left, target);
  case TOpcode::ArcTan: target = ArcTan(left); return true;
  case TOpcode::Tan: return Tan(left, target);
  case TOpcode::Sqrt: return Sqrt(left, target);
  case TOpcode::Abs: target = Abs(left); return true;
  case TOpcode::ArcSin: return ArcSin(left, target);
  case TOpcode::ArcCos: return ArcCos(left, target);
  case TOpcode::Factorial: return Factorial(left, target);
  }
  return false;
}
