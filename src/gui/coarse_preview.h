#pragma once
// A quick picture while a parameter's slider is dragged: the plotter's list
// with the new values, scanned at a fraction of the raster's resolution on
// the GUI thread and enlarged into the plane, so that each move is on screen
// at once. The plotter itself is not touched: when the slider rests, the
// exact picture is drawn by the plotter as any change of the values is.
#include "scan/parameters.h"

class TDraw2D;
class TPlotter;

// Each side of the quick picture is this many times shorter.
inline constexpr int PreviewShrink = 2;

// Draws the preview into the plane and repaints it; does nothing while the
// plotter is drawing (its rows go into the same raster) or lists no curve.
void PreviewParameters(const TPlotter& plotter, TDraw2D& plane, const TParameters& values);
