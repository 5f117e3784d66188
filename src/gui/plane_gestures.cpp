#include "gui/plane_gestures.h"

#include <cmath>

#include "gui/plane_window.h"
#include "gui/plotter.h"
#include "scan/view.h"

TPlaneGestures::TPlaneGestures(TPlaneWindow& plane, TPlotter& plotter) : Plane(plane), Plotter(plotter) {
  // Before the plotter's signals reach the panel: the first sizing says
  // nothing.
  Fit(Plane.size());
  ConnectZooms();
  ConnectHistory();
  connect(&Plane, &TPlaneWindow::Resized, this, &TPlaneGestures::Fit);
}

void TPlaneGestures::SetAspect(TAspect aspect) {
  Aspect = aspect;
  Plane.HoldBandRatio(aspect == TAspect::Equal);
}

void TPlaneGestures::ConnectZooms() {
  connect(&Plane, &TPlaneWindow::DragZoomRequested, this, &TPlaneGestures::DragZoom);
  connect(&Plane, &TPlaneWindow::WheelZoomRequested, this, &TPlaneGestures::WheelZoom);
  connect(&Plane, &TPlaneWindow::CentreZoomRequested, this, &TPlaneGestures::CentreZoom);
  connect(&Plane, &TPlaneWindow::PanRequested, this, &TPlaneGestures::Pan);
}

void TPlaneGestures::ConnectHistory() {
  connect(&Plane, &TPlaneWindow::BackRequested, &Plotter, &TPlotter::Back);
  connect(&Plane, &TPlaneWindow::ForwardRequested, &Plotter, &TPlotter::Forward);
  connect(&Plane, &TPlaneWindow::HomeRequested, &Plotter, &TPlotter::Home);
}

QSize TPlaneGestures::RasterSize() const { return {Plane.Draw2D.Image1.Width(), Plane.Draw2D.Image1.Height()}; }

// One raster pixel per device pixel of the plane's screen. Under equal
// aspect a raster of a new size has the view widened for its ratio, in the
// view's place in the history, so that Back does not step through every size
// of a drag of the window's edge. A raster already so sized (a session
// opened, drawn over its own window) and a plane with nothing drawn yet,
// whose edits hold what the user typed for the next Start, keep their window.
void TPlaneGestures::Fit(QSize size) {
  const QSize before = RasterSize();
  Plotter.Resize(size.width(), size.height(), Plane.devicePixelRatioF());
  Plane.SetRasterRatio(Plotter.PixelRatio());
  const QSize raster = RasterSize();
  if (Aspect != TAspect::Equal || raster == before || (Plotter.Listed().empty() && !Plotter.Drawing())) return;
  const TWindow widened = EqualAspectWindow(Plotter.View(), raster.width(), raster.height());
  if (widened != Plotter.View()) Plotter.ReplaceView(widened);
}

// A zoomed window is drawn, and shown, with its bounds rounded to short
// decimals; a pan moves the exact window.
void TPlaneGestures::DragZoom(QPoint from, QPoint to) {
  const QSize size = RasterSize();
  const auto window = ::DragZoom(Plotter.View(), size.width(), size.height(), from.x(), from.y(), to.x(), to.y());
  if (!window) return;
  const TWindow rounded = RoundWindow(*window, size.width(), size.height());
  Plotter.ShowWindow(AspectWindow(Aspect, rounded, size.width(), size.height()));
}

void TPlaneGestures::WheelZoom(QPointF at, double notches) {
  const QSize size = RasterSize();
  const TWindow zoomed =
      ZoomAbout(Plotter.View(), size.width(), size.height(), at.x(), at.y(), std::pow(WheelZoomFactor, notches));
  Plotter.ShowWindow(RoundWindow(zoomed, size.width(), size.height()));
}

void TPlaneGestures::CentreZoom(double factor) {
  const QSize size = RasterSize();
  const TWindow zoomed =
      ZoomAbout(Plotter.View(), size.width(), size.height(), size.width() / 2.0, size.height() / 2.0, factor);
  Plotter.ShowWindow(RoundWindow(zoomed, size.width(), size.height()));
}

void TPlaneGestures::Pan(QPointF by) {
  const QSize size = RasterSize();
  Plotter.ShowWindow(PanBy(Plotter.View(), size.width(), size.height(), by.x(), by.y()));
}
