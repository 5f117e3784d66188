#include "gui/file_commands.h"

#include <exception>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "gui/dialogs.h"
#include "gui/file_names.h"
#include "gui/picture_file.h"
#include "gui/plane_window.h"
#include "gui/plotter.h"
#include "gui/session_file.h"
#include "session/session.h"

namespace {

constexpr const char* SessionFilter = "implicurve session (*.json);;All files (*)";

} // namespace

TFileCommands::TFileCommands(TDialogs& dialogs, TPlotter& plotter, TPlaneWindow& plane)
    : Dialogs(dialogs), Plotter(plotter), Plane(plane) {}

void TFileCommands::SavePicture() {
  const std::optional<TSaveAnswer> answer =
      Dialogs.AskSavePath(QStringLiteral("Save Picture As"), QString::fromLatin1(PictureFilter));
  if (!answer) return emit Status(QStringLiteral("Picture not saved."));
  const QString path = WithExtension(answer->Path, answer->Filter, QStringLiteral(".png"));
  // The points the plotter found for the view, unless its search has not ended.
  const std::optional<TPointsFound>& found = Plotter.Points();
  const TPointsFound* points = found && !found->Stopped ? &*found : nullptr;
  const std::optional<QString> vector = ::SaveVectorPicture(Plotter.Session(), path, PointCoordinates, points);
  const QString problem = vector ? *vector : ::SavePicture(Plane.Draw2D.Image1, path);
  if (!problem.isEmpty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), problem);
    return emit Status(QStringLiteral("Picture not saved."));
  }
  emit Status(QStringLiteral("Saved %1.").arg(path));
}

void TFileCommands::SaveSession() {
  const std::optional<TSaveAnswer> answer =
      Dialogs.AskSavePath(QStringLiteral("Save Session As"), QString::fromLatin1(SessionFilter));
  if (!answer) return emit Status(QStringLiteral("Session not saved."));
  // A session is JSON whichever filter was selected, and the Open dialog
  // shows only names that say so.
  const QString path = WithExtension(answer->Path, answer->Filter, QStringLiteral(".json"));
  const std::string problem = ::SaveSession(QFile::encodeName(path).toStdString(), Plotter.Session());
  if (!problem.empty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), QString::fromStdString(problem) + u'.');
    return emit Status(QStringLiteral("Session not saved."));
  }
  emit Status(QStringLiteral("Saved %1.").arg(path));
}

void TFileCommands::OpenSession(const QString& given) {
  const std::optional<QString> path =
      given.isEmpty() ? Dialogs.AskOpenPath(QStringLiteral("Open Session"), QString::fromLatin1(SessionFilter)) : given;
  if (!path) return emit Status(QStringLiteral("No session opened."));
  const TOpenedSession opened = ReadRegularSessionFile(QFile::encodeName(*path).toStdString());
  const QString problem = QString::fromStdString(opened.Problem);
  // What is no file at all is only a note; a file that fails gets the box.
  if (opened.NotAFile) return emit Status(QStringLiteral("Not opened: %1.").arg(problem));
  if (!opened.Problem.empty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), problem);
    return emit Status(problem);
  }
  const TSession& session = opened.Session;
  try {
    Plotter.Load(session);
  } catch (const std::exception&) { // std::bad_alloc, or the raster's own allocation error
    const QString text = QStringLiteral("Cannot open %1: not enough memory for a picture of %2 x %3 pixels.")
                             .arg(*path)
                             .arg(session.Width)
                             .arg(session.Height);
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), text);
    return emit Status(text);
  }
  if (!session.Curves.empty()) emit LastCurveOpened(session.Curves.back());
  Plane.resize(session.Width, session.Height);
  emit Status(QStringLiteral("Opened %1.").arg(*path));
}

void TFileCommands::CopyPicture() {
  QGuiApplication::clipboard()->setImage(RasterImage(Plane.Draw2D.Image1));
  emit Status(QStringLiteral("Picture copied."));
}
