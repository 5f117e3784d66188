/*
 * Classifies a raster in three passes over ever smaller blocks, enclosing each block still open
 * once and writing a settled class to all its pixels. The class array is the only state carried
 * between passes: Possible marks what the next pass must look at again. The sink runs on the
 * calling thread between passes.
 */
#include "certify/coarse_picture.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "certify/box_decider.h"
#include "certify/logic_decider.h"
#include "certify/pixel_edges.h"
#include "interval/interval_program.h"

namespace {

// Each side divides the one before, so a block lies within one block of every
// coarser level and the class of its first pixel is the whole block's.
constexpr int BlockSides[] = {64, 16, 4};

} // namespace

bool CertifyCoarse(const TCertifyRequest& request, const TCoarseLevelSink& level, std::stop_token stop) {
  const TIntervalProgram program(request.Program, request.Params);
  const TBoxDecider curve(program);
  std::optional<TLogicDecider> region;
  if (request.IsRegion()) region.emplace(request);
  const int width = request.Width, height = request.Height;
  const std::vector<TInterval> xEdges = Edges(request.XMin, request.XMax, width);
  // From YMax down, so that edge 0 is the top of row 0.
  const std::vector<TInterval> yEdges = Edges(request.YMax, request.YMin, height);
  std::vector<TPixelClass> classes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                   TPixelClass::Possible);
  const auto at = [&](int c, int r) { return classes.begin() + static_cast<std::ptrdiff_t>(r) * width + c; };
  for (const int side : BlockSides) {
    for (int r0 = 0; r0 < height; r0 += side) {
      for (int c0 = 0; c0 < width; c0 += side) {
        if (stop.stop_requested()) return false;
        if (*at(c0, r0) != TPixelClass::Possible) continue;
        // Clipped at the raster's rim: with width 100 the block at column 64 ends at 100, both its
        // exclusive pixel bound and its right edge's index.
        const int c1 = std::min(c0 + side, width), r1 = std::min(r0 + side, height);
        TBox outer, inner;
        // Fresh for each block, since no widths are compared between levels here.
        TLogicDecider::TWidths widths = TLogicDecider::NoWidths();
        Between(xEdges[static_cast<std::size_t>(c0)], xEdges[static_cast<std::size_t>(c1)], outer.X, inner.X);
        Between(yEdges[static_cast<std::size_t>(r0)], yEdges[static_cast<std::size_t>(r1)], outer.Y, inner.Y);
        const TPixelClass whole = region                          ? region->DecideBlock(outer, widths)
                                  : curve.Over(outer).MayBeZero() ? TPixelClass::Possible
                                                                  : TPixelClass::Empty;
        for (int r = r0; whole != TPixelClass::Possible && r < r1; ++r) std::fill(at(c0, r), at(c1, r), whole);
      }
    }
    // The sink sees the live array, which the next level overwrites; it must copy what it keeps.
    level(classes);
  }
  return true;
}
