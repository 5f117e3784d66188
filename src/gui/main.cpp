#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <QApplication>

#include "engine/worker_threads.h"
#include "gui/control_panel.h"
#include "gui/program.h"
#include "gui/qt_dialogs.h"

namespace {

constexpr const char* Usage = "Usage: implicurve [--help] [--version] [SESSION]\n"
                              "Plots implicit plane curves f(x,y) = 0: type an equation in X and Y, choose the\n"
                              "window of the plane and press Start. Drag a rectangle to zoom, turn the wheel to\n"
                              "zoom about the cursor, drag with the right or middle button to pan; Esc stops a\n"
                              "drawing, Ctrl+S saves the picture, Ctrl+C copies it. Ctrl+Shift+S saves the\n"
                              "session (the window and the curves), Ctrl+O opens one; a SESSION file given\n"
                              "here is opened at start-up.\n";

// Writes an answer to standard output. A failed write (a full disk, a closed
// output) is said on standard error with exit status 2, as the answer did
// not arrive.
int Answer(const char* text) {
  std::fputs(text, stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "implicurve: cannot write to standard output: %s\n", std::strerror(errno));
    return 2;
  }
  return 0;
}

} // namespace

int main(int argc, char* argv[]) {
  // Before Qt starts any thread: the render thread compiles and scans
  // whatever the stack limit of the shell.
  UseThreadStackSize();
  // A file-size limit then fails a save with EFBIG, which is reported,
  // instead of killing the program and its unsaved curves.
  std::signal(SIGXFSZ, SIG_IGN);
  // Answered before any window opens, so they work without a display.
  QString session;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return Answer(Usage);
    if (std::strcmp(argv[i], "--version") == 0) return Answer("implicurve " IMPLICURVE_VERSION "\n");
    if (argv[i][0] == '-' || !session.isEmpty()) {
      std::fprintf(stderr, "implicurve: unexpected argument '%s'\n%s", argv[i], Usage);
      return 2;
    }
    session = QString::fromLocal8Bit(argv[i]);
  }
  QApplication application(argc, argv);
  TQtDialogs dialogs;
  return RunProgram(dialogs, [&session](TControl_Panel& panel) {
    if (!session.isEmpty()) panel.OpenSession(session);
  });
}
