#pragma once
// One curve drawn over a window: the step every caller of the scan shares.
#include <string>

#include "curve.h"

class TDraw2D;

// Runs one Start of the curve over the window on the plane: the parameters,
// colour and axes flag come from the curve. Returns the text the Start's box
// shows (an engine message, or a fault's text with its full stop), empty when
// the curve was drawn. The plane keeps what was drawn before a failure.
std::string DrawCurve(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window);

// A bound's text that reads back, like a typed bound, to exactly this finite
// double (sign of zero included).
std::string ExactBoundText(double value);
