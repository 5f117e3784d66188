#pragma once
// A quick picture while a parameter's slider is dragged: the plotter's list
// with the new values, scanned at a fraction of the raster's resolution on a
// thread of its own and enlarged into the plane, over the axes drawn once at
// full resolution. The window's thread evaluates nothing, however costly the
// equation. The plotter itself is not touched: when the slider rests, the
// exact picture is drawn by the plotter as any change of the values is.
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include <QObject>

#include "scan/parameters.h"

class TDraw2D;
class TPlotter;

// Each side of the quick picture is this many times shorter.
inline constexpr int PreviewShrink = 2;

class TCoarsePreview : public QObject {
  Q_OBJECT
public:
  TCoarsePreview(const TPlotter& plotter, TDraw2D& plane);
  // Waits for a picture under way; the list's scans look at no stop, but a
  // quick picture is short.
  ~TCoarsePreview() override;

  // Starts the quick picture of these values, or keeps them for when the one
  // under way is done: only the last values wait. Nothing while the plotter
  // is drawing (its rows go into the same raster) or lists no curve.
  void Preview(const TParameters& values);
  // True while a quick picture is being drawn.
  bool Busy() const { return Worker.joinable(); }

signals:
  // A quick picture reached the plane.
  void Shown();

private:
  void Launch(const TParameters& values);
  void Done(const std::shared_ptr<TDraw2D>& small, int width, int height);

  const TPlotter& Plotter;
  TDraw2D& Plane;
  std::thread Worker;
  std::optional<TParameters> Waiting;
  std::uint64_t Begun = 0; // the plotter's drawings when the picture under way began
};
