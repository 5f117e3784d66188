#pragma once
// A session: the window, the raster size and the curve list, kept in a small
// versioned JSON text file (docs/session-format.md) so that a picture can be
// drawn again, by either program.
#include <string>
#include <string_view>

#include "scan/aspect.h"
#include "scan/curve.h"

inline constexpr int SessionVersion = 1;
inline constexpr int MaxRasterSide = 16384;

struct TSession {
  TWindow Window;
  int Width = 500, Height = 500;
  TCurveList Curves;
  TAspect Aspect = TAspect::Free; // each drawing widens the window so (AspectWindow)
  bool ShowPoints = false;        // the desktop program marks and lists the curves' points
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

// Why the session cannot be written in a form ReadSession takes back, empty
// when it can: one line naming the first bound or parameter that is not a
// finite number ("window xmax is not a finite number", "curve 2, parameter R
// is not a finite number") or the first equation that is not UTF-8 text
// ("equation 1 is not UTF-8 text", utf8.h).
std::string UnsavableReason(const TSession& session);

// The session's text, which ReadSession reads back to an equal session: the
// numbers are written so they read back to the same doubles. Throws
// std::invalid_argument, with UnsavableReason's text, for a session that
// cannot be written so.
std::string WriteSession(const TSession& session);

// Reads the file at path (at most 16 MiB); a Problem begins with the path and,
// when the file cannot be read, gives the system's reason ("cannot read
// 'x.json': No such file or directory", "...: Is a directory").
TSessionRead ReadSessionFile(const std::string& path);

// The same from a descriptor open for reading (standard input for "-"), read
// to its end; path names it in the messages.
TSessionRead ReadSessionFrom(int fd, const std::string& path);

// Writes the session's text safely (safe_file.h); returns the problem, empty
// when written. A session UnsavableReason refuses is not written: "cannot
// save 'PATH': " and the reason.
std::string SaveSession(const std::string& path, const TSession& session);
