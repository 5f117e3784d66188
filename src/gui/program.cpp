#include "program.h"

#include <QApplication>

#include "control_panel.h"
#include "dialogs.h"

int RunProgram(TDialogs& dialogs, const std::function<void(TControl_Panel&)>& prepare) {
  QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  // The plane is the main window: its closing alone ends the loop, whether or
  // not the panel is still shown.
  QGuiApplication::setQuitOnLastWindowClosed(false);

  TControl_Panel panel(dialogs);
  // Asking the loop to end from inside a scan lets the scan finish first: the
  // loop looks at the request only when the running command has returned.
  QObject::connect(&panel.PlaneWindow(), &TPlaneWindow::Closed, [] { QCoreApplication::exit(0); });
  panel.ShowPanel();
  if (prepare) prepare(panel);
  QCoreApplication::exec();
  return 0;
}
