#include "plane_window.h"

#include <QCloseEvent>
#include <QImage>
#include <QPainter>

TPlaneWindow::TPlaneWindow() {
  // The raster covers the window; nothing behind it needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // repaint() paints synchronously, so a row is on screen when the scan's
  // message pumping runs.
  Draw2D.OnRepaint = [this] { repaint(); };
}

void TPlaneWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  const TRaster& raster = Draw2D.Image1;
  if (raster.Bits() == nullptr) return;
  // A view of the raster's own bytes: its rows are padded like a QImage's.
  const QImage image(raster.Bits(), raster.Width(), raster.Height(),
                     static_cast<qsizetype>(raster.BytesPerLine()), QImage::Format_BGR888);
  painter.drawImage(event->rect().topLeft(), image, event->rect());
}

void TPlaneWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  emit Closed();
}
