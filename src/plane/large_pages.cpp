#include "plane/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

// The bytes rounded up to whole large pages; 0 when that overflows.
std::size_t WholeLargePages(std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(-1) - 2 * LargePage) return 0;
  return (bytes + LargePage - 1) / LargePage * LargePage;
}

} // namespace

void* AllocateLargePages(std::size_t bytes) noexcept {
  const std::size_t size = WholeLargePages(bytes);
  if (size == 0) return nullptr;
  // Mapped a large page longer, so that an aligned start lies inside; the
  // ends outside it are given back.
  void* mapped = mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = (first + LargePage - 1) / LargePage * LargePage;
  if (start > first) munmap(mapped, start - first);
  if (const std::size_t tail = first + LargePage - start; tail > 0) munmap(reinterpret_cast<void*>(start + size), tail);
  // A kernel without large pages refuses the advice; the memory serves as it is.
  madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

void FreeLargePages(void* at, std::size_t bytes) noexcept {
  if (at != nullptr) munmap(at, WholeLargePages(bytes));
}
