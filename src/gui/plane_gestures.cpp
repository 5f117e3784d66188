/*
 * Turns each zoom or pan into a new window computed from the plotter's current view and the
 * raster's size, and hands it to ShowWindow. Positions are taken in raster pixels. Back, Forward
 * and Home bypass this and go straight to the plotter. Resizes go to Fit, which keeps the
 * plotter's raster and the plane's ratio in step.
 */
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

// One raster pixel per device pixel of the plane's screen.
void TPlaneGestures::Fit(QSize size) {
  // The plotter is resized first because the ratio handed to the plane is read back from it.
  Plotter.Resize(size.width(), size.height(), Plane.devicePixelRatioF(), Aspect);
  Plane.SetRasterRatio(Plotter.PixelRatio());
}

// A zoomed window is drawn, and shown, with its bounds rounded to short
// decimals; a pan moves the exact window.
void TPlaneGestures::DragZoom(QPoint from, QPoint to) {
  const QSize size = RasterSize();
  // The :: picks the free function over this method of the same name; an empty result leaves the
  // view alone.
  const auto window = ::DragZoom(Plotter.View(), size.width(), size.height(), from.x(), from.y(), to.x(), to.y());
  if (!window) return;
  // Rounding can upset the ratio of the sides, so the aspect is applied after it.
  const TWindow rounded = RoundWindow(*window, size.width(), size.height());
  Plotter.ShowWindow(AspectWindow(Aspect, rounded, size.width(), size.height()));
}

void TPlaneGestures::WheelZoom(QPointF at, double notches) {
  const QSize size = RasterSize();
  // Notches multiply: 2 give the factor squared, -1 its inverse, and half a notch its square root.
  const TWindow zoomed =
      ZoomAbout(Plotter.View(), size.width(), size.height(), at.x(), at.y(), std::pow(WheelZoomFactor, notches));
  Plotter.ShowWindow(RoundWindow(zoomed, size.width(), size.height()));
}

void TPlaneGestures::CentreZoom(double factor) {
  const QSize size = RasterSize();
  // Dividing by 2.0 keeps the half pixel: a width of 801 gives 400.5.
  const TWindow zoomed =
      ZoomAbout(Plotter.View(), size.width(), size.height(), size.width() / 2.0, size.height() / 2.0, factor);
  Plotter.ShowWindow(RoundWindow(zoomed, size.width(), size.height()));
}

void TPlaneGestures::Pan(QPointF by) {
  const QSize size = RasterSize();
  Plotter.ShowWindow(PanBy(Plotter.View(), size.width(), size.height(), by.x(), by.y()));
}
