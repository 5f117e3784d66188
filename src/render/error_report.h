#pragma once
// The lines the renderer prints under a Start's message to say where it
// points.
#include <string>
#include <string_view>

#include "engine/variables.h"
#include "scan/error_location.h"
#include "scan/panel_inputs.h"

// Nothing for a location without a place. Otherwise, each line after two
// blanks: the equation as given, or the bound's option and its text
// ("--x1 abc"), through Printable; a caret under the column, when it is
// known; for a domain error "at x = ..., y = ..." with the shortest
// decimals that read back to the point's doubles; then "hint: ..." when the
// location has a hint. Every line ends in '\n'.
std::string ErrorReport(const TErrorLocation& location, const TPanelInputs& inputs, const TVariables& at);

// Text from the user or a file as it may be echoed on a terminal: each byte
// of a control character (C0 but the tab, DEL, C1 as UTF-8 or as a lone byte,
// and the bidirectional controls U+200E, U+200F, U+202A to U+202E, U+2066 to
// U+2069) written as \xHH, so that no escape sequence, line break or
// reordering of the text reaches the terminal; everything else as it is.
std::string Printable(std::string_view text);
