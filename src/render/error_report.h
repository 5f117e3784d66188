#pragma once
// The lines the renderer prints under a Start's message to say where it
// points.
#include <string>

#include "error_location.h"
#include "panel_inputs.h"
#include "variables.h"

// Nothing for a location without a place. Otherwise, each line after two
// blanks: the equation as given, or the bound's option and its text
// ("--x1 abc"); a caret under the column, when it is known; and for a domain
// error "at x = ..., y = ..." with the shortest decimals that read back to
// the point's doubles; then "hint: ..." when the location has a hint. Every
// line ends in '\n'.
std::string ErrorReport(const TErrorLocation& location, const TPanelInputs& inputs, const TVariables& at);
