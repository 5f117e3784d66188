#pragma once
// Binary search over a range of 64-bit integers, used to clip long runs of
// pixels and ticks without visiting them one by one.
#include <cstdint>

// The first i in lo .. hi for which holds(i) is true, or hi + 1 when there is
// none. holds must be false up to some point of the range and true after it.
// lo .. hi must not span more than 2^62 values.
template <class Predicate>
std::int64_t FirstWhere(std::int64_t lo, std::int64_t hi, Predicate holds) {
  std::int64_t count = hi - lo + 1;
  while (count > 0) {
    const std::int64_t half = count / 2;
    if (holds(lo + half)) {
      count = half;
    } else {
      lo += half + 1;
      count -= half + 1;
    }
  }
  return lo;
}
