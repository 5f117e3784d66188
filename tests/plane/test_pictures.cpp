/*
 * Turns rasters into forms a pixel test can compare: single colours, a text of differences, or a
 * one-bit bitmap that can be stored in a file. PixelAt is the common way to read a raster, so the
 * byte order has to agree between it and FillRaster. ToBitmap reduces a raster to ink flags,
 * WritePbm packs those into bits, and ReadPbm unpacks them in the same order.
 */
#include "test_pictures.h"

#include <fstream>
#include <sstream>

// Channels lie in memory as blue, green, red. Column and row are not checked here, so callers must
// stay inside the raster.
TRgb PixelAt(const TRaster& raster, int column, int row) {
  const std::uint8_t* pixel = raster.ScanLine(row) + 3 * column;
  return {pixel[2], pixel[1], pixel[0]};
}

void FillRaster(TRaster& raster, TRgb color) {
  for (int row = 0; row < raster.Height(); ++row)
    for (int column = 0; column < raster.Width(); ++column) {
      std::uint8_t* pixel = raster.ScanLine(row) + 3 * column;
      pixel[0] = color.Blue;
      pixel[1] = color.Green;
      pixel[2] = color.Red;
    }
}

namespace {
std::string Describe(TRgb color) {
  std::ostringstream out;
  out << '(' << int(color.Red) << ',' << int(color.Green) << ',' << int(color.Blue) << ')';
  return out.str();
}
} // namespace

std::string RasterDifference(const TRaster& actual, const TRaster& expected) {
  std::ostringstream out;
  // Returning early on unequal sizes lets the loops below index both rasters with the bounds of
  // one.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    out << "size " << actual.Width() << 'x' << actual.Height() << " instead of " << expected.Width() << 'x'
        << expected.Height();
    return out.str();
  }
  int differences = 0;
  for (int row = 0; row < actual.Height(); ++row)
    for (int column = 0; column < actual.Width(); ++column) {
      const TRgb got = PixelAt(actual, column, row), want = PixelAt(expected, column, row);
      if (got == want) continue;
      // Counting goes on past ten while printing stops: 12 differing pixels give ten lines and a
      // closing total of 12.
      if (++differences <= 10)
        out << "pixel (" << column << ',' << row << ") is " << Describe(got) << ", expected " << Describe(want) << '\n';
    }
  if (differences > 10) out << "... " << differences << " pixels differ in all\n";
  return out.str();
}

std::optional<TBitmap> ToBitmap(const TRaster& raster, TRgb paper, TRgb ink) {
  TBitmap bitmap{raster.Width(), raster.Height(), {}};
  for (int row = 0; row < raster.Height(); ++row)
    for (int column = 0; column < raster.Width(); ++column) {
      const TRgb color = PixelAt(raster, column, row);
      if (color != paper && color != ink) return std::nullopt;
      // Ink is tested alone, so if both colours are equal every pixel counts as ink.
      bitmap.Ink.push_back(color == ink);
    }
  return bitmap;
}

bool WritePbm(const std::string& path, const TBitmap& bitmap) {
  std::ofstream file(path, std::ios::binary);
  file << "P4\n" << bitmap.Width << ' ' << bitmap.Height << '\n';
  // Each row starts on a new byte: a width of 10 takes 2 bytes, and column 9 is mask 0x40 of the
  // second.
  const int bytesPerRow = (bitmap.Width + 7) / 8;
  const auto width = static_cast<std::size_t>(bitmap.Width);
  for (std::size_t row = 0; row < static_cast<std::size_t>(bitmap.Height); ++row) {
    std::vector<char> bytes(static_cast<std::size_t>(bytesPerRow), 0);
    for (std::size_t column = 0; column < width; ++column)
      if (bitmap.Ink[row * width + column])
        bytes[column / 8] = static_cast<char>(bytes[column / 8] | (0x80 >> (column % 8)));
    file.write(bytes.data(), bytesPerRow);
  }
  return static_cast<bool>(file);
}

std::optional<TBitmap> ReadPbm(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  TBitmap bitmap;
  if (!(file >> magic >> bitmap.Width >> bitmap.Height) || magic != "P4") return std::nullopt;
  // Formatted extraction would skip further bytes that look like whitespace, though they may
  // already be pixel data.
  file.get(); // the single whitespace before the bits
  const int bytesPerRow = (bitmap.Width + 7) / 8;
  std::vector<char> bytes(static_cast<std::size_t>(bytesPerRow));
  for (int row = 0; row < bitmap.Height; ++row) {
    // A file that ends early gives nothing rather than a partial picture.
    if (!file.read(bytes.data(), bytesPerRow)) return std::nullopt;
    for (std::size_t column = 0; column < static_cast<std::size_t>(bitmap.Width); ++column)
      bitmap.Ink.push_back((static_cast<unsigned char>(bytes[column / 8]) >> (7 - column % 8)) & 1);
  }
  return bitmap;
}
