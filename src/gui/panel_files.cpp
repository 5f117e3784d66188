// What leaves the program and comes back: the picture saved or copied, and
// sessions saved and opened.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>

#include "control_panel.h"
#include "dialogs.h"
#include "parameter_panel.h"
#include "picture_file.h"
#include "plotter.h"
#include "session.h"

namespace {

constexpr const char* SessionFilter = "implicurve session (*.json);;All files (*)";

} // namespace

void TControl_Panel::SavePicture() {
  const std::optional<QString> path =
      Dialogs.AskSavePath(QStringLiteral("Save Picture As"), QString::fromLatin1(PictureFilter));
  if (!path) return;
  const std::optional<QString> vector = ::SaveVectorPicture(Plotter_->Session(), *path);
  const QString problem = vector ? *vector : ::SavePicture(Draw2D().Image1, *path);
  if (!problem.isEmpty()) Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), problem);
  else ShowStatus(QStringLiteral("Saved %1.").arg(*path));
}

void TControl_Panel::SaveSession() {
  const std::optional<QString> path = Dialogs.AskSavePath(QStringLiteral("Save Session As"), QString::fromLatin1(SessionFilter));
  if (!path) return;
  const std::string problem = ::SaveSession(path->toStdString(), Plotter_->Session());
  if (!problem.empty()) Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), QString::fromStdString(problem) + u'.');
  else ShowStatus(QStringLiteral("Saved %1.").arg(*path));
}

void TControl_Panel::OpenSession(const QString& given) {
  const std::optional<QString> path =
      given.isEmpty() ? Dialogs.AskOpenPath(QStringLiteral("Open Session"), QString::fromLatin1(SessionFilter)) : given;
  if (!path) return;
  const TSessionRead read = ReadSessionFile(path->toStdString());
  if (!read.Problem.empty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), QString::fromStdString(read.Problem));
    return;
  }
  const TSession& session = read.Session;
  if (!session.Curves.empty()) {
    ComboBoxEq->setEditText(QString::fromStdString(session.Curves.back().Equation));
    Parameters->SetValues(session.Curves.back().Params);
  }
  Plotter_->Load(session);
  Plane->resize(session.Width, session.Height);
}

void TControl_Panel::CopyPicture() {
  QGuiApplication::clipboard()->setImage(RasterImage(Draw2D().Image1));
  ShowStatus(QStringLiteral("Picture copied."));
}
