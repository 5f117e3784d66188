#pragma once
// A small PNG reader for the tests: 8-bit RGB or RGBA (the alpha dropped)
// without interlace, any of the five row filters, IDAT chunks inflated with
// zlib. Enough to hold the renderer's PNG against the pixels it was made
// from, and a rasterised SVG against them.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

struct TDecodedPng {
  int Width = 0, Height = 0;
  std::string Rgb; // rows top to bottom, red, green, blue
};

inline std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// The predictor of the Paeth filter.
inline int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Nothing when the bytes are no such PNG or a chunk's CRC is wrong.
inline std::optional<TDecodedPng> DecodePng(const std::string& png) {
  if (png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return std::nullopt;
  TDecodedPng decoded;
  std::size_t channels = 3;
  std::string packed;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian32(png, at);
    if (at + 12 + length > png.size()) return std::nullopt;
    const std::string type = png.substr(at + 4, 4);
    const auto* typed = reinterpret_cast<const Bytef*>(png.data() + at + 4);
    if (crc32(0, typed, 4 + length) != BigEndian32(png, at + 8 + length)) return std::nullopt;
    if (type == "IHDR") {
      decoded.Width = int(BigEndian32(png, at + 8));
      decoded.Height = int(BigEndian32(png, at + 12));
      if (png.substr(at + 16, 5) == std::string("\x08\x06\x00\x00\x00", 5))
        channels = 4;
      else if (png.substr(at + 16, 5) != std::string("\x08\x02\x00\x00\x00", 5))
        return std::nullopt;
    }
    if (type == "IDAT") packed += png.substr(at + 8, length);
    at += 12 + length;
  }
  const std::size_t line = channels * std::size_t(decoded.Width);
  const auto height = std::size_t(decoded.Height);
  std::string rows((line + 1) * height, '\0');
  uLongf size = rows.size();
  if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                 packed.size()) != Z_OK ||
      size != rows.size())
    return std::nullopt;
  std::string raw(line * height, '\0');
  for (std::size_t row = 0; row < height; ++row) {
    const int filter = std::uint8_t(rows[row * (line + 1)]);
    for (std::size_t i = 0; i < line; ++i) {
      const int byte = std::uint8_t(rows[row * (line + 1) + 1 + i]);
      const int left = i >= channels ? std::uint8_t(raw[row * line + i - channels]) : 0;
      const int up = row > 0 ? std::uint8_t(raw[(row - 1) * line + i]) : 0;
      const int corner = row > 0 && i >= channels ? std::uint8_t(raw[(row - 1) * line + i - channels]) : 0;
      const int predicted = filter == 1   ? left
                            : filter == 2 ? up
                            : filter == 3 ? (left + up) / 2
                            : filter == 4 ? Paeth(left, up, corner)
                                          : 0;
      if (filter > 4) return std::nullopt;
      raw[row * line + i] = char(byte + predicted);
    }
  }
  for (std::size_t i = 0; i < raw.size(); i += channels) decoded.Rgb.append(raw, i, 3);
  return decoded;
}
