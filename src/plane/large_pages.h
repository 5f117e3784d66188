#pragma once
// Memory for the program's large buffers (a raster, a picture's rows) in
// mappings of their own, aligned to 2 MiB and marked for the kernel's large
// pages. Each 4 KiB page a process touches first costs a fault, and under a
// hypervisor a fault costs far more than the page's bytes: a 500 x 500
// raster alone is about 190 of them, most of a small picture's time. A large
// page is one fault. Where the system has no large pages the mapping is
// plain memory, as a smaller buffer's is.
#include <cstddef>
#include <new>

// Bytes from which a buffer gets a mapping of its own; below, the ordinary
// heap, so that small buffers do not each take a large page.
inline constexpr std::size_t LargePageThreshold = std::size_t{256} << 10;

// `bytes` (at least LargePageThreshold) of zeroed memory, aligned to 2 MiB;
// nullptr when the system refuses it. Give it back with FreeLargePages and
// the same byte count.
void* AllocateLargePages(std::size_t bytes) noexcept;
void FreeLargePages(void* at, std::size_t bytes) noexcept;

// A standard allocator over AllocateLargePages for buffers of
// LargePageThreshold bytes or more, and over operator new below that. Raises
// std::bad_alloc when the memory cannot be had, as the standard one does.
template <class T>
struct TLargePageAllocator {
  using value_type = T;

  TLargePageAllocator() = default;
  template <class U>
  TLargePageAllocator(const TLargePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes < LargePageThreshold) return static_cast<T*>(::operator new(bytes));
    void* at = AllocateLargePages(bytes);
    if (at == nullptr) throw std::bad_alloc();
    return static_cast<T*>(at);
  }

  void deallocate(T* at, std::size_t count) noexcept {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < LargePageThreshold)
      ::operator delete(at);
    else
      FreeLargePages(at, bytes);
  }

  template <class U>
  bool operator==(const TLargePageAllocator<U>&) const noexcept {
    return true;
  }
};
