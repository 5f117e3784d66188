#include "certify/certify.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "certify/band_pool.h"
#include "certify/box_decider.h"
#include "certify/exact_corners.h"
#include "certify/logic_decider.h"
#include "certify/pixel_edges.h"
#include "certify/worker_pool.h"
#include "interval/interval_program.h"

namespace {

// Rows are decided in bands of this height, each handed over when done.
constexpr int BandRows = 16;

// A quadtree over a band: a block whose enclosure holds no 0 is empty as a
// whole, any other is halved across its longer side down to single pixels.
// Holds nothing that deciding changes, so that every thread shares it.
class TBandDecider {
public:
  TBandDecider(const TCertifyRequest& request, const TIntervalProgram& program)
      : Width_(request.Width), Pixels_(program), Corners_(request),
        XEdges_(Edges(request.XMin, request.XMax, request.Width)),
        YEdges_(Edges(request.YMax, request.YMin, request.Height)) {
    if (request.IsRegion()) Region_.emplace(request);
  }

  // The room Decide needs for the signs at the corners of rows first..last-1.
  std::size_t CornerCount(int first, int last) const {
    return static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(Width_ + 1);
  }

  // Decides rows first..last-1 into classes (row-major, Width per row, from
  // row `first`), keeping the signs at pixel corners in `corners`; false when
  // halted. `between`, when given, runs before each block.
  bool Decide(int first, int last, std::span<TPixelClass> classes, std::span<unsigned char> corners,
              const std::stop_token& halt, const std::function<void()>* between = nullptr) const {
    std::fill(classes.begin(), classes.end(), TPixelClass::Empty);
    std::fill(corners.begin(), corners.end(), 0);
    return Block({first, classes, corners, halt, between}, 0, Width_, first, last, Interval::Infinity,
                 TLogicDecider::NoWidths(), true);
  }

private:
  struct TBand {
    int First;
    std::span<TPixelClass> Classes;
    std::span<unsigned char> Corners;
    const std::stop_token& Halt;
    const std::function<void()>* Between;
  };

  // A block whose enclosure is hardly narrower than its parent's is
  // saturated (f oscillates across it, or is at the floor of the rounding):
  // its halves would be too, and are halved again without being enclosed.
  // Which blocks are enclosed changes only the cost: every pixel that no
  // block excludes is decided on its own.
  static constexpr Extended Saturated = 0.9L;

  // A region's blocks keep the width of each comparison instead (parentWidths).
  bool Block(const TBand& band, int c0, int c1, int r0, int r1, Extended parentWidth,
             const TLogicDecider::TWidths& parentWidths, bool enclose) const {
    if (band.Between) (*band.Between)();
    if (band.Halt.stop_requested()) return false;
    TBox outer, inner;
    Between(XEdges_[static_cast<std::size_t>(c0)], XEdges_[static_cast<std::size_t>(c1)], outer.X, inner.X);
    Between(YEdges_[static_cast<std::size_t>(r0)], YEdges_[static_cast<std::size_t>(r1)], outer.Y, inner.Y);
    if (c1 - c0 == 1 && r1 - r0 == 1) {
      band.Classes[static_cast<std::size_t>(r0 - band.First) * static_cast<std::size_t>(Width_) +
                   static_cast<std::size_t>(c0)] = Pixel(band, c0, r0, outer, inner);
      return true;
    }
    Extended width = parentWidth;
    TLogicDecider::TWidths widths = parentWidths;
    bool encloseHalves = true;
    if (Region_ && enclose) {
      const TPixelClass whole = Region_->DecideBlock(outer, widths);
      for (int r = r0; whole != TPixelClass::Empty && whole != TPixelClass::Possible && r < r1; ++r)
        std::fill_n(band.Classes.begin() + static_cast<std::ptrdiff_t>(r - band.First) * Width_ + c0, c1 - c0, whole);
      if (whole != TPixelClass::Possible) return true;
      encloseHalves = !Region_->Saturated(parentWidths, widths);
    } else if (!Region_ && enclose) {
      const TEnclosure f = Pixels_.Over(outer);
      if (!f.MayBeZero()) return true;
      width = f.Hull().Hi - f.Hull().Lo;
      encloseHalves = !(width >= Saturated * parentWidth);
    }
    if (c1 - c0 >= r1 - r0) {
      const int middle = c0 + (c1 - c0) / 2;
      return Block(band, c0, middle, r0, r1, width, widths, encloseHalves) &&
             Block(band, middle, c1, r0, r1, width, widths, encloseHalves);
    }
    const int middle = r0 + (r1 - r0) / 2;
    return Block(band, c0, c1, r0, middle, width, widths, encloseHalves) &&
           Block(band, c0, c1, middle, r1, width, widths, encloseHalves);
  }

