#include "image_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

#include <libdeflate.h>

#include "raster.h"

namespace {

using TBytes = std::vector<unsigned char>;

constexpr unsigned char UpFilter = 2;

bool EndsWith(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The raster's rows as red, green, blue triples, each row led by the byte
// of a PNG row filter when filter is set: 2 ("up"), every byte then stored as
// its difference to the byte above, so the rows that repeat the one above
// (the white background, the lines of an axis) become zeros that compress in
// a fraction of the time.
TBytes RgbRows(const TRaster& raster, std::optional<unsigned char> filter) {
  const std::size_t width = static_cast<std::size_t>(raster.Width());
  const std::size_t lead = filter ? 1 : 0;
  const std::size_t line = lead + 3 * width;
  TBytes out(line * static_cast<std::size_t>(raster.Height()));
  for (int row = 0; row < raster.Height(); ++row) {
    unsigned char* to = out.data() + static_cast<std::size_t>(row) * line;
    if (filter) *to++ = *filter;
    const unsigned char* bgr = raster.ScanLine(row);
    for (std::size_t column = 0; column < width; ++column, bgr += 3, to += 3) {
      to[0] = bgr[2];
      to[1] = bgr[1];
      to[2] = bgr[0];
    }
  }
  if (filter == UpFilter)
    for (std::size_t row = out.size() / line; row-- > 1;) {
      unsigned char* to = out.data() + row * line;
      for (std::size_t i = 1; i < line; ++i) to[i] = static_cast<unsigned char>(to[i] - to[i - line]);
    }
  return out;
}

void PutBigEndian32(TBytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

void PutChunk(TBytes& out, const char type[4], const TBytes& data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian32(out, libdeflate_crc32(0, out.data() + typeStart, 4 + data.size()));
}

// libdeflate at its default level: as small as zlib's default, in half the time.
bool EncodePng(const TRaster& raster, TBytes& out) {
  const TBytes rows = RgbRows(raster, UpFilter);
  libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
  if (compressor == nullptr) return false;
  TBytes packed(libdeflate_zlib_compress_bound(compressor, rows.size()));
  packed.resize(libdeflate_zlib_compress(compressor, rows.data(), rows.size(), packed.data(), packed.size()));
  libdeflate_free_compressor(compressor);
  if (packed.empty()) return false;

  TBytes header;
  PutBigEndian32(header, static_cast<std::uint32_t>(raster.Width()));
  PutBigEndian32(header, static_cast<std::uint32_t>(raster.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0}); // 8-bit RGB, no interlace

  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(signature, signature + 8);
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return true;
}

TBytes EncodePpm(const TRaster& raster) {
  const std::string header =
      "P6\n" + std::to_string(raster.Width()) + " " + std::to_string(raster.Height()) + "\n255\n";
  TBytes out(header.begin(), header.end());
  const TBytes rows = RgbRows(raster, std::nullopt);
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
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
  return false;
}

std::string EncodeImage(const TRaster& raster, TImageFormat format) {
  TBytes bytes;
  if (format == TImageFormat::Png) {
    if (!EncodePng(raster, bytes)) return {};
  } else {
    bytes = EncodePpm(raster);
  }
  return std::string(bytes.begin(), bytes.end());
}
