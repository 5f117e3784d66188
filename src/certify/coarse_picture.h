#pragma once
// The first looks of a certified picture, for a window that shows it while
// the pixels are decided: the raster cut into square blocks 64 pixels a side,
// then 16, then 4, each block that the coarser level left open decided as a
// whole by f's enclosure over it. A block is Empty where the enclosure holds
// no zero (for a region: where the relation holds nowhere), Inside where a
// region's relation holds on all of it, and Possible otherwise, so a level
// only sharpens the one before it. The pixels' own decisions (certify.h) may
// still settle what a block leaves Possible.
#include <functional>
#include <span>
#include <stop_token>

#include "certify/certify.h"

// Every pixel's class after one level, row-major, Width per row.
using TCoarseLevelSink = std::function<void(std::span<const TPixelClass> classes)>;

// Decides the levels on the calling thread, coarsest first, handing each to
// `level` once it is whole. Returns false when `stop` was requested, within a
// block's enclosure of the request. Raises nothing but std::bad_alloc.
bool CertifyCoarse(const TCertifyRequest& request, const TCoarseLevelSink& level, std::stop_token stop);
