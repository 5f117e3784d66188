#pragma once
// The ticks of one graph-paper axis: a step of 1, 2 or 5 times a power of
// ten, and the ticks of the window, each labelled exactly. Where the window
// lies far from 0 compared with the step, the labels count from a common
// offset, so that they stay short at any magnitude.
#include <string>
#include <vector>

// Mantissa * 10^Exponent, the mantissa 1, 2 or 5.
struct TPaperStep {
  int Mantissa = 1;
  int Exponent = 0;
  friend bool operator==(const TPaperStep&, const TPaperStep&) = default;
};

// The smallest step at least `least` long (a positive, finite world length).
TPaperStep StepAtLeast(long double least);
// The step after `step`: 1, 2, 5, 10, 20, ... times the same power of ten.
TPaperStep NextStep(TPaperStep step);
// The step's length, as near as extended precision comes.
long double StepLength(TPaperStep step);

// Labels carry at most this many significant digits before an offset is
// taken: 123456.2 is written whole, 1000000000000000.2 as 0.2 with +1e15.
inline constexpr int MaxLabelDigits = 7;

struct TPaperTick {
  double Value = 0;  // the double nearest the tick's exact value
  std::string Label; // the exact value less the offset, all of one axis in one notation (TickLabel)
};

struct TPaperTicks {
  // Empty, or the offset that every label counts from, with its sign: "+1e15",
  // "-2.5e-3". Exact, as the labels are.
  std::string Offset;
  std::vector<TPaperTick> Ticks; // every multiple of the step whose double lies in low .. high, in order
};

// The ticks of low .. high (low < high, both finite). A step that would give
// more than MaxTicksPerAxis ticks gives none.
TPaperTicks PaperTicks(double low, double high, TPaperStep step);

inline constexpr int MaxTicksPerAxis = 4096;
