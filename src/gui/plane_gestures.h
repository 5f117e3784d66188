#pragma once
// The plane's gestures turned into views for the plotter: the zoom
// rectangle, the wheel, the zoom keys, the pan, Back, Forward and Home, and
// the raster sized to the window. Under equal aspect a zoom rectangle keeps
// the raster's ratio and a resize widens the view for the new raster.
#include <QObject>
#include <QPoint>
#include <QSize>

#include "scan/aspect.h"

class TPlaneWindow;
class TPlotter;

class TPlaneGestures : public QObject {
  Q_OBJECT
public:
  // Sizes the raster to the plane at once, then follows the plane's
  // requests.
  TPlaneGestures(TPlaneWindow& plane, TPlotter& plotter);

  // The aspect of the zooms from now on; a change widens nothing until the
  // next zoom or resize.
  void SetAspect(TAspect aspect);

private:
  void ConnectZooms();
  void ConnectHistory();
  QSize RasterSize() const;
  // One raster pixel per device pixel of the plane's screen.
  void Fit(QSize size);
  void DragZoom(QPoint from, QPoint to);
  void WheelZoom(QPointF at, double notches);
  void CentreZoom(double factor);
  void Pan(QPointF by);

  TPlaneWindow& Plane;
  TPlotter& Plotter;
  TAspect Aspect = TAspect::Free;
};
