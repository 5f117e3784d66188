#pragma once
// The cells' segments joined into polylines. Two segments join where an end
// of each lies on the border their pixels' squares share (an edge, or a
// corner for squares that touch diagonally); the nearest such ends join
// first, each end at most once, and meet halfway between them, which is on
// that border too. Ends left free then join the nearest free end in a
// touching square less than 1.45 away, by a straight bridge that goes on
// beyond both ends: where a curve steps to a diagonal neighbour without
// touching the corner between, or runs through a row of pixel corners that
// leaves each cell only a dot. So every point of a polyline lies within 1.5
// pixels of a marked pixel's centre.
#include <vector>

#include "vector/cell_crossing.h"
#include "vector/vector_picture.h"

std::vector<TPolyline> JoinSegments(const std::vector<TSquareSegment>& segments);

// The polyline without the points that lie within `tolerance` of the line
// through the points kept around them (Douglas and Peucker): its ends and
// corners stay, long runs of nearly straight steps become one segment.
void Simplify(TPolyline& line, double tolerance);
