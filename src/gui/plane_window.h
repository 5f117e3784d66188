#pragma once
// The plotting plane's window: shows the raster of its TDraw2D in place and
// turns the mouse and the keys into requests: a rectangle or a wheel notch to
// zoom, a drag to pan, the history and zoom keys, save and copy. The window
// only asks; the panel's plotter decides and draws. Over the raster it shows
// the points' markers and the traced point, which are never in the raster. Closing it ends the
// program. The raster may hold more pixels than the window has logical ones
// (a high-DPI screen): every position the window reports is in raster pixels.
#include <optional>
#include <vector>

#include <QPoint>
#include <QWidget>

#include "plane/draw2d.h"

class QMenu;
class QRubberBand;

// Shows the control panel again, also after it was closed.
inline constexpr QKeyCombination ShowPanelKey = Qt::CTRL | Qt::Key_P;
inline constexpr QKeyCombination PreferencesKey = Qt::CTRL | Qt::Key_Comma;

// A point's marker at a raster pixel: a filled square when proven, else its
// edge.
struct TPlaneMark {
  QPoint Pixel;
  bool Proven = false;
};

class TPlaneWindow : public QWidget {
  Q_OBJECT
public:
  TPlaneWindow();

  // The plane's state and raster; its Repaint() repaints this window at once.
  TDraw2D Draw2D;
  // Raster pixels per logical pixel of the window, as the plotter sized the
  // raster (1, or the screen's device pixel ratio).
  void SetRasterRatio(double ratio);
  double RasterRatio() const { return Ratio; }

  // Holds a zoom rectangle to the window's ratio of width to height while
  // it is dragged (equal aspect).
  void HoldBandRatio(bool hold) { HoldRatio = hold; }

  // The markers shown over the raster, radius raster pixels from their
  // centres; none selected.
  void SetMarks(std::vector<TPlaneMark> marks, int radius);
  // Rings one marker (an index into the marks), or none (-1).
  void SelectMark(int index);
  int SelectedMark() const { return Selected; }
  // A cross at the traced point's raster pixel, or none.
  void SetTraceMark(std::optional<QPoint> pixel);

  // Puts actions owned elsewhere (Undo, Redo) at the top of the menu.
  void AddMenuActions(const QList<QAction*>& actions);

signals:
  // The user closed the window; the window is hidden by then.
  void Closed();
  // A left-button drag from one raster pixel to another.
  void DragZoomRequested(QPoint pressed, QPoint released);
  // Wheel notches at a raster position: positive zooms in.
  void WheelZoomRequested(QPointF at, double notches);
  // Move the picture by this many pixels (right and down positive).
  void PanRequested(QPointF pixels);
  // Zoom by the factor (above 1 zooms in) about the raster's centre.
  void CentreZoomRequested(double factor);
  void ShortcutsRequested();
  void BackRequested();
  void ForwardRequested();
  void HomeRequested();
  void StopRequested();
  void SaveRequested();
  void CopyRequested();
  void SaveSessionRequested();
  void OpenSessionRequested();
  void ShowPanelRequested();
  void PreferencesRequested();
  // The cursor over a raster position, or gone from the window.
  void CursorMoved(QPoint at);
  void CursorLeft();
  // The cursor moved over a raster position with Shift held: the nearest
  // curve's point is wanted there.
  void TraceRequested(QPoint at);
  // Shift was let go, or the cursor moved on without it.
  void TraceEnded();
  // The client area changed size.
  void Resized(QSize size);

protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;

private:
  void BuildMenu();
  void ShowMenu(QPoint at);
  // A position in the window's logical pixels as a raster position.
  QPointF ToRaster(QPointF at) const;
  // Where a left drag from Pressed to `at` puts the rectangle's far corner.
  QPoint BandCorner(QPoint at) const;
  void PaintMarks(QPainter& painter) const;
  void EndTrace();

  QRubberBand* Band = nullptr;
  QMenu* Menu = nullptr; // the right click's menu
  QPoint Pressed;
  Qt::MouseButton Dragging = Qt::NoButton;
  double Ratio = 1.0;
  bool HoldRatio = false;
  QPoint PanShift; // how far a pan drag has moved the shown picture so far
  std::vector<TPlaneMark> Marks;
  int MarkRadius = 3;
  int Selected = -1;
  std::optional<QPoint> Traced;
  bool Tracing = false; // Shift is held over the plane
};
