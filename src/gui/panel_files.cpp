// What leaves the program and comes back: the picture saved or copied, and
// sessions saved and opened.
#include <exception>

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>

#include "gui/control_panel.h"
#include "gui/dialogs.h"
#include "gui/file_names.h"
#include "gui/parameter_panel.h"
#include "gui/picture_file.h"
#include "gui/plotter.h"
#include "gui/session_file.h"
#include "session/session.h"

namespace {

constexpr const char* SessionFilter = "implicurve session (*.json);;All files (*)";

} // namespace

void TControl_Panel::SavePicture() {
  const std::optional<TSaveAnswer> answer =
      Dialogs.AskSavePath(QStringLiteral("Save Picture As"), QString::fromLatin1(PictureFilter));
  if (!answer) return ShowStatus(QStringLiteral("Picture not saved."));
  // A typed extension wins over the selected filter: "plot.svg" stays as it is under a PNG filter.
  // The writers below are given this path, not the filter.
  const QString path = WithExtension(answer->Path, answer->Filter, QStringLiteral(".png"));
  // An empty optional leaves the path to the raster writer; a value is the outcome of the vector
  // save, where an empty string means success. Test the optional and not its text, or a vector
  // picture saved well would be written again as a raster.
  const std::optional<QString> vector = ::SaveVectorPicture(Plotter_->Session(), path);
  const QString problem = vector ? *vector : ::SavePicture(Draw2D().Image1, path);
  if (!problem.isEmpty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), problem);
    return ShowStatus(QStringLiteral("Picture not saved."));
  }
  ShowStatus(QStringLiteral("Saved %1.").arg(path));
}

void TControl_Panel::SaveSession() {
  const std::optional<TSaveAnswer> answer =
      Dialogs.AskSavePath(QStringLiteral("Save Session As"), QString::fromLatin1(SessionFilter));
  if (!answer) return ShowStatus(QStringLiteral("Session not saved."));
  // A session is JSON whichever filter was selected, and the Open dialog
  // shows only names that say so.
  const QString path = WithExtension(answer->Path, answer->Filter, QStringLiteral(".json"));
  // The session writer takes the path as bytes, so encodeName puts it in the file system's
  // encoding. The problem it returns is empty on success; the box adds the closing point.
  const std::string problem = ::SaveSession(QFile::encodeName(path).toStdString(), Plotter_->Session());
  if (!problem.empty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), QString::fromStdString(problem) + u'.');
    return ShowStatus(QStringLiteral("Session not saved."));
  }
  ShowStatus(QStringLiteral("Saved %1.").arg(path));
}

void TControl_Panel::OpenSession(const QString& given) {
  // An empty name asks through the dialog, and a name from the caller skips it. No value here
  // means that the dialog was cancelled.
  const std::optional<QString> path =
      given.isEmpty() ? Dialogs.AskOpenPath(QStringLiteral("Open Session"), QString::fromLatin1(SessionFilter)) : given;
  if (!path) return ShowStatus(QStringLiteral("No session opened."));
  // The read ends before the plotter is touched, so both refusals below leave the curve list and
  // the picture alone.
  const TOpenedSession opened = ReadRegularSessionFile(QFile::encodeName(*path).toStdString());
  const QString problem = QString::fromStdString(opened.Problem);
  // What is no file at all is only a note; a file that fails gets the box.
  if (opened.NotAFile) return ShowStatus(QStringLiteral("Not opened: %1.").arg(problem));
  if (!opened.Problem.empty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), problem);
    return ShowStatus(problem);
  }
  const TSession& session = opened.Session;
  try {
    // Load comes before the changes to the equation box, the parameters and the plane's size: when
    // memory runs out, the return below leaves those three as they were.
    Plotter_->Load(session);
  } catch (const std::exception&) { // std::bad_alloc, or the raster's own allocation error
    const QString text = QStringLiteral("Cannot open %1: not enough memory for a picture of %2 x %3 pixels.")
                             .arg(*path)
                             .arg(session.Width)
                             .arg(session.Height);
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), text);
    return ShowStatus(text);
  }
  // A session without curves leaves the panel's equation and parameters alone; back() needs a list
  // that is not empty.
  if (!session.Curves.empty()) {
    ComboBoxEq->setEditText(QString::fromStdString(session.Curves.back().Equation));
    Parameters->SetValues(session.Curves.back().Params);
  }
  Plane->resize(session.Width, session.Height);
  ShowStatus(QStringLiteral("Opened %1.").arg(*path));
}

void TControl_Panel::CopyPicture() {
  // Takes the raster as it stands, without waiting for a drawing to end.
  QGuiApplication::clipboard()->setImage(RasterImage(Draw2D().Image1));
  ShowStatus(QStringLiteral("Picture copied."));
}
