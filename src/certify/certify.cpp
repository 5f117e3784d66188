#include "certify.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "box_decider.h"
#include "exact_corners.h"
#include "interval_program.h"
#include "region_decider.h"
#include "worker_threads.h"

namespace {

// Rows are decided in bands of this height, each handed over when done.
constexpr int BandRows = 16;

// Bounds of from + (to - from) * k / n for k = 0..n: the edges between the
// pixels of one axis.
std::vector<TInterval> Edges(double from, double to, int n) {
  using namespace Interval;
  const TInterval start = Point(from), span = Subtract(Point(to), start);
  std::vector<TInterval> edges(n + 1);
  for (int k = 0; k <= n; ++k) {
    const TInterval scaled = Multiply(span, Point(k));
    edges[k] = Add(start, {Down(scaled.Lo / n), Up(scaled.Hi / n)});
  }
  return edges;
}

// The boxes between two edges: the outer one holds every true point, the inner
// one only true points (it is empty when the edges' bounds overlap).
void Between(const TInterval& a, const TInterval& b, TInterval& outer, TInterval& inner) {
  outer = Interval::Hull(a, b);
  inner = a.Lo <= b.Lo ? TInterval{a.Hi, b.Lo} : TInterval{b.Hi, a.Lo};
}

// A quadtree over a band: a block whose enclosure holds no 0 is empty as a
// whole, any other is halved across its longer side down to single pixels.
class TBandDecider {
public:
  TBandDecider(const TCertifyRequest& request, const TIntervalProgram& program, std::stop_token stop)
      : Width_(request.Width), Stop_(stop), Pixels_(program), Corners_(request),
        XEdges_(Edges(request.XMin, request.XMax, request.Width)),
        YEdges_(Edges(request.YMax, request.YMin, request.Height)) {
    if (request.Region != 0) Region_.emplace(request, program);
  }

  // Decides rows first..last-1 into classes (row-major, Width per row); false
  // when stopped.
  bool Decide(int first, int last, std::vector<TPixelClass>& classes) {
    First_ = first;
    Classes_ = &classes;
    std::fill(classes.begin(), classes.end(), TPixelClass::Empty);
    return Block(0, Width_, first, last);
  }

private:
  bool Block(int c0, int c1, int r0, int r1) {
    if (Stop_.stop_requested()) return false;
    TBox outer, inner;
    Between(XEdges_[c0], XEdges_[c1], outer.X, inner.X);
    Between(YEdges_[r0], YEdges_[r1], outer.Y, inner.Y);
    if (c1 - c0 == 1 && r1 - r0 == 1) {
      (*Classes_)[static_cast<std::size_t>(r0 - First_) * Width_ + c0] =
          Region_ ? Region_->DecidePixel(c0, r0, outer, inner) : Pixel(c0, r0, outer, inner);
      return true;
    }
    if (Region_) {
      const TPixelClass whole = Region_->DecideBlock(outer);
      for (int r = r0; whole == TPixelClass::Inside && r < r1; ++r)
        std::fill_n(Classes_->begin() + static_cast<std::ptrdiff_t>(r - First_) * Width_ + c0, c1 - c0, whole);
      if (whole != TPixelClass::Possible) return true;
    } else if (Pixels_.Excludes(outer)) {
      return true;
    }
    if (c1 - c0 >= r1 - r0) {
      const int middle = c0 + (c1 - c0) / 2;
      return Block(c0, middle, r0, r1) && Block(middle, c1, r0, r1);
    }
    const int middle = r0 + (r1 - r0) / 2;
    return Block(c0, c1, r0, middle) && Block(c0, c1, middle, r1);
  }

  // A pixel the whole box does not decide may meet the curve at a corner
  // only: its exact corners are tried before the quarters, which would be
  // refined to the deepest level in vain there.
  TPixelClass Pixel(int c, int r, const TBox& outer, const TBox& inner) const {
    const TPixelClass whole = Pixels_.DecidePixel(outer, inner, 0);
    if (whole != TPixelClass::Possible) return whole;
    for (const auto& [k, j] : {std::pair{c, r}, std::pair{c + 1, r}, std::pair{c, r + 1}, std::pair{c + 1, r + 1}})
      if (Corners_.IsZeroAt(k, j)) return TPixelClass::Proven;
    return Pixels_.DecidePixel(outer, inner, TBoxDecider::RefineDepth);
  }

