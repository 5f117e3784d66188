#pragma once
// Where the curve crosses a marked cell, from nothing but the three values
// its sign test saw. The values are interpolated linearly, as the plane
// through the three corners, and the plane's zero line is cut to the marked
// pixel's square: the cell's lower-left corner at the square's bottom-left,
// its upper-left at the top-left, its upper-right at the top-right. So the
// segment lies on the pixel the raster marked.
#include <optional>

#include "scan/scan.h"
#include "vector/vector_picture.h"

// A segment in the square of pixel Column, Row; both ends on its border.
struct TSquareSegment {
  int Column = 0, Row = 0;
  TVectorPoint From, To;
};

// Nothing when the zero set in the square is no segment: the three values
// are 0, or only a corner touches 0.
std::optional<TSquareSegment> CellCrossing(const TMarkedCell& cell);
