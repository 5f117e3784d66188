#pragma once
// Runs the planned Starts on a fresh plane and writes the picture and the
// session.
#include <ostream>

#include "render/render_options.h"

// Starts from a white raster of the command line's size (--size, 500 x 500 by
// default) or the session's, and draws each curve in order over the command
// line's window or the session's. A curve that ends with a message or a fault
// prints the text its box would show on err, as it happens, with the lines of
// ErrorReport (error_report.h) under a message, and ends only itself, as in
// the desktop program's redraw; the later curves are drawn. The picture is
// written either way.
//
// Every output is checked before the first Start, so one that cannot be
// written costs no scan, and nothing is created until the bytes are there:
// both outputs are written completely (to temporary files beside them, or in
// place for a device or a pipe) before the picture replaces its file and then
// the session replaces its own; a failure before that replaces nothing.
//
// Returns the exit status: 0 all drawn; 1 a curve ended with a message or a
// fault; 2, with one line "implicurve-render: ..." on err and no file
// replaced, when the session cannot be read or saved, an output cannot be
// written, or memory runs out (TOutOfMemory, allocation.h, or any other
// std::bad_alloc).
//
// With showProgress (stderr is a terminal), a raster picture that takes over
// half a second shows a progress line on err while it draws
// (progress_line.h), erased before any message and at the end.
int RunRender(const TRenderOptions& options, std::ostream& err, bool showProgress = false);
