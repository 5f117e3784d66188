#pragma once
// Where the message that ended a Start points: at a character of the equation
// or of a bound's text, and for a domain error also at a point of the plane.
// Shared by the desktop program (selection, status line) and the renderer
// (caret lines).
#include <string>

#include "engine/messages.h"
#include "engine/variables.h"
#include "scan/panel_inputs.h"

enum class TErrorPlace { None, Equation, Bound };

struct TErrorLocation {
  TErrorPlace Place = TErrorPlace::None;
  int Bound = -1;       // with Place Bound: 0 EditX1, 1 EditX2, 2 EditY1, 3 EditY2
  int Column = -1;      // characters from 0 into that text; -1 when unknown
  bool AtPoint = false; // a domain error: it arose at the point the scan had reached
  std::string Hint;     // advice for a common slip (hints.h), empty when none; no advice to
                        // tick Certified for a text defined nowhere in the window
};

// For the message a Start ended with, given the inputs it read and the
// variables after it (the failing point after a domain error). A refused
// bound is found before the equation, as the Start reads it first. Any other
// text, a fault's included, has no place. Columns count the equation as
// typed, blanks and relation signs included (relation.h).
TErrorLocation LocateError(const std::string& message, const TPanelInputs& inputs, const TVariables& at);

// The same for the message's code.
TErrorLocation LocateError(TMessageCode code, const TPanelInputs& inputs, const TVariables& at);

// The text of bound 0 to 3 in the order of TErrorLocation::Bound.
const std::string& BoundEditText(const TPanelInputs& inputs, int bound);
