#include "run_command.h"

#include <exception>

#include "dialogs.h"

void RunCommand(TDialogs& dialogs, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& fault) {
    dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), QString::fromUtf8(fault.what()) + u'.');
  }
}
