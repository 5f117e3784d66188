#pragma once
// Runs the planned Starts on a fresh plane and writes the picture and the
// session.
#include <ostream>

#include "render_options.h"

// Starts from the program's start-up state (white 500 x 500 raster) and draws
// each curve in order, over the command line's window or the session's. A
// Start that ends with a message or a fault prints the text its box would
// show on err, with the lines of ErrorReport (error_report.h) under a message,
// stops the later Starts, and still writes the picture. Every
// output is opened before the first Start, so one that cannot be written
// costs no scan. Returns the exit status: 0 all drawn, 1 a Start ended with a
// message or fault, 2 an output could not be written or the session could
// not be read or drawn (nothing drawn then).
// With showProgress (stderr is a terminal), a render that lasts over half a
// second shows a progress line on err while it draws (progress_line.h).
int RunRender(const TRenderOptions& options, std::ostream& err, bool showProgress = false);
