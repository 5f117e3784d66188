#pragma once
// The rows of a certified curve: each pixel decided by interval arithmetic
// over its true box, drawn in the curve colour where the curve certainly
// passes and in the colour halfway to white where it may.
#include <stop_token>

#include "scan/scan.h"

// The colour of a pixel the curve may meet: (c + 255) / 2 per channel, rounded down.
TRgb PossibleColour(TRgb colour);

// The colour of a pixel wholly inside a region: (c + 3 * 255) / 4 per channel,
// rounded down.
TRgb RegionColour(TRgb colour);

// No progress marks, no evaluator message and no fault: a point outside a
// function's domain is no solution. Only a faulty equation text ends with its
// message ("Chybny vyraz", "Chybne cislo", or "Chybný výraz" for one that
// leaves no single value), before any row.
TScanResult RunCertifiedScan(const TScanPlan& plan, TRowSink& sink, std::stop_token stop);
