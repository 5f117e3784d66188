/*
 * Words the out-of-memory message and computes buffer sizes with overflow checks.
 */
#include "plane/allocation.h"

#include <cstdio>
#include <limits>

TOutOfMemory::TOutOfMemory(const char* what, std::size_t bytes) noexcept {
  if (bytes == 0)
    std::snprintf(Message, sizeof Message, "not enough memory for %s (its size overflows)", what);
  else
    std::snprintf(Message, sizeof Message, "not enough memory for %s (%zu bytes)", what, bytes);
}

std::size_t CheckedBytes(std::size_t rows, std::size_t perRow, std::size_t size, const char* what) {
  constexpr std::size_t most = std::numeric_limits<std::size_t>::max();
  // Dividing the limit tests each product before it can wrap; a zero factor skips its division and
  // gives 0 bytes.
  if ((perRow != 0 && rows > most / perRow) || (size != 0 && rows * perRow > most / size)) throw TOutOfMemory(what, 0);
  return rows * perRow * size;
}
