#pragma once
// A session's picture written as an SVG or PDF file.
#include <functional>
#include <stop_token>
#include <string>

#include "session/session.h"
#include "vector/vector_picture.h"

// Told as the picture is recorded: the curve being drawn (from 0, among the
// visible ones) and its rows done so far.
using TVectorProgress = std::function<void(int curve, int rows)>;

// Draws the session's curves in order over its window on a white plane of
// its size, as the desktop program draws its curve list (a message or fault
// ends only its own curve), and writes the recorded picture in the format
// the path's extension names (vector_format.h). The path is opened first, so
// one that cannot be written costs no scan, and replaced only by a complete
// file. A stop request ends the recording within a row or so and writes
// nothing, the old file kept. A layer given is laid over the curves, last.
// Returns the problem, empty when the file was written.
std::string SaveVectorPicture(const TSession& session, const std::string& path, int threads = 0,
                              std::stop_token stop = {}, const TVectorProgress& progress = {},
                              const TVectorLayer* over = nullptr);