  int Width_;
  std::stop_token Stop_;
  TBoxDecider Pixels_;
  TExactCorners Corners_;
  std::optional<TRegionDecider> Region_; // for a region instead of a curve
  std::vector<TInterval> XEdges_, YEdges_;
  int First_ = 0;
  std::vector<TPixelClass>* Classes_ = nullptr;
};

// Bands of rows decided on a few threads, each band by whichever thread is
// free, handed over in order by the caller.
class TBandPool {
public:
  TBandPool(const TCertifyRequest& request, const TIntervalProgram& program, std::stop_token stop, int threads)
      : Request_(request), Bands_((request.Height + BandRows - 1) / BandRows), Results_(Bands_), Done_(Bands_) {
    for (int i = 0; i < threads; ++i)
      Workers_.emplace_back([this, &program, stop] {
        TBandDecider decider(Request_, program, stop);
        for (int band; (band = Next_.fetch_add(1)) < Bands_;) {
          if (!Decide(decider, band)) return;
        }
      });
  }
  ~TBandPool() {
    Next_ = Bands_; // no new band is begun; the ones running see the stop
  }

  // The band's classes once decided; nothing when stopped.
  const std::vector<TPixelClass>* Wait(int band, const std::stop_token& stop) {
    std::unique_lock lock(Mutex_);
    Ready_.wait(lock, [&] { return Done_[band] != 0 || stop.stop_requested(); });
    return Done_[band] == 1 ? &Results_[band] : nullptr;
  }

private:
  bool Decide(TBandDecider& decider, int band) {
    const int first = band * BandRows, last = std::min(first + BandRows, Request_.Height);
    std::vector<TPixelClass> classes(static_cast<std::size_t>(last - first) * Request_.Width);
    const bool decided = decider.Decide(first, last, classes);
    {
      std::lock_guard lock(Mutex_);
      Results_[band] = std::move(classes);
      Done_[band] = decided ? 1 : 2;
    }
    Ready_.notify_all();
    return decided;
  }

  const TCertifyRequest& Request_;
  const int Bands_;
  std::vector<std::vector<TPixelClass>> Results_;
  std::vector<int> Done_; // 0 not yet, 1 decided, 2 stopped
  std::atomic<int> Next_{0};
  std::mutex Mutex_;
  std::condition_variable Ready_;
  std::vector<std::jthread> Workers_; // last: they go first
};

void HandOver(const TCertifyRequest& request, int first, const std::vector<TPixelClass>& classes,
              const TCertifiedRowSink& row) {
  const int last = std::min(first + BandRows, request.Height);
  for (int r = first; r < last; ++r)
    row(r, std::span<const TPixelClass>(classes).subspan(static_cast<std::size_t>(r - first) * request.Width,
                                                         request.Width));
}

} // namespace

bool CertifyPicture(const TCertifyRequest& request, const TCertifiedRowSink& row, std::stop_token stop) {
  const TIntervalProgram program(request.Program, request.Params);
  const int threads = ThreadsFor(request.Threads, (request.Height + BandRows - 1) / BandRows);
  if (threads > 1) {
    TBandPool pool(request, program, stop, threads);
    for (int band = 0; band * BandRows < request.Height; ++band) {
      const std::vector<TPixelClass>* classes = pool.Wait(band, stop);
      if (classes == nullptr || stop.stop_requested()) return false;
      HandOver(request, band * BandRows, *classes, row);
    }
    return true;
  }
  TBandDecider decider(request, program, stop);
  std::vector<TPixelClass> classes;
  for (int first = 0; first < request.Height; first += BandRows) {
    classes.resize(static_cast<std::size_t>(std::min(first + BandRows, request.Height) - first) * request.Width);
    if (!decider.Decide(first, std::min(first + BandRows, request.Height), classes)) return false;
    HandOver(request, first, classes, row);
  }
  return true;
}
