#pragma once
// The one path by which the program's large buffers are had: a raster, the
// bytes of a picture file, the slots of a scan's pool. A size that overflows
// or memory the system refuses becomes one typed error with a message, which
// a caller can report and survive instead of aborting.
#include <cstddef>
#include <new>
#include <stdexcept>

// Thrown by NewBuffer. It is a std::bad_alloc, so every handler of that sees
// it too; what() names the buffer and its size in one line, for example
// "not enough memory for the raster (805306368 bytes)". Copying never throws.
// A caller that must survive it (the desktop program resizing its raster for
// a window or an opened session) catches TOutOfMemory, or any std::bad_alloc,
// around the call, shows what() and keeps its state: a TRaster that could
// not be resized is left as it was.
class TOutOfMemory : public std::bad_alloc {
public:
  // what: the buffer, such as "the raster"; bytes: its size, 0 when the size
  // itself overflows.
  TOutOfMemory(const char* what, std::size_t bytes) noexcept;
  const char* what() const noexcept override { return Message; }

private:
  char Message[128];
};

// rows * perRow * size in bytes; throws TOutOfMemory when that overflows.
std::size_t CheckedBytes(std::size_t rows, std::size_t perRow, std::size_t size, const char* what);

// A vector or a string of rows * perRow value-initialised elements (zero
// bytes for numbers). Throws TOutOfMemory naming `what` when the size
// overflows or the memory cannot be had.
template <class TBuffer>
TBuffer NewBuffer(std::size_t rows, std::size_t perRow, const char* what) {
  using TElement = typename TBuffer::value_type;
  const std::size_t bytes = CheckedBytes(rows, perRow, sizeof(TElement), what);
  try {
    return TBuffer(rows * perRow, TElement{});
  } catch (const std::bad_alloc&) { throw TOutOfMemory(what, bytes); } catch (const std::length_error&) {
    throw TOutOfMemory(what, bytes);
  }
}
