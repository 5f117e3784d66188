#include "plane_window.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>

namespace {

// The fraction of the window that an arrow key pans, in pixels of a side.
constexpr double ArrowPanFraction = 0.1;
constexpr double WheelNotch = 120.0;

} // namespace

TPlaneWindow::TPlaneWindow() : Band(new QRubberBand(QRubberBand::Rectangle, this)) {
  // The raster covers the window; nothing behind it needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // repaint() paints synchronously, so a committed row is on screen at once.
  Draw2D.OnRepaint = [this] { repaint(); };
  BuildMenu();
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

void TPlaneWindow::mousePressEvent(QMouseEvent* event) {
  if (Dragging != Qt::NoButton) return;
  const Qt::MouseButton button = event->button();
  if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) return;
  Dragging = button;
  Pressed = event->position().toPoint();
  if (button == Qt::LeftButton) {
    Band->setGeometry(QRect(Pressed, QSize()));
    Band->show();
  }
}

void TPlaneWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  emit CursorMoved(at);
  if (Dragging == Qt::LeftButton) Band->setGeometry(QRect(Pressed, at).normalized());
}

void TPlaneWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Dragging) return;
  const QPoint released = event->position().toPoint();
  const Qt::MouseButton button = Dragging;
  Dragging = Qt::NoButton;
  if (button == Qt::LeftButton) {
    Band->hide();
    emit DragZoomRequested(Pressed, released);
    return;
  }
  if ((released - Pressed).manhattanLength() >= 4) emit PanRequested(QPointF(released - Pressed));
  // A right click without a drag opens the context menu: the menu waits for
  // the release so that the right button can also drag.
  else if (button == Qt::RightButton) ShowMenu(event->globalPosition().toPoint());
}

void TPlaneWindow::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / WheelNotch;
  if (notches != 0) emit WheelZoomRequested(event->position(), notches);
  event->accept();
}

void TPlaneWindow::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  const double across = Draw2D.Image1.Width() * ArrowPanFraction;
  const double down = Draw2D.Image1.Height() * ArrowPanFraction;
  switch (event->key()) {
  case Qt::Key_Left:
    if (alt) emit BackRequested();
    else emit PanRequested({across, 0});
    return;
  case Qt::Key_Right:
    if (alt) emit ForwardRequested();
    else emit PanRequested({-across, 0});
    return;
  case Qt::Key_Up: emit PanRequested({0, down}); return;
  case Qt::Key_Down: emit PanRequested({0, -down}); return;
  case Qt::Key_Backspace: emit BackRequested(); return;
  case Qt::Key_Home: emit HomeRequested(); return;
  default: QWidget::keyPressEvent(event);
  }
}

void TPlaneWindow::leaveEvent(QEvent* event) {
  emit CursorLeft();
  QWidget::leaveEvent(event);
}

void TPlaneWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized(size());
}

void TPlaneWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Mouse) ShowMenu(event->globalPos());
}

void TPlaneWindow::BuildMenu() {
  Menu = new QMenu(this);
  Menu->addAction(QStringLiteral("Save Picture As…"), this, &TPlaneWindow::SaveRequested);
  Menu->addAction(QStringLiteral("Copy Picture"), this, &TPlaneWindow::CopyRequested);
  Menu->addAction(QStringLiteral("Save Session As…"), this, &TPlaneWindow::SaveSessionRequested);
  Menu->addAction(QStringLiteral("Open Session…"), this, &TPlaneWindow::OpenSessionRequested);
  Menu->addSeparator();
  Menu->addAction(QStringLiteral("Back"), this, &TPlaneWindow::BackRequested);
  Menu->addAction(QStringLiteral("Forward"), this, &TPlaneWindow::ForwardRequested);
  Menu->addAction(QStringLiteral("Reset View"), this, &TPlaneWindow::HomeRequested);
  Menu->addSeparator();
  Menu->addAction(QStringLiteral("Stop"), this, &TPlaneWindow::StopRequested);
  Menu->addSeparator();
  // The shortcut itself lives with the panel's other keys; the menu shows it.
  QAction* showPanel = Menu->addAction(QStringLiteral("Show Control Panel"), this, &TPlaneWindow::ShowPanelRequested);
  showPanel->setShortcut(QKeySequence(ShowPanelKey));
  showPanel->setShortcutContext(Qt::WidgetShortcut);
  QAction* preferences = Menu->addAction(QStringLiteral("Preferences…"), this, &TPlaneWindow::PreferencesRequested);
  preferences->setShortcut(QKeySequence(PreferencesKey));
  preferences->setShortcutContext(Qt::WindowShortcut);
  addAction(preferences); // so that the key works in the plane, not only in the open menu
}

void TPlaneWindow::ShowMenu(QPoint at) { Menu->exec(at); }

void TPlaneWindow::AddMenuActions(const QList<QAction*>& actions) {
  QAction* first = Menu->actions().value(0);
  Menu->insertActions(first, actions);
  Menu->insertSeparator(first);
}
