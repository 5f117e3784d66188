#pragma once
// Runs the planned Starts on a fresh plane and writes the picture.
#include <ostream>

#include "render_options.h"

// Starts from the program's start-up state (white 500 x 500 raster, curve
// colour 0, 0, 200) and runs each Start in order. A Start that ends with a
// message or a fault prints the text its box would show on err, stops the
// later Starts, and still writes the picture. Under a message follow the
// lines of ErrorReport (error_report.h): the text it points into, a caret,
// and for a domain error the point. Returns the exit status: 0 all
// drawn, 1 a Start ended with a message or fault, 2 the file could not be
// written.
int RunRender(const TRenderOptions& options, std::ostream& err);
