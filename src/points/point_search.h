#pragma once
// The points of a list of curves over a window: where two curves cross,
// where a curve meets an axis, where its tangent is horizontal or vertical.
// A point is proven when a box holds exactly one solution (krawczyk.h), and
// the box is then narrowed to a trillionth of the window; what cannot be
// proven within a budget (a tangency, a double root) is an unproven point
// with its box. Where the solutions are not isolated (two curves sharing a
// piece, a curve along an axis, a derivative vanishing along a curve) the
// piece is reported once instead.
#include <optional>
#include <stop_token>
#include <vector>

#include "points/point_system.h"

struct TPointWindow {
  double XMin, XMax, YMin, YMax;
  int Width, Height; // the raster whose pixels the search starts from, 1..16384 each
};

enum class TPointKind : unsigned char { Intersection, Axis, Extreme };

// An axis crossing's axis (Horizontal: the x axis) or an extreme's tangent.
enum class TDirection : unsigned char { Horizontal, Vertical };

struct TFoundPoint {
  TPointKind Kind;
  int Curve; // its index in the list
  int Other; // the second curve of an intersection, -1 otherwise
  TDirection Direction;
  bool Proven; // the box holds exactly one solution; else it may hold none or several
  TPointBox Box;
  // Which comparison of a relation of several each curve is, counted from
  // 0; -1 for a curve that is its relation's one comparison.
  int Comparison = -1, OtherComparison = -1;
};

// A piece of curve made of solutions, with the box of what was searched
// along it.
struct TFoundPiece {
  TPointKind Kind;
  int Curve;
  int Other;
  TDirection Direction;
  TPointBox Box;
  int Comparison = -1, OtherComparison = -1; // as a point's
};

struct TPointsFound {
  std::vector<TFoundPoint> Points; // by kind, then curve, then x
  std::vector<TFoundPiece> Pieces;
  bool Stopped = false; // the search was stopped: what was found so far
};

// Every point of the curves (each f = 0) inside the window, intersections of
// every two of them first. A curve whose program is ill-formed has none, and
// an empty or inverted window none at all. A raster above 2048 pixels a side
// is searched from coarser pixels. Stops
// within a few thousand box evaluations of a stop request. Raises nothing but
// std::bad_alloc.
TPointsFound FindPoints(const std::vector<TCurveForms>& curves, const TPointWindow& window, std::stop_token stop = {});

// The same from the pixels a drawing of the curves over the window marked:
// drawn[i] holds curve i's, as row * Width + column of the window's raster
// (row 0 at the top). The search starts from them and their neighbours
// instead of finding the curves' pixels again, so it finds what the drawing
// shows; a curve without marks has no points.
TPointsFound FindPoints(const std::vector<TCurveForms>& curves, const TPointWindow& window,
                        const std::vector<std::vector<int>>& drawn, std::stop_token stop = {});

struct TTracedPoint {
  int Curve;   // its index in the list
  bool Proven; // the box holds exactly one point of the curve on its line
  TPointBox Box;
  int Comparison = -1; // as a point's
};

// The point of the curves nearest the cursor (x, y), within radius pixels of
// the raster over the window: each curve is solved on the horizontal and the
// vertical line through the cursor, each solution proven as FindPoints proves
// its points. Nothing when no curve passes within the radius, when stopped,
// or for an empty window.
std::optional<TTracedPoint> TracePoint(const std::vector<TCurveForms>& curves, const TPointWindow& window, double x,
                                       double y, int radius = 8, std::stop_token stop = {});
