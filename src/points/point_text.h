#pragma once
// The points as text: coordinates with the digits their box guarantees, the
// renderer's lines and JSON.
#include <string>

#include "points/point_search.h"

// The decimal that every number of x rounds to, with as many decimals as keep
// that so ("1.41421356237", "0" for a box around 0): never a digit the box
// does not settle. Trailing zeros are dropped. A box too wide to settle even
// its first digit gives "~" and the shortest decimal inside it.
std::string GuaranteedDigits(const TInterval& x);

// The decimal inside x with the fewest significant digits ("0" when x holds
// 0), which reads back inside x.
std::string ShortestInside(const TInterval& x);

// The double at or below x, and at or above: a box's bounds as doubles that
// still hold it.
double DoubleBelow(Extended x);
double DoubleAbove(Extended x);

// The box with its bounds moved out to doubles, as it is printed.
TPointBox PrintedBox(const TPointBox& box);

// The shortest decimal that reads back to exactly this double.
std::string RoundTrip(double value);

// "intersection", "axis" or "extreme".
const char* KindName(TPointKind kind);

// One line without its newline: kind, x, y, proven or unproven, and the box's
// four bounds, separated by tabs. x and y are the shortest decimals inside
// the printed box.
std::string PointLine(const TFoundPoint& point);

// A curve of the list counted from 1, with the comparison of its relation
// where it has several: "2", "2 (comparison 1)".
std::string CurveName(int curve, int comparison);

// A line telling of a piece of solutions, curves counted from 1.
std::string PieceLine(const TFoundPiece& piece);

// Every point and piece as one JSON object with its newline.
std::string PointsJson(const TPointsFound& found);

// "x = 1.41421356237, y = 0", the point's coordinates as its box settles them.
std::string CoordinatesText(const TPointBox& box);
