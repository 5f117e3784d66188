#include "plane/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

// Each size, below and past the threshold and around a large page: the memory
// starts zeroed, every byte of it can be written, a mapped buffer starts on a
// large page, and buffers had side by side do not overlap (the mapping's
// trimmed ends are the right ones).
TEST(LargePages, BuffersAreZeroedWritableAndApart) {
  const std::size_t sizes[] = {1,         LargePageThreshold - 1, LargePageThreshold, LargePage - 1,
                               LargePage, LargePage + 1,          3 * LargePage + 7};
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    TLargePageAllocator<unsigned char> allocator;
    unsigned char* first = allocator.allocate(size);
    unsigned char* second = allocator.allocate(size);
    if (size >= LargePageThreshold) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % LargePage, 0u);
      EXPECT_EQ(first[0] | first[size / 2] | first[size - 1], 0);
    }
    for (std::size_t i = 0; i < size; ++i) first[i] = 1;
    for (std::size_t i = 0; i < size; ++i) second[i] = 2;
    EXPECT_TRUE(first + size <= second || second + size <= first);
    EXPECT_EQ(first[0] + first[size - 1], 2);
    allocator.deallocate(first, size);
    allocator.deallocate(second, size);
  }
}

// A vector that grows past the threshold moves its contents from the heap to
// a mapping and keeps them.
TEST(LargePages, VectorGrowsAcrossTheThreshold) {
  std::vector<std::uint32_t, TLargePageAllocator<std::uint32_t>> values;
  const std::size_t count = LargePageThreshold; // four times the threshold in bytes
  for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<std::uint32_t>(i));
  for (std::size_t i = 0; i < count; i += 997) ASSERT_EQ(values[i], i);
  values.resize(3);
  values.shrink_to_fit();
  EXPECT_EQ(values[2], 2u);
}

} // namespace
