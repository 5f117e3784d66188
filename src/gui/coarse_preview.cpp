#include "gui/coarse_preview.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>

#include "gui/plotter.h"
#include "plane/draw2d.h"
#include "scan/redraw.h"
#include "scan/scan.h"

namespace {

// Each pixel of the small raster as a block of the large one, where the
// small one is not white; the blocks of the last column and row are cut at
// the edge.
void Enlarge(const TRaster& small, TRaster& large, int shrink) {
  for (int row = 0; row < large.Height(); ++row) {
    const std::uint8_t* from = small.ScanLine(std::min(row / shrink, small.Height() - 1));
    std::uint8_t* to = large.ScanLine(row);
    for (int column = 0; column < large.Width(); ++column) {
      const std::uint8_t* pixel = from + 3 * static_cast<std::size_t>(std::min(column / shrink, small.Width() - 1));
      if (pixel[0] != 255 || pixel[1] != 255 || pixel[2] != 255)
        std::memcpy(to + 3 * static_cast<std::size_t>(column), pixel, 3);
    }
  }
}

} // namespace

TCoarsePreview::TCoarsePreview(const TPlotter& plotter, TDraw2D& plane) : Plotter(plotter), Plane(plane) {}

TCoarsePreview::~TCoarsePreview() {
  if (Worker.joinable()) Worker.join();
}

void TCoarsePreview::Preview(const TParameters& values) {
  if (Busy()) {
    Waiting = values;
    return;
  }
  Launch(values);
}

void TCoarsePreview::Launch(const TParameters& values) {
  // With no curves a change of the values redraws nothing either.
  const int width = Plane.Image1.Width(), height = Plane.Image1.Height();
  if (Plotter.Drawing() || Plotter.Listed().empty() || width == 0 || height == 0) return;
  TCurveList curves = Plotter.Session().Curves;
  // The axes are drawn once, sharp, over the whole plane; the curves alone small.
  for (TCurve& curve : curves) {
    curve.Params = values;
    curve.ShowAxes = false;
  }
  auto small = std::make_shared<TDraw2D>();
  small->SetPlaneSize((width + PreviewShrink - 1) / PreviewShrink, (height + PreviewShrink - 1) / PreviewShrink);
  const TWindow view = Plotter.View();
  Begun = Plotter.DrawingsBegun();
  Worker = std::thread([this, small, curves = std::move(curves), view, width, height] {
    try {
      DrawCurveList(*small, curves, view);
    } catch (const std::exception&) { // no memory: the picture stays as it was
      small->SetPlaneSize(0, 0);
    }
    QMetaObject::invokeMethod(
        this, [this, small, width, height] { Done(small, width, height); }, Qt::QueuedConnection);
  });
}

void TCoarsePreview::Done(const std::shared_ptr<TDraw2D>& small, int width, int height) {
  Worker.join();
  const bool current = !Plotter.Drawing() && Plotter.DrawingsBegun() == Begun && Plane.Image1.Width() == width &&
                       Plane.Image1.Height() == height;
  if (current && small->Image1.Width() > 0) {
    Plane.FillPlane(255, 255, 255);
    for (const TCurve& curve : Plotter.Session().Curves) {
      if (!curve.Visible || !curve.ShowAxes) continue;
      try {
        PrepareScan(Plane, curve, Plotter.View()); // the axes, and a compile: no evaluation
      } catch (const std::exception&) {}
      break;
    }
    Enlarge(small->Image1, Plane.Image1, PreviewShrink);
    Plane.Repaint();
    emit Shown();
  }
  if (Waiting) Launch(*std::exchange(Waiting, std::nullopt));
}
