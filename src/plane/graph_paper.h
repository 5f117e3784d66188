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
// with a tick mark and the tick's number at every tick (paper_ticks.h).
// Each axis's step is the least of 1, 2 or 5 times a power of ten that puts
// its ticks 60 pixels apart or more (and the x numbers clear of each other);
// when the two axes have the same scale (equal aspect) both take the larger
// step. Far from 0 the numbers count from an offset, written once at the
// axis's far end ("+1e15"). No text is written over another: one that would
// touch a text already placed is left out. At a MarkScale of s every length,
// line and text is s times its size. An empty or reversed range raises the
// described axes' fault. No repaint.
void DrawGraphPaper(TDraw2D& plane, double xMin, double xMax, double yMin, double yMax, TRgb colour);
