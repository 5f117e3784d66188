#pragma once
// Graph paper: axes that stay readable when the origin leaves the window.
#include "plane/canvas.h"

class TDraw2D;

// How a Start draws its axes: as they are described (the axes through the
// origin with their "*10" note), or as graph paper.
enum class TAxesStyle { Described, Paper };

inline constexpr TRgb GridColour{220, 220, 220};

// Graph paper over the window xMin .. xMax by yMin .. yMax, as SetWorld has
// mapped it: a grid line in GridColour at every tick of either axis, set only
// on white pixels so that it stays under what is drawn; then, for each axis
// separately, its line through the origin where that falls on the raster,
// else a ruler along the bottom row (x) or the left column (y), in `colour`,
// with a tick mark and the tick's value (TickLabel) at every tick, the text
// kept inside the raster. The step is that of the described axes
// (FindTickStep), a power of ten; every multiple of it in the window has a
// tick, the ends too, placed at the double nearest its exact value. An empty
// or reversed range raises the described axes' fault. A window that would
// hold more than MaxPaperTicks ticks (far from the origin, the steps too fine
// for the indices) draws its lines and no ticks. No repaint.
void DrawGraphPaper(TDraw2D& plane, double xMin, double xMax, double yMin, double yMax, TRgb colour);

inline constexpr long long MaxPaperTicks = 1000;
