#pragma once
// Drawing curves on the plane's own thread, rows written straight into the
// raster: one curve as its Start draws it, or the whole curve list over a
// window, as the desktop program draws it after a zoom.
#include <stop_token>

#include "plane/draw2d.h"
#include "scan/curve.h"
#include "scan/scan.h"

// Prepares and scans one curve over the window, its rows on `threads`
// threads (0: every core). A fault in the preparation ends the curve with
// End == Fault and nothing of the rows drawn. A `recorder` sees each row
// after the raster, with the marked cells' corner values kept. A stop request
// ends the scan as RunScan's does, with End == Stopped.
TScanResult DrawCurve(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, int threads = 0,
                      TRowSink* recorder = nullptr, std::stop_token stop = {});

// Fills the plane white and draws every visible curve in order over the
// window; a curve that ends with a message or a fault ends only itself.
void DrawCurveList(TDraw2D& Draw2D, const TCurveList& curves, const TWindow& window);
