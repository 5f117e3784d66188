#pragma once
// A session: the window, the raster size and the curve list, kept in a small
// versioned JSON text file (docs/session-format.md) so that a picture can be
// drawn again, by either program.
#include <string>
#include <string_view>

#include "curve.h"

inline constexpr int SessionVersion = 1;
inline constexpr int MaxRasterSide = 16384;

struct TSession {
  TWindow Window;
  int Width = 500, Height = 500;
  TCurveList Curves;
  friend bool operator==(const TSession&, const TSession&) = default;
};

struct TSessionRead {
  TSession Session;
  std::string Problem; // empty when the text was a session
};

// Reads a session's text. Any other text gives a one-line Problem and a
// default Session: a syntax error names its line and column ("line 3,
// column 7: ..."), a wrong value the JSON pointer to it ("/curves/0/colour:
// ..."). Never throws.
TSessionRead ReadSession(std::string_view text);

// The session's text, which ReadSession reads back to an equal session. The
// numbers are written so they read back to the same doubles; they must be
// finite. Bytes of an equation that are not UTF-8 are written as U+FFFD.
std::string WriteSession(const TSession& session);

// Reads the file at path (at most 16 MiB); a Problem begins with the path.
TSessionRead ReadSessionFile(const std::string& path);

// Writes the session's text safely (safe_file.h); returns the problem, empty
// when written.
std::string SaveSession(const std::string& path, const TSession& session);
