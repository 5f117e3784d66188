#pragma once
// A recorded picture as the bytes of an SVG or PDF file, drawn through
// Cairo's surfaces: a page of Width x Height points (one per raster pixel), a
// white background, then each layer in order: its axes as one-pixel lines
// and sans texts, its certified rectangles, its curve as polylines 1 unit
// wide with round joins and ends, and the pixel squares of cells without a
// crossing.
#include <string>

#include "vector/vector_format.h"
#include "vector/vector_picture.h"

// Why no vector picture can be written (Cairo cannot be loaded, cairo_library.h),
// empty when one can.
std::string VectorWriterProblem();

// Empty only if Cairo cannot be loaded or fails (it runs out of memory).
std::string EncodeVectorPicture(const TVectorPicture& picture, TVectorFormat format);

// The texts' font size: digits about as tall as the pixel font's 8 pixels.
inline constexpr double VectorFontSize = 11.0;
