/*
 * Runs a command and turns a std::exception it throws into an error box and a returned text.
 */
#include "gui/run_command.h"

#include <exception>

#include "gui/dialogs.h"

QString RunCommand(TDialogs& dialogs, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& fault) {
    const QString text = QString::fromUtf8(fault.what()) + u'.';
    dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), text);
    return text;
  }
  return {};
}
