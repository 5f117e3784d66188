#pragma once
// Sums, differences and products of doubles four at a time, rounded exactly as
// the x87 rounds them: to extended precision first, then to double. The
// vector unit rounds the exact result once, to double; the two differ only
// where the first rounding lands on a midpoint between two doubles, so each
// lane is checked for that. The exact result is hi + lo (hi the vector unit's
// double, lo its exact error: a two-sum for sums, a fused multiply-subtract
// for products), and the extended rounding can reach the midpoint only when
// |lo| lies within a 64-bit spacing of half hi's spacing. Such lanes, lanes
// near the ends of the double range (where lo may not be exact or the x87
// keeps a value the vector unit would lose) and lanes whose hi is a power of
// two are computed again on the x87, one by one.
namespace WideArithmetic {

enum class TOperation { Add, Subtract, Multiply };

// True where the processor has AVX2 and FMA, which the wide loop needs.
bool Available();

// target[p] = static_cast<double>(Extended(left[p]) op right[p]) for every p
// < count, bit for bit; returns whether every one of these extended results
// was below the double overflow bound (as StoreDouble would accept it). Only
// where Available().
bool Run(TOperation operation, int count, double* target, const double* left, const double* right);

} // namespace WideArithmetic
