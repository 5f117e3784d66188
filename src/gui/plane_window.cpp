#include "gui/plane_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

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
// The zoom of one press of + or -.
constexpr double KeyZoomFactor = 1.25;
// A right or middle drag shorter than this (in the Manhattan metric, logical
// pixels) is a click.
constexpr int PanThreshold = 4;
// The markers' colour, as both programs draw them (points/point_marker.h),
// and the ring of the selected one and the traced point's cross, apart from it.
const QColor MarkColour(240, 120, 0);
const QColor PickColour(0, 0, 0);
// How far the ring and the cross reach past a marker's edge, raster pixels.
constexpr int PickMargin = 2;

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

void TPlaneWindow::SetRasterRatio(double ratio) {
  Ratio = ratio;
  update();
}

QPointF TPlaneWindow::ToRaster(QPointF at) const { return at * Ratio; }

void TPlaneWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  const TRaster& raster = Draw2D.Image1;
  if (raster.Bits() == nullptr) return;
  // A view of the raster's own bytes: its rows are padded like a QImage's.
  const QImage image(raster.Bits(), raster.Width(), raster.Height(), static_cast<qsizetype>(raster.BytesPerLine()),
                     QImage::Format_BGR888);
  // At the screen's own ratio each raster pixel is one device pixel; a pan
  // drag shows the picture shifted over white.
  // (A target rectangle in logical pixels rather than the image's own ratio:
  // setting that would copy the raster on every paint.)
  const QRectF target(QPointF(PanShift), QSizeF(raster.Width() / Ratio, raster.Height() / Ratio));
  painter.setClipRect(event->rect());
  painter.drawImage(target, image);
  PaintMarks(painter);
}

// In raster pixels, shifted with the picture while it is panned.
void TPlaneWindow::PaintMarks(QPainter& painter) const {
  if (Marks.empty() && !Traced) return;
  painter.save();
  painter.translate(QPointF(PanShift));
  painter.scale(1 / Ratio, 1 / Ratio);
  const auto square = [&painter](QPoint centre, int radius, const QColor& colour, bool filled) {
    const QRect whole(centre - QPoint(radius, radius), QSize(2 * radius + 1, 2 * radius + 1));
    if (filled) return painter.fillRect(whole, colour);
    painter.fillRect(QRect(whole.topLeft(), QSize(whole.width(), 1)), colour);
    painter.fillRect(QRect(whole.bottomLeft(), QSize(whole.width(), 1)), colour);
    painter.fillRect(QRect(whole.topLeft(), QSize(1, whole.height())), colour);
    painter.fillRect(QRect(whole.topRight(), QSize(1, whole.height())), colour);
  };
  for (const TPlaneMark& mark : Marks) square(mark.Pixel, MarkRadius, MarkColour, mark.Proven);
  if (Selected >= 0 && Selected < static_cast<int>(Marks.size()))
    square(Marks[static_cast<std::size_t>(Selected)].Pixel, MarkRadius + PickMargin, PickColour, false);
  if (Traced) {
    const int reach = MarkRadius + PickMargin;
    painter.fillRect(QRect(Traced->x() - reach, Traced->y(), 2 * reach + 1, 1), PickColour);
    painter.fillRect(QRect(Traced->x(), Traced->y() - reach, 1, 2 * reach + 1), PickColour);
  }
  painter.restore();
}

void TPlaneWindow::SetMarks(std::vector<TPlaneMark> marks, int radius) {
  Marks = std::move(marks);
  MarkRadius = radius;
  Selected = -1;
  update();
}

void TPlaneWindow::SelectMark(int index) {
  Selected = index;
  update();
}

void TPlaneWindow::SetTraceMark(std::optional<QPoint> pixel) {
  if (pixel == Traced) return;
  Traced = pixel;
  update();
}

void TPlaneWindow::EndTrace() {
  if (!std::exchange(Tracing, false)) return;
  SetTraceMark(std::nullopt);
  emit TraceEnded();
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
  if (Dragging == Qt::NoButton && (event->modifiers() & Qt::ShiftModifier)) {
    Tracing = true;
    emit TraceRequested(ToRaster(at).toPoint());
  } else {
    EndTrace();
    emit CursorMoved(ToRaster(at).toPoint());
  }
  if (Dragging == Qt::LeftButton)
    Band->setGeometry(QRect(Pressed, BandCorner(at)).normalized());
  else if (Dragging != Qt::NoButton) {
    PanShift = at - Pressed;
    update();
  }
}

void TPlaneWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Dragging) return;
  const QPoint released = event->position().toPoint();
  const Qt::MouseButton button = Dragging;
  Dragging = Qt::NoButton;
  if (button == Qt::LeftButton) {
    Band->hide();
    emit DragZoomRequested(ToRaster(Pressed).toPoint(), ToRaster(BandCorner(released)).toPoint());
    return;
  }
  // The redraw of the pan starts from a white raster, shown unshifted.
  PanShift = {};
  update();
  if ((released - Pressed).manhattanLength() >= PanThreshold) emit PanRequested(ToRaster(released - Pressed));
  // A right click without a drag opens the context menu: the menu waits for
  // the release so that the right button can also drag.
  else if (button == Qt::RightButton)
    ShowMenu(event->globalPosition().toPoint());
}

