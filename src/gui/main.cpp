#include <QApplication>

#include "program.h"
#include "qt_dialogs.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  TQtDialogs dialogs;
  return RunProgram(dialogs);
}
