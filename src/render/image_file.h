#pragma once
// Writing the raster to an image file.
#include <string>

class TRaster;

enum class TImageFormat { Png, Ppm };

// The format chosen by the file name's extension (.png or .ppm, any case);
// false for any other name.
bool ImageFormatFor(const std::string& path, TImageFormat& format);

// Writes the raster as an 8-bit RGB PNG or a binary PPM (P6). Returns false
// when the file cannot be written completely; no partial file is left then.
bool WriteImage(const TRaster& raster, const std::string& path, TImageFormat format);
