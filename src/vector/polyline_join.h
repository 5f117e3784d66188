#pragma once
// The cells' segments joined into polylines. Two segments join where an end
// of each lies on the border their pixels' squares share (an edge, or a
// corner for squares that touch diagonally); the nearest such ends join
// first, each end at most once, and meet halfway between them, which is on
// that border too. So every point of a polyline stays on a marked pixel.
#include <vector>

#include "vector/cell_crossing.h"
#include "vector/vector_picture.h"

std::vector<TPolyline> JoinSegments(const std::vector<TSquareSegment>& segments);

// The polyline without the points that lie within `tolerance` of the line
// through the points kept around them (Douglas and Peucker): its ends and
// corners stay, long runs of nearly straight steps become one segment.
void Simplify(TPolyline& line, double tolerance);
