#pragma once
// What leaves the program and comes back: the picture saved or copied, and
// sessions saved and opened. The end of every command says how it went on
// the status line.
#include <QObject>
#include <QString>

#include "scan/curve.h"

class TDialogs;
class TPlaneWindow;
class TPlotter;

class TFileCommands : public QObject {
  Q_OBJECT
public:
  TFileCommands(TDialogs& dialogs, TPlotter& plotter, TPlaneWindow& plane);

  void SavePicture();
  // An SVG or PDF saved with the points shown gives their coordinates beside them.
  bool PointCoordinates = false;
  void CopyPicture();
  void SaveSession();
  // Opens a session file: the one given, or the one the dialog chooses.
  // Only a regular file is read, and opening it never waits for a writer:
  // anything else is refused on the status line. A session whose picture
  // memory cannot hold is refused with a box, the picture kept.
  void OpenSession(const QString& path = {});

signals:
  void Status(const QString& text);
  // A session opened with curves: the last one, whose equation and
  // parameters the panel shows, before the plane takes the session's size.
  void LastCurveOpened(const TCurve& curve);

private:
  TDialogs& Dialogs;
  TPlotter& Plotter;
  TPlaneWindow& Plane;
};
