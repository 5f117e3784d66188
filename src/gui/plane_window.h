#pragma once
// The plotting plane's window: shows the raster of its TDraw2D in place and
// ends the program when the user closes it (it is the main window).
#include <QWidget>

#include "draw2d.h"

class TPlaneWindow : public QWidget {
  Q_OBJECT
public:
  TPlaneWindow();

  // The plane's state and raster; its Repaint() repaints this window at once.
  TDraw2D Draw2D;

signals:
  // The user closed the window; the window is hidden by then.
  void Closed();

protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};
