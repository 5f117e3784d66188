#pragma once
// A session's picture written as an SVG or PDF file.
#include <string>

#include "session/session.h"
#include "vector/vector_picture.h"

// Draws the session's curves in order over its window on a white plane of
// its size, as the desktop program draws its curve list (a message or fault
// ends only its own curve), and writes the recorded picture in the format
// the path's extension names (vector_format.h). The path is opened first, so
// one that cannot be written costs no scan, and replaced only by a complete
// file. A layer given is laid over the curves, last. Returns the problem,
// empty when the file was written.
std::string SaveVectorPicture(const TSession& session, const std::string& path, int threads = 0,
                              const TVectorLayer* over = nullptr);
