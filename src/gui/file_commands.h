#pragma once
// What leaves the program and comes back: the picture saved or copied, and
// sessions saved and opened. The end of every command says how it went on
// the status line. What may take long, reading a session and recording an
// SVG or PDF picture, runs on a worker thread, one command at a time, so the
// windows stay live; its result is taken on the GUI thread.
#include <atomic>
#include <functional>
#include <stop_token>
#include <string>
#include <thread>

#include <QObject>
#include <QString>

#include "gui/session_file.h"
#include "scan/curve.h"

class TDialogs;
class TPlaneWindow;
class TPlotter;

class TFileCommands : public QObject {
  Q_OBJECT
public:
  TFileCommands(TDialogs& dialogs, TPlotter& plotter, TPlaneWindow& plane);
  // Stops the worker's command and waits for it.
  ~TFileCommands() override;

  // An SVG or PDF picture is recorded on the worker, its progress on the
  // status line; the other formats are written at once.
  void SavePicture();
  // An SVG or PDF saved with the points shown gives their coordinates beside them.
  bool PointCoordinates = false;
  void CopyPicture();
  void SaveSession();
  // Opens a session file: the one given, or the one the dialog chooses. The
  // worker reads and checks it; nothing changes before it is read whole.
  // Only a regular file is read, and opening it never waits for a writer:
  // anything else is refused on the status line. A session whose picture
  // memory cannot hold is refused with a box, the picture kept.
  void OpenSession(const QString& path = {});
  // Stops the worker's command: a session being read is dropped, a picture
  // being recorded is not written and its old file stays. False when no
  // command runs, or it was stopped already.
  bool Cancel();
  // True while a command runs on the worker. SavePicture and OpenSession are
  // refused meanwhile, with a note.
  bool Busy() const { return Worker.joinable(); }

  // How the worker reads a session file; a test may slow it down.
  std::function<TOpenedSession(const std::string& path)> ReadSession = ReadRegularSessionFile;

signals:
  void Status(const QString& text);
  // A session opened with curves: the last one, whose equation and
  // parameters the panel shows, before the plane takes the session's size.
  void LastCurveOpened(const TCurve& curve);

private:
  // Runs on the worker and returns what the GUI thread does with its result.
  using TWork = std::function<std::function<void()>(std::stop_token stop)>;

  void Launch(const QString& doing, TWork work);
  bool RefusedWhileBusy();
  void SaveVectorPicture(const QString& path);
  void VectorSaved(const QString& path, const QString& problem);
  void Opened(const QString& path, const TOpenedSession& opened);

  TDialogs& Dialogs;
  TPlotter& Plotter;
  TPlaneWindow& Plane;
  std::thread Worker;
  std::stop_source StopWork;
  QString Doing;          // the worker's command, for the notes: "saving a.svg"
  bool Opening = false;   // the worker reads a session
  bool Cancelled = false; // the worker's command was stopped
  std::atomic<bool> ProgressPosted{false};
};