  // A pixel the whole box does not decide may meet the curve at a corner
  // only: its exact corners are tried before the quarters, which would be
  // refined to the deepest level in vain there. The signs at the corners are
  // kept for the neighbours that share them.
  TPixelClass Pixel(const TBand& band, int c, int r, const TBox& outer, const TBox& inner) const {
    const auto kept = [&](int k, int j) {
      return &band.Corners[static_cast<std::size_t>(j - band.First) * static_cast<std::size_t>(Width_ + 1) +
                           static_cast<std::size_t>(k)];
    };
    const TCornerSigns corners = {kept(c, r), kept(c + 1, r + 1), kept(c + 1, r), kept(c, r + 1)};
    if (Region_) return Region_->DecidePixel(c, r, outer, inner, corners);
    const TBoxDecider::TWhole whole = Pixels_.DecideWhole(outer, inner, corners);
    if (whole.Class != TPixelClass::Possible) return whole.Class;
    for (const auto& [k, j] : {std::pair{c, r}, std::pair{c + 1, r}, std::pair{c, r + 1}, std::pair{c + 1, r + 1}})
      if (Corners_.IsZeroAt(k, j)) return TPixelClass::Proven;
    return whole.Refinable ? Pixels_.DecideQuarters(outer, inner, whole.Width) : TPixelClass::Possible;
  }

  int Width_;
  TBoxDecider Pixels_;
  TExactCorners Corners_;
  std::optional<TLogicDecider> Region_; // for a region instead of a curve
  std::vector<TInterval> XEdges_, YEdges_;
};

void HandOver(const TCertifyRequest& request, int first, std::span<const TPixelClass> classes,
              const TCertifiedRowSink& row) {
  const int last = std::min(first + BandRows, request.Height);
  const auto width = static_cast<std::size_t>(request.Width);
  for (int r = first; r < last; ++r) row(r, classes.subspan(static_cast<std::size_t>(r) * width, width));
}

} // namespace

bool CertifyPicture(const TCertifyRequest& request, const TCertifiedRowSink& row, std::stop_token stop,
                    TWorkerPool& workers) {
  const TIntervalProgram program(request.Program, request.Params);
  const TBandDecider decider(request, program);
  const int bands = (request.Height + BandRows - 1) / BandRows;
  const auto width = static_cast<std::size_t>(request.Width);
  std::vector<TPixelClass> classes(width * static_cast<std::size_t>(request.Height));
  // Room for the corner signs of one band per thread, made here so that no
  // thread allocates.
  const int threads = PoolThreads(request.Threads, bands, workers);
  const std::size_t cornersPerBand = decider.CornerCount(0, BandRows);
  std::vector<unsigned char> corners(cornersPerBand * static_cast<std::size_t>(threads));
  // Bands go to `row` in order as soon as they are decided, also while the
  // calling thread is deciding a later band of its own: between its blocks
  // it hands over those the helpers have finished.
  std::vector<std::atomic<bool>> decided(static_cast<std::size_t>(bands));
  int handed = 0;
  const std::function<void()> handOverDecided = [&] {
    while (handed < bands && decided[static_cast<std::size_t>(handed)].load(std::memory_order_acquire) &&
           !stop.stop_requested())
      HandOver(request, BandRows * handed++, classes, row);
  };
  TBandPool pool(
      bands, threads - 1,
      [&](int band, int thread, const std::stop_token& halt) {
        const int first = band * BandRows, last = std::min(first + BandRows, request.Height);
        const auto pixels = std::span<TPixelClass>(classes).subspan(static_cast<std::size_t>(first) * width,
                                                                    static_cast<std::size_t>(last - first) * width);
        const auto signs = std::span<unsigned char>(corners).subspan(static_cast<std::size_t>(thread) * cornersPerBand,
                                                                     decider.CornerCount(first, last));
        const bool whole = decider.Decide(first, last, pixels, signs, halt, thread == 0 ? &handOverDecided : nullptr);
        if (whole) decided[static_cast<std::size_t>(band)].store(true, std::memory_order_release);
        return whole;
      },
      stop, workers);
  while (handed < bands) {
    if (!pool.Wait(handed) || stop.stop_requested()) return false;
    handOverDecided();
  }
  return true;
}