// Held to the ratio, the rectangle spans the larger of the mouse's two
// moves as fractions of the window's sides, each side in the mouse's
// direction.
QPoint TPlaneWindow::BandCorner(QPoint at) const {
  if (!HoldRatio || width() <= 0 || height() <= 0) return at;
  const QPoint moved = at - Pressed;
  const double span = std::max(std::abs(moved.x()) / double(width()), std::abs(moved.y()) / double(height()));
  const int across = static_cast<int>(std::lround(span * width()));
  const int down = static_cast<int>(std::lround(span * height()));
  return Pressed + QPoint(moved.x() < 0 ? -across : across, moved.y() < 0 ? -down : down);
}

void TPlaneWindow::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / WheelNotch;
  if (notches != 0) emit WheelZoomRequested(ToRaster(event->position()), notches);
  event->accept();
}

void TPlaneWindow::keyPressEvent(QKeyEvent* event) {
  const bool alt = event->modifiers() & Qt::AltModifier;
  const double across = Draw2D.Image1.Width() * ArrowPanFraction;
  const double down = Draw2D.Image1.Height() * ArrowPanFraction;
  switch (event->key()) {
  case Qt::Key_Left:
    if (alt)
      emit BackRequested();
    else
      emit PanRequested({across, 0});
    return;
  case Qt::Key_Right:
    if (alt)
      emit ForwardRequested();
    else
      emit PanRequested({-across, 0});
    return;
  case Qt::Key_Up: emit PanRequested({0, down}); return;
  case Qt::Key_Down: emit PanRequested({0, -down}); return;
  case Qt::Key_Backspace: emit BackRequested(); return;
  case Qt::Key_Home: emit HomeRequested(); return;
  // With or without Ctrl, and "=" for the "+" that needs Shift on most
  // layouts.
  case Qt::Key_Plus:
  case Qt::Key_Equal: emit CentreZoomRequested(KeyZoomFactor); return;
  case Qt::Key_Minus: emit CentreZoomRequested(1 / KeyZoomFactor); return;
  case Qt::Key_F1: emit ShortcutsRequested(); return;
  default: QWidget::keyPressEvent(event);
  }
}

void TPlaneWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift) EndTrace();
  QWidget::keyReleaseEvent(event);
}

void TPlaneWindow::leaveEvent(QEvent* event) {
  EndTrace();
  emit CursorLeft();
  QWidget::leaveEvent(event);
}

void TPlaneWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized(size());
}

bool TPlaneWindow::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // Moved to a screen of another scale: the raster is sized anew.
  bool rescaled = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  rescaled = rescaled || event->type() == QEvent::DevicePixelRatioChange;
#endif
  if (rescaled) emit Resized(size());
  return handled;
}

void TPlaneWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() != QContextMenuEvent::Mouse) ShowMenu(event->globalPos());
}

void TPlaneWindow::BuildMenu() {
  Menu = new QMenu(this);
  // Each entry shows its key. The keys themselves are handled by
  // keyPressEvent and the panel's shortcuts, so these only show them: bound
  // to the menu alone, they never compete with those.
  const auto add = [this](const QString& text, auto slot, QKeySequence keys) {
    QAction* action = Menu->addAction(text, this, slot);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
  };
  add(QStringLiteral("Save Picture As…"), &TPlaneWindow::SaveRequested, QKeySequence::Save);
  add(QStringLiteral("Copy Picture"), &TPlaneWindow::CopyRequested, QKeySequence::Copy);
  add(QStringLiteral("Save Session As…"), &TPlaneWindow::SaveSessionRequested,
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  add(QStringLiteral("Open Session…"), &TPlaneWindow::OpenSessionRequested, QKeySequence::Open);
  Menu->addSeparator();
  add(
      QStringLiteral("Zoom In"), [this] { emit CentreZoomRequested(KeyZoomFactor); }, QKeySequence(Qt::Key_Plus));
  add(
      QStringLiteral("Zoom Out"), [this] { emit CentreZoomRequested(1 / KeyZoomFactor); }, QKeySequence(Qt::Key_Minus));
  add(QStringLiteral("Back"), &TPlaneWindow::BackRequested, QKeySequence(Qt::ALT | Qt::Key_Left));
  add(QStringLiteral("Forward"), &TPlaneWindow::ForwardRequested, QKeySequence(Qt::ALT | Qt::Key_Right));
  add(QStringLiteral("Reset View"), &TPlaneWindow::HomeRequested, QKeySequence(Qt::Key_Home));
  Menu->addSeparator();
  add(QStringLiteral("Stop"), &TPlaneWindow::StopRequested, QKeySequence(Qt::Key_Escape));
  Menu->addSeparator();
  add(QStringLiteral("Show Control Panel"), &TPlaneWindow::ShowPanelRequested, QKeySequence(ShowPanelKey));
  QAction* preferences =
      add(QStringLiteral("Preferences…"), &TPlaneWindow::PreferencesRequested, QKeySequence(PreferencesKey));
  preferences->setShortcutContext(Qt::WindowShortcut);
  addAction(preferences); // so that the key works in the plane, not only in the open menu
  add(QStringLiteral("Keyboard Shortcuts"), &TPlaneWindow::ShortcutsRequested, QKeySequence(Qt::Key_F1));
}

void TPlaneWindow::ShowMenu(QPoint at) { Menu->exec(at); }

void TPlaneWindow::AddMenuActions(const QList<QAction*>& actions) {
  QAction* first = Menu->actions().value(0);
  Menu->insertActions(first, actions);
  Menu->insertSeparator(first);
}
