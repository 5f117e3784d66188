#pragma once
// Records a picture as shapes while the curves are drawn into the raster as
// usual: the axes through the canvas's listener, each row's marked cells or
// certified pixels through the scan's row hand-over. Nothing is evaluated
// beyond what the raster's scan evaluates, so every outcome is the raster's.
#include <functional>
#include <set>
#include <stop_token>
#include <tuple>
#include <vector>

#include "plane/draw2d.h"
#include "scan/curve.h"
#include "scan/scan.h"
#include "vector/cell_crossing.h"
#include "vector/vector_picture.h"

class TPictureRecorder : public TRowSink, public TCanvasListener {
public:
  // Draws the curve as DrawCurve (redraw.h) does and records it as the next
  // layer of the picture, the size of Draw2D's raster; a stop request ends it
  // as it ends DrawCurve.
  TScanResult Draw(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, int threads = 0,
                   std::stop_token stop = {});

  const TVectorPicture& Picture() const { return Picture_; }
  // Told after each whole row of a curve, with the rows done so far: for a
  // progress note.
  std::function<void(int rows)> RowsDone;

  void Row(const TRowMarks& marks) override;
  void Line(const TCanvas& canvas, int fromX, int fromY, int toX, int toY) override;
  void Text(const TCanvas& canvas, int x, int y, std::string_view text) override;
  void GridLine(int fromX, int fromY, int toX, int toY, TRgb colour) override;

private:
  void FinishLayer();
  TVectorLayer& Layer() { return Picture_.Layers.back(); }

  TVectorPicture Picture_;
  TDrawMode Mode = TDrawMode::SignChange;
  std::vector<TSquareSegment> Segments; // the layer's curve, before joining
  std::vector<TPixelMark> Pixels;       // the layer's certified pixels, before merging
  std::vector<TPixelMark> Squares;      // the layer's marked cells without a crossing, before merging
  std::set<std::tuple<int, int, int, int>> GridSeen;
};
