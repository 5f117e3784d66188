#pragma once
// Loops that apply one operation over a block of points without raising, for
// the block evaluations (prepared_batch.cpp, row_program.cpp). Each result is
// rounded to double as StoreDouble would; instead of raising, a loop reports
// whether every result is one StoreDouble would accept, and the caller then
// evaluates the block again point by point to raise exactly where it must.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/operations.h"

namespace BlockKernels {

inline constexpr std::uint64_t SignBit = 0x8000000000000000u;
inline constexpr std::uint64_t SmallestExponentStep = 0x0010000000000000u;

// Whether every value is finite, as integers so that the test runs on
// several values at once: with the sign cleared, an infinity or a NaN is the
// only pattern that a carry from its exponent field takes into the top bit.
inline bool AllFinite(int count, const double* values) {
  std::uint64_t carries = 0;
  for (int p = 0; p < count; ++p)
    carries |= (std::bit_cast<std::uint64_t>(values[p]) & ~SignBit) + SmallestExponentStep;
  return (carries & SignBit) == 0;
}

// Each point's result of one operation, rounded to double; false if any
// point's result would make StoreDouble raise (it rounds to an infinity or
// is a NaN, which is what AllFinite finds after the rounding).
template <class TOperation>
bool ForEachPoint(int count, double* target, const double* left, const double* right, TOperation operation) {
  for (int p = 0; p < count; ++p) target[p] = static_cast<double>(operation(left[p], right[p]));
  return AllFinite(count, target);
}

inline bool AllDivisors(int count, const double* right) {
  bool passed = true;
  for (int p = 0; p < count; ++p) passed &= Operations::IsDivisor(right[p]);
  return passed;
}

// The four operators, negation, ABS and the other block operations over a
// block: false when the opcode is none of them. passed turns false when a
// point's result would raise.
inline bool RunSimpleStep(TOp opcode, int count, double* target, const double* left, const double* right,
                          bool& passed) {
  using namespace Operations;
  switch (opcode) {
  case TOp::Add:
    passed &= ForEachPoint(count, target, left, right, [](const double& a, const double& b) { return Sum(a, b); });
    return true;
  case TOp::Subtract:
    passed &=
        ForEachPoint(count, target, left, right, [](const double& a, const double& b) { return Difference(a, b); });
    return true;
  case TOp::Multiply:
    passed &= ForEachPoint(count, target, left, right, [](const double& a, const double& b) { return Product(a, b); });
    return true;
  case TOp::Divide:
    passed &= AllDivisors(count, right);
    passed &= ForEachPoint(count, target, left, right, [](const double& a, const double& b) { return Quotient(a, b); });
    return true;
  case TOp::Negate: std::transform(left, left + count, target, [](const double& x) { return Negate(x); }); return true;
  case TOp::Abs: std::transform(left, left + count, target, [](const double& x) { return Abs(x); }); return true;
  default: break;
  }
  // Any other block operation of the table: its kernel at each point, which
  // never raises; a failed domain test marks the block.
  if (!OperationTable::Has(opcode, OpFlag::Block)) return false;
  passed &= ApplyEach(opcode, count, target, left, right);
  return true;
}

// WholePower(x[p], n) at every point for |n| up to ExactPowerProducts, the
// products of all points taken one round at a time so that the chains overlap
// instead of each waiting on the latency of its own. Within that count
// IntPower takes every product (where it ends early, the products have
// stopped changing but for the sign, which they go on flipping), so the
// results are its bits.
inline bool InterleavedPower(int count, double* target, const double* x, std::int32_t n) {
  if (n == 0) {
    std::fill_n(target, count, 1.0);
    return true;
  }
  if (n < 0 && !AllDivisors(count, x)) return false; // the power rules' tiny base
  const std::uint32_t products = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  std::copy_n(x, count, target);
  for (std::uint32_t k = 1; k < products; ++k)
    for (int p = 0; p < count; ++p) target[p] = static_cast<double>(Operations::Product(target[p], x[p]));
  if (!AllFinite(count, target)) return false;
  if (n > 0) return true;
  bool passed = true;
  for (int p = 0; p < count; ++p) {
    passed &= target[p] != 0.0;
    target[p] = static_cast<double>(1.0L / target[p]);
  }
  return passed && AllFinite(count, target);
}

} // namespace BlockKernels
