#pragma once
// The raster as the bytes of an image file.
#include <string>

class TRaster;

enum class TImageFormat { Png, Ppm };

// The format chosen by the file name's extension (.png or .ppm, any case),
// PNG for "-" (standard output); false for any other name.
bool ImageFormatFor(const std::string& path, TImageFormat& format);

// The raster as the bytes of an 8-bit RGB PNG or a binary PPM (P6); empty
// only if compression fails. Throws TOutOfMemory (allocation.h) when the
// file's buffers cannot be had.
std::string EncodeImage(const TRaster& raster, TImageFormat format);
