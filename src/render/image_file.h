#pragma once
// The raster as the bytes of an image file.
#include <string>

class TRaster;

enum class TImageFormat { Png, Ppm, Bmp, Jpeg };

// The format chosen by the file name's extension (.png, .ppm, .bmp, .jpg or
// .jpeg, any case), PNG for "-" (standard output); false for any other name.
bool ImageFormatFor(const std::string& path, TImageFormat& format);

// Why pictures of the format cannot be written (a JPEG's library cannot be
// loaded, jpeg_library.h), empty when they can.
std::string ImageFormatProblem(TImageFormat format);

// The quality of a JPEG picture, that of the desktop program's.
inline constexpr int JpegQuality = 75;

// The raster as the bytes of an 8-bit RGB PNG, a binary PPM (P6), a 24-bit
// BMP, or a JPEG of JpegQuality (4:2:0); empty only if compression fails.
// Throws TOutOfMemory (allocation.h) when the file's buffers cannot be had.
std::string EncodeImage(const TRaster& raster, TImageFormat format);
