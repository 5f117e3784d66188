#pragma once
// Where an axis from low to high puts its ticks: the tick step, a power of ten
// as near as repeated extended-precision tenths of 1e30 come, and the range of
// tick indices; tick k stands at the world value k * step.
#include <cstdint>

struct TTickStep {
  double Step = 1e30;
  int Exponent = 30; // the note's power of ten: tick k means k * 10^Exponent
};

// Starting from 1e30, takes a tenth (the extended value nearest 0.1, the
// product rounded to double) until the range holds the step at least three
// times. high < low shrinks the step to 0 and then raises "Floating point
// division by zero"; high = low likewise raises "Invalid floating point
// operation" (0 / 0).
TTickStep FindTickStep(double low, double high);

struct TTickIndices {
  std::int64_t First = 1;
  std::int64_t Last = 1; // never below First: the first tick is always drawn
};

// The first index is the last multiple of step at or below low, at least 1,
// when low >= 0, and the first one at or above low, at most -1, when low < 0.
// The last index is the largest k with (k + 1) * step <= high. Products are
// formed and compared in extended precision. Exact for indices within
// +-TickIndexBound; an index beyond that is clamped to about that bound.
// step must be positive.
inline constexpr std::int64_t TickIndexBound = std::int64_t{1} << 40;
TTickIndices FindTickIndices(double low, double high, double step);
