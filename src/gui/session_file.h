#pragma once
// Reading a session file for the desktop program, which must never wait on
// what it opens: a FIFO without a writer would hold the windows for good.
#include <string>

#include "session/session.h"

struct TOpenedSession {
  TSession Session;
  std::string Problem;   // empty when the file was read as a session
  bool NotAFile = false; // the path names no regular file: nothing was read
};

// Opens the path without waiting (O_NONBLOCK), then looks at what it opened:
// anything but a regular file (a FIFO, a device, a directory) is refused with
// NotAFile and a Problem such as "'f.json' is a FIFO, not a regular file".
// A regular file is read like ReadSessionFile reads it (at most 16 MiB), with
// the same problems; one that cannot be opened or read names the reason.
TOpenedSession ReadRegularSessionFile(const std::string& path);
