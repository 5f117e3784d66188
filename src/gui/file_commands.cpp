#include "gui/file_commands.h"

#include <exception>
#include <memory>
#include <utility>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include "gui/dialogs.h"
#include "gui/file_names.h"
#include "gui/picture_file.h"
#include "gui/plane_window.h"
#include "gui/plotter.h"
#include "session/session.h"

namespace {

constexpr const char* SessionFilter = "implicurve session (*.json);;All files (*)";

} // namespace

TFileCommands::TFileCommands(TDialogs& dialogs, TPlotter& plotter, TPlaneWindow& plane)
    : Dialogs(dialogs), Plotter(plotter), Plane(plane) {}

TFileCommands::~TFileCommands() {
  StopWork.request_stop();
  if (Worker.joinable()) Worker.join();
}

// The work's end is queued to this object: dropped with it if the program
// ends first.
void TFileCommands::Launch(const QString& doing, TWork work) {
  Doing = doing;
  Cancelled = false;
  StopWork = std::stop_source();
  Worker = std::thread([this, doing, work = std::move(work), stop = StopWork.get_token()] {
    std::function<void()> finish;
    try {
      finish = work(stop);
    } catch (const std::exception& error) { // no memory for the file's text or its picture
      finish = [this, text = QStringLiteral("Failed %1: %2.").arg(doing, QString::fromUtf8(error.what()))] {
        if (!Cancelled) emit Status(text);
      };
    }
    QMetaObject::invokeMethod(
        this,
        [this, finish = std::move(finish)] {
          Worker.join();
          finish();
        },
        Qt::QueuedConnection);
  });
}

bool TFileCommands::Cancel() {
  if (!Busy() || Cancelled) return false;
  Cancelled = true;
  StopWork.request_stop();
  emit Status(Opening ? QStringLiteral("No session opened.") : QStringLiteral("Picture not saved."));
  return true;
}

bool TFileCommands::RefusedWhileBusy() {
  if (!Busy()) return false;
  emit Status(Cancelled ? QStringLiteral("Still %1, stopped; try again in a moment.").arg(Doing)
                        : QStringLiteral("Still %1; Esc stops it.").arg(Doing));
  return true;
}

void TFileCommands::SavePicture() {
  if (RefusedWhileBusy()) return;
  const std::optional<TSaveAnswer> answer =
      Dialogs.AskSavePath(QStringLiteral("Save Picture As"), QString::fromLatin1(PictureFilter));
  if (!answer) return emit Status(QStringLiteral("Picture not saved."));
  const QString path = WithExtension(answer->Path, answer->Filter, QStringLiteral(".png"));
  if (IsVectorPath(path)) return SaveVectorPicture(path);
  const QString problem = ::SavePicture(Plane.Draw2D.Image1, path);
  if (!problem.isEmpty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), problem);
    return emit Status(QStringLiteral("Picture not saved."));
  }
  emit Status(QStringLiteral("Saved %1.").arg(path));
}

// The curve list is drawn again headless for its shapes, as long as the
// plotter took: on the worker, with a note of how far it got.
void TFileCommands::SaveVectorPicture(const QString& path) {
  const TSession session = Plotter.Session();
  // The points the plotter found for the view, unless its search has not
  // ended: then the worker searches them again.
  const std::optional<TPointsFound>& found = Plotter.Points();
  const auto points = found && !found->Stopped ? std::make_shared<const TPointsFound>(*found) : nullptr;
  int curves = 0;
  for (const TCurve& curve : session.Curves) curves += curve.Visible ? 1 : 0;
  const TVectorProgress progress = [this, path, curves, height = session.Height](int curve, int rows) {
    if (ProgressPosted.exchange(true)) return; // the GUI thread has not shown the last one yet
    QMetaObject::invokeMethod(
        this,
        [=, this] {
          ProgressPosted = false;
          if (Busy() && !Cancelled)
            emit Status(QStringLiteral("Saving %1: curve %2 of %3, row %4 of %5; Esc stops it.")
                            .arg(path)
                            .arg(curve + 1)
                            .arg(curves)
                            .arg(rows)
                            .arg(height));
        },
        Qt::QueuedConnection);
  };
  Opening = false;
  emit Status(QStringLiteral("Saving %1; Esc stops it.").arg(path));
  Launch(QStringLiteral("saving %1").arg(path), [this, session, path, progress, points,
                                                 coordinates = PointCoordinates](std::stop_token stop) {
    const QString problem =
        ::SaveVectorPicture(session, path, std::move(stop), progress, coordinates, points.get()).value_or(QString());
    return std::function<void()>([this, path, problem] { VectorSaved(path, problem); });
  });
}

void TFileCommands::VectorSaved(const QString& path, const QString& problem) {
  // A stop that came as the file was being written: it was written all the same.
  if (problem.isEmpty()) return emit Status(QStringLiteral("Saved %1.").arg(path));
  if (Cancelled) return; // said when stopped
  Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), problem);
  emit Status(QStringLiteral("Picture not saved."));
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
  if (RefusedWhileBusy()) return;
  const std::optional<QString> path =
      given.isEmpty() ? Dialogs.AskOpenPath(QStringLiteral("Open Session"), QString::fromLatin1(SessionFilter)) : given;
  if (!path) return emit Status(QStringLiteral("No session opened."));
  Opening = true;
  emit Status(QStringLiteral("Opening %1; Esc stops it.").arg(*path));
  Launch(QStringLiteral("opening %1").arg(*path), [this, path = *path, read = ReadSession](std::stop_token) {
    auto opened = std::make_shared<const TOpenedSession>(read(QFile::encodeName(path).toStdString()));
    return std::function<void()>([this, path, opened] { Opened(path, *opened); });
  });
}

void TFileCommands::Opened(const QString& path, const TOpenedSession& opened) {
  if (Cancelled) return; // the picture stays as it was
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
                             .arg(path)
                             .arg(session.Width)
                             .arg(session.Height);
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), text);
    return emit Status(text);
  }
  if (!session.Curves.empty()) emit LastCurveOpened(session.Curves.back());
  Plane.resize(session.Width, session.Height);
  emit Status(QStringLiteral("Opened %1.").arg(path));
}

void TFileCommands::CopyPicture() {
  QGuiApplication::clipboard()->setImage(RasterImage(Plane.Draw2D.Image1));
  emit Status(QStringLiteral("Picture copied."));
}
