#include "gui/coarse_preview.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gui/plotter.h"
#include "plane/draw2d.h"
#include "scan/redraw.h"

namespace {

// Each pixel of the small raster as a block of the large one; the blocks of
// the last column and row are cut at the edge.
void Enlarge(const TRaster& small, TRaster& large, int shrink) {
  for (int row = 0; row < large.Height(); ++row) {
    const std::uint8_t* from = small.ScanLine(std::min(row / shrink, small.Height() - 1));
    std::uint8_t* to = large.ScanLine(row);
    for (int column = 0; column < large.Width(); ++column) {
      const std::size_t source = 3 * static_cast<std::size_t>(std::min(column / shrink, small.Width() - 1));
      std::memcpy(to + 3 * static_cast<std::size_t>(column), from + source, 3);
    }
  }
}

} // namespace

void PreviewParameters(const TPlotter& plotter, TDraw2D& plane, const TParameters& values) {
  // With no curves a change of the values redraws nothing either.
  if (plotter.Drawing() || plotter.Listed().empty() || plane.Image1.Width() == 0 || plane.Image1.Height() == 0) return;
  TCurveList curves = plotter.Session().Curves;
  for (TCurve& curve : curves) curve.Params = values;
  TDraw2D small;
  small.SetPlaneSize((plane.Image1.Width() + PreviewShrink - 1) / PreviewShrink,
                     (plane.Image1.Height() + PreviewShrink - 1) / PreviewShrink);
  DrawCurveList(small, curves, plotter.View());
  Enlarge(small.Image1, plane.Image1, PreviewShrink);
  plane.Repaint();
}
