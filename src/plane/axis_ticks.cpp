#include "plane/axis_ticks.h"

#include <algorithm>

#include "engine/extended.h"
#include "plane/extended_divide.h"
#include "plane/monotone_search.h"

namespace {

// The extended value nearest to one tenth.
constexpr long double OneTenth = 0.1L;

long double Multiple(std::int64_t k, double step) { return static_cast<long double>(k) * step; }

// The largest k with k * step <= value; -TickIndexBound - 1 if there is none
// within the bound. k * step never decreases with k, so a binary search finds
// the same index as counting one by one.
std::int64_t LastMultipleAtOrBelow(long double value, double step) {
  return FirstWhere(-TickIndexBound, TickIndexBound, [&](std::int64_t k) { return Multiple(k, step) > value; }) - 1;
}

// The smallest k with k * step >= value; TickIndexBound + 1 if there is none.
std::int64_t FirstMultipleAtOrAbove(long double value, double step) {
  return FirstWhere(-TickIndexBound, TickIndexBound, [&](std::int64_t k) { return Multiple(k, step) >= value; });
}

} // namespace

TTickStep FindTickStep(double low, double high) {
  TTickStep tick;
  const long double range = static_cast<long double>(high) - low;
  while (DivideExtended(range, tick.Step) < 3) {
    tick.Step = StoreDouble(tick.Step * OneTenth);
    --tick.Exponent;
  }
  return tick;
}

TTickIndices FindTickIndices(double low, double high, double step) {
  TTickIndices ticks;
  // Tick 0 is left out when low = 0: the index starts at 1 or -1.
  if (low >= 0)
    ticks.First = std::max<std::int64_t>(1, LastMultipleAtOrBelow(low, step));
  else
    ticks.First = std::min<std::int64_t>(-1, FirstMultipleAtOrAbove(low, step));
  // The highest multiple of step that does not exceed high gets no tick.
  ticks.Last = std::max(ticks.First, LastMultipleAtOrBelow(high, step) - 1);
  return ticks;
}
