#include <cstdio>
#include <cstring>

#include <QApplication>

#include "program.h"
#include "qt_dialogs.h"

namespace {

constexpr const char* Usage =
    "Usage: implicurve [--help] [--version]\n"
    "Plots implicit plane curves f(x,y) = 0: type an equation in X and Y, choose the\n"
    "window of the plane and press Start. Drag a rectangle to zoom, turn the wheel to\n"
    "zoom about the cursor, drag with the right or middle button to pan; Esc stops a\n"
    "drawing, Ctrl+S saves the picture, Ctrl+C copies it.\n";

} // namespace

int main(int argc, char* argv[]) {
  // Answered before any window opens, so they work without a display.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("implicurve %s\n", IMPLICURVE_VERSION);
      return 0;
    }
  }
  QApplication application(argc, argv);
  TQtDialogs dialogs;
  return RunProgram(dialogs);
}
