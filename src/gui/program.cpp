#include "gui/program.h"

#include <QApplication>

#include "gui/control_panel.h"
#include "gui/dialogs.h"

int RunProgram(TDialogs& dialogs, const std::function<void(TControl_Panel&)>& prepare) {
  QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  // The plane is the main window: its closing alone ends the loop, whether or
  // not the panel is still shown.
  QGuiApplication::setQuitOnLastWindowClosed(false);

  TControl_Panel panel(dialogs);
  // Closing the main window ends the program, like Exit, whether or not a
  // scan runs.
  QObject::connect(&panel.PlaneWindow(), &TPlaneWindow::Closed, [] { EndProgram(); });
  panel.ShowPanel();
  if (prepare) prepare(panel);
  return QCoreApplication::exec();
}
