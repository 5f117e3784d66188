#include "render/image_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include <libdeflate.h>

#include "plane/allocation.h"
#include "plane/large_pages.h"
#include "plane/raster.h"
#include "render/jpeg_library.h"

namespace {

using TBytes = std::vector<unsigned char, TLargePageAllocator<unsigned char>>;

constexpr unsigned char UpFilter = 2;
constexpr std::size_t ChunkFrame = 12; // length, type and CRC around a chunk's data

bool EndsWith(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Bytes from the start of one RGB row to the next, with the filter's byte.
std::size_t RgbLine(const TRaster& raster, bool filtered) {
  return (filtered ? 1 : 0) + 3 * static_cast<std::size_t>(raster.Width());
}

// Writes the raster's rows to `to` as red, green, blue triples, each row led
// by the byte of a PNG row filter when filter is set: 2 ("up"), every byte
// then stored as its difference to the byte above, so the rows that repeat the
// one above (the white background, the lines of an axis) become zeros that
// compress in a fraction of the time.
void PutRgbRows(const TRaster& raster, std::optional<unsigned char> filter, unsigned char* to) {
  const std::size_t width = static_cast<std::size_t>(raster.Width());
  const std::size_t line = RgbLine(raster, filter.has_value());
  unsigned char* const first = to;
  for (int row = 0; row < raster.Height(); ++row) {
    if (filter) *to++ = *filter;
    const unsigned char* bgr = raster.ScanLine(row);
    for (std::size_t column = 0; column < width; ++column, bgr += 3, to += 3) {
      to[0] = bgr[2];
      to[1] = bgr[1];
      to[2] = bgr[0];
    }
  }
  if (filter == UpFilter)
    for (std::size_t row = static_cast<std::size_t>(raster.Height()); row-- > 1;) {
      unsigned char* at = first + row * line;
      for (std::size_t i = 1; i < line; ++i) at[i] = static_cast<unsigned char>(at[i] - at[i - line]);
    }
}

char* PutBigEndian32(char* to, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) *to++ = static_cast<char>(value >> shift);
  return to;
}

// Writes the chunk at `to` (ChunkFrame + size bytes); returns the end.
char* PutChunk(char* to, const char type[4], const unsigned char* data, std::size_t size) {
  to = PutBigEndian32(to, static_cast<std::uint32_t>(size));
  char* const typeStart = to;
  to = std::copy(type, type + 4, to);
  to = std::copy(data, data + size, to);
  return PutBigEndian32(to, libdeflate_crc32(0, typeStart, 4 + size));
}

// libdeflate's tables (about half a megabyte at its default level) in large
// pages too. Its free function is told no size, so each block keeps its own
// in front of it.
constexpr std::size_t DeflateBlockHeader = 64;

void* DeflateAllocate(std::size_t bytes) {
  if (bytes > static_cast<std::size_t>(-1) - DeflateBlockHeader) return nullptr;
  const std::size_t total = bytes + DeflateBlockHeader;
  void* block = total < LargePageThreshold ? std::malloc(total) : AllocateLargePages(total);
  if (block == nullptr) return nullptr;
  *static_cast<std::size_t*>(block) = total;
  return static_cast<unsigned char*>(block) + DeflateBlockHeader;
}

void DeflateFree(void* at) {
  if (at == nullptr) return;
  void* block = static_cast<unsigned char*>(at) - DeflateBlockHeader;
  const std::size_t total = *static_cast<std::size_t*>(block);
  if (total < LargePageThreshold)
    std::free(block);
  else
    FreeLargePages(block, total);
}

libdeflate_compressor* NewCompressor(int level) {
  static const bool allocatorSet = (libdeflate_set_memory_allocator(DeflateAllocate, DeflateFree), true);
  (void)allocatorSet;
  return libdeflate_alloc_compressor(level);
}

// libdeflate at its default level: as small as zlib's default, in half the
// time. Every buffer comes through NewBuffer, so a picture too large for
// memory ends in TOutOfMemory.
bool EncodePng(const TRaster& raster, std::string& out) {
  TBytes rows =
      NewBuffer<TBytes>(static_cast<std::size_t>(raster.Height()), RgbLine(raster, true), "the picture's rows");
  PutRgbRows(raster, UpFilter, rows.data());
  libdeflate_compressor* compressor = NewCompressor(6);
  if (compressor == nullptr) throw TOutOfMemory("the compressor", 0);
  // The bound is about the rows' size, but a picture packs to a small part
  // of it: the room is left unwritten, so that its untouched pages cost
  // nothing, where zeroing them would cost as much as the rows.
  const std::size_t room = libdeflate_zlib_compress_bound(compressor, rows.size());
  std::unique_ptr<unsigned char[]> packed(new (std::nothrow) unsigned char[room]);
  if (!packed) {
    libdeflate_free_compressor(compressor);
    throw TOutOfMemory("the compressed picture", room);
  }
  const std::size_t packedSize = libdeflate_zlib_compress(compressor, rows.data(), rows.size(), packed.get(), room);
  libdeflate_free_compressor(compressor);
  if (packedSize == 0) return false;
  TBytes().swap(rows);

  unsigned char header[13] = {};
  PutBigEndian32(reinterpret_cast<char*>(header), static_cast<std::uint32_t>(raster.Width()));
  PutBigEndian32(reinterpret_cast<char*>(header) + 4, static_cast<std::uint32_t>(raster.Height()));
  header[8] = 8; // 8-bit RGB, no interlace
  header[9] = 2;

  static const char signature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out = NewBuffer<std::string>(1, sizeof signature + 3 * ChunkFrame + sizeof header + packedSize, "the PNG file");
  char* to = std::copy(signature, signature + 8, out.data());
  to = PutChunk(to, "IHDR", header, sizeof header);
  to = PutChunk(to, "IDAT", packed.get(), packedSize);
  PutChunk(to, "IEND", nullptr, 0);
  return true;
}

std::string EncodePpm(const TRaster& raster) {
  const std::string header =
      "P6\n" + std::to_string(raster.Width()) + " " + std::to_string(raster.Height()) + "\n255\n";
  const std::size_t rows = static_cast<std::size_t>(raster.Height()) * RgbLine(raster, false);
  std::string out = NewBuffer<std::string>(1, header.size() + rows, "the PPM file");
  std::copy(header.begin(), header.end(), out.begin());
  PutRgbRows(raster, std::nullopt, reinterpret_cast<unsigned char*>(out.data() + header.size()));
  return out;
}

void PutLittleEndian(char* to, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) to[i] = static_cast<char>(value >> (8 * i));
}

