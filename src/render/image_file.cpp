#include "image_file.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include <zlib.h>

#include "raster.h"

namespace {

using TBytes = std::vector<unsigned char>;

bool EndsWith(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// The raster's rows as red, green, blue triples, each row led by the byte
// that a PNG row filter needs (0, none) when filterByte is set.
TBytes RgbRows(const TRaster& raster, bool filterByte) {
  TBytes out;
  out.reserve(static_cast<std::size_t>(raster.Height()) * (raster.Width() * 3 + 1));
  for (int row = 0; row < raster.Height(); ++row) {
    if (filterByte) out.push_back(0);
    const unsigned char* line = raster.ScanLine(row);
    for (int column = 0; column < raster.Width(); ++column) {
      const unsigned char* bgr = line + 3 * column;
      out.insert(out.end(), {bgr[2], bgr[1], bgr[0]});
    }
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
  const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(4 + data.size()));
  PutBigEndian32(out, static_cast<std::uint32_t>(crc));
}

bool EncodePng(const TRaster& raster, TBytes& out) {
  const TBytes rows = RgbRows(raster, true);
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  TBytes packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return false;
  packed.resize(packedSize);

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
  const TBytes rows = RgbRows(raster, false);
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
