#pragma once
// Room for a computation's working values, sized by the program it runs: a
// short program's values stay in the object itself (on the caller's stack),
// a long one's go to the heap. Arrays sized for the longest program would put
// hundreds of kilobytes on every caller's stack, more than a thread may have.
#include <cstddef>
#include <type_traits>
#include <vector>

template <class T, std::size_t Inline>
class TWorkingStorage {
  // The values are written before they are read, so none is set up here:
  // the room is plain bytes, in which such a type's objects may simply be
  // used.
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);

public:
  // Room for `size` values; raises std::bad_alloc when the heap has none.
  explicit TWorkingStorage(std::size_t size) {
    if (size > Inline) Heap_.resize(size);
    Data_ = size > Inline ? Heap_.data() : reinterpret_cast<T*>(Local_);
  }
  TWorkingStorage(const TWorkingStorage&) = delete;
  TWorkingStorage& operator=(const TWorkingStorage&) = delete;

  T& operator[](std::size_t i) { return Data_[i]; }
  const T& operator[](std::size_t i) const { return Data_[i]; }

private:
  alignas(T) unsigned char Local_[Inline * sizeof(T)];
  std::vector<T> Heap_;
  T* Data_;
};