// A BMP's rows are stored bottom up, blue, green, red, each padded to four
// bytes: the raster's own layout, upside down.
std::string EncodeBmp(const TRaster& raster) {
  constexpr std::size_t FileHeader = 14, InfoHeader = 40;
  const std::size_t line = (3 * static_cast<std::size_t>(raster.Width()) + 3) / 4 * 4;
  const std::size_t rows = line * static_cast<std::size_t>(raster.Height());
  std::string out = NewBuffer<std::string>(1, FileHeader + InfoHeader + rows, "the BMP file");
  char* at = out.data();
  at[0] = 'B';
  at[1] = 'M';
  PutLittleEndian(at + 2, static_cast<std::uint32_t>(out.size()), 4);
  PutLittleEndian(at + 10, FileHeader + InfoHeader, 4); // where the rows start
  at += FileHeader;
  PutLittleEndian(at, InfoHeader, 4);
  PutLittleEndian(at + 4, static_cast<std::uint32_t>(raster.Width()), 4);
  PutLittleEndian(at + 8, static_cast<std::uint32_t>(raster.Height()), 4); // positive: bottom up
  PutLittleEndian(at + 12, 1, 2);                                          // one plane
  PutLittleEndian(at + 14, 24, 2);                                         // bits per pixel, no compression
  PutLittleEndian(at + 20, static_cast<std::uint32_t>(rows), 4);
  PutLittleEndian(at + 24, 2835, 4); // 72 dots per inch, in dots per metre
  PutLittleEndian(at + 28, 2835, 4);
  at += InfoHeader;
  const std::size_t width = 3 * static_cast<std::size_t>(raster.Width());
  for (int row = raster.Height(); row-- > 0; at += line)
    std::copy(raster.ScanLine(row), raster.ScanLine(row) + width, at);
  return out;
}

// libjpeg-turbo straight from the raster's blue, green, red rows.
bool EncodeJpeg(const TRaster& raster, std::string& out) {
  std::string problem;
  const TJpeg* jpeg = LoadedJpeg(problem);
  if (!jpeg) return false;
  tjhandle compressor = jpeg->InitCompress();
  if (!compressor) throw TOutOfMemory("the JPEG compressor", 0);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  const int failed = jpeg->Compress2(compressor, raster.Bits(), raster.Width(), static_cast<int>(raster.BytesPerLine()),
                                     raster.Height(), TJPF_BGR, &bytes, &size, TJSAMP_420, JpegQuality, 0);
  jpeg->Destroy(compressor);
  try {
    if (failed == 0) out = NewBuffer<std::string>(1, size, "the JPEG file");
  } catch (...) {
    jpeg->Free(bytes);
    throw;
  }
  if (failed == 0) std::copy(bytes, bytes + size, out.data());
  jpeg->Free(bytes);
  return failed == 0;
}

} // namespace

bool ImageFormatFor(const std::string& path, TImageFormat& format) {
  if (path == "-") {
    format = TImageFormat::Png;
    return true;
  }
  if (EndsWith(path, ".png")) {
    format = TImageFormat::Png;
    return true;
  }
  if (EndsWith(path, ".ppm")) {
    format = TImageFormat::Ppm;
    return true;
  }
  if (EndsWith(path, ".bmp")) {
    format = TImageFormat::Bmp;
    return true;
  }
  if (EndsWith(path, ".jpg") || EndsWith(path, ".jpeg")) {
    format = TImageFormat::Jpeg;
    return true;
  }
  return false;
}

std::string ImageFormatProblem(TImageFormat format) {
  std::string problem;
  if (format == TImageFormat::Jpeg) LoadedJpeg(problem);
  return problem;
}

std::string EncodeImage(const TRaster& raster, TImageFormat format) {
  if (format == TImageFormat::Ppm) return EncodePpm(raster);
  if (format == TImageFormat::Bmp) return EncodeBmp(raster);
  std::string bytes;
  if (!(format == TImageFormat::Jpeg ? EncodeJpeg(raster, bytes) : EncodePng(raster, bytes))) return {};
  return bytes;
}
