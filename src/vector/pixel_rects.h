#pragma once
// Pixels as few filled rectangles: runs of one colour along a row, then runs
// of the same columns and colour in consecutive rows merged into one; shading
// pixels (TPixelMark::Shade) make shading rectangles, never merged with
// opaque ones. The rectangles cover exactly the pixels, each once.
#include <vector>

#include "scan/scan.h"
#include "vector/vector_picture.h"

// A pixel given twice keeps the colour given last.
std::vector<TPixelRect> MergePixels(std::vector<TPixelMark> pixels);
