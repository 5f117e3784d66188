#include "vector/polyline_join.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using TKey = std::uint64_t;

TKey KeyOf(int column, int row) {
  return (static_cast<TKey>(static_cast<std::uint32_t>(column)) << 32) | static_cast<std::uint32_t>(row);
}

const TVectorPoint& End(const TSquareSegment& segment, int end) { return end == 0 ? segment.From : segment.To; }

// The closed square of pixel column, row holds the point.
bool InSquare(const TVectorPoint& p, int column, int row) {
  return p.X >= column && p.X <= column + 1.0 && p.Y >= row && p.Y <= row + 1.0;
}

struct TEndRef {
  int Segment = -1;
  int End = 0;
};

struct TCandidate {
  double Distance2 = 0;
  TEndRef A, B;
};

// Every pair of ends of segments in distinct, touching squares that lie on
// both squares, nearest first.
std::vector<TCandidate> Candidates(const std::vector<TSquareSegment>& segments) {
  std::vector<std::pair<TKey, int>> bySquare; // sorted: the segments of a square side by side
  bySquare.reserve(segments.size());
  for (int i = 0; i < static_cast<int>(segments.size()); ++i)
    bySquare.push_back(
        {KeyOf(segments[static_cast<std::size_t>(i)].Column, segments[static_cast<std::size_t>(i)].Row), i});
  std::sort(bySquare.begin(), bySquare.end());
  std::vector<TCandidate> candidates;
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const TSquareSegment& s = segments[static_cast<std::size_t>(i)];
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const int column = s.Column + dx, row = s.Row + dy;
        const TKey key = KeyOf(column, row);
        auto it = std::lower_bound(bySquare.begin(), bySquare.end(), std::pair<TKey, int>{key, 0});
        for (; it != bySquare.end() && it->first == key; ++it) {
          const int j = it->second;
          if (j < i) continue; // each pair once
          for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) {
              const TVectorPoint &p = End(s, a), &q = End(segments[static_cast<std::size_t>(j)], b);
              if (!InSquare(p, column, row) || !InSquare(q, s.Column, s.Row)) continue;
              const double ex = p.X - q.X, ey = p.Y - q.Y;
              candidates.push_back({ex * ex + ey * ey, {i, a}, {j, b}});
            }
        }
      }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const TCandidate& x, const TCandidate& y) { return x.Distance2 < y.Distance2; });
  return candidates;
}

TVectorPoint Halfway(const TVectorPoint& p, const TVectorPoint& q) { return {(p.X + q.X) / 2, (p.Y + q.Y) / 2}; }

class TJoiner {
public:
  explicit TJoiner(const std::vector<TSquareSegment>& segments)
      : Segments(segments), Partner(2 * segments.size()), Used(segments.size(), false) {
    for (const TCandidate& c : Candidates(segments)) {
      TEndRef& a = PartnerOf(c.A);
      TEndRef& b = PartnerOf(c.B);
      if (a.Segment >= 0 || b.Segment >= 0) continue;
      a = c.B;
      b = c.A;
    }
  }

  std::vector<TPolyline> Polylines() {
    std::vector<TPolyline> lines;
    // Open chains from their free ends first, then what is left is closed.
    for (int i = 0; i < static_cast<int>(Segments.size()); ++i)
      for (int end = 0; end < 2; ++end)
        if (!Used[static_cast<std::size_t>(i)] && PartnerOf({i, end}).Segment < 0) lines.push_back(Walk({i, end}));
    for (int i = 0; i < static_cast<int>(Segments.size()); ++i)
      if (!Used[static_cast<std::size_t>(i)]) lines.push_back(Walk({i, 0}));
    return lines;
  }

private:
  const std::vector<TSquareSegment>& Segments;
  std::vector<TEndRef> Partner; // by 2 * segment + end; Segment -1: a free end
  std::vector<bool> Used;

  TEndRef& PartnerOf(const TEndRef& ref) { return Partner[static_cast<std::size_t>(2 * ref.Segment + ref.End)]; }

  TVectorPoint Point(const TEndRef& ref) const { return End(Segments[static_cast<std::size_t>(ref.Segment)], ref.End); }

  // The chain entered at `start`: from a free end, or around a loop.
  TPolyline Walk(TEndRef start) {
    TPolyline line;
    const TEndRef before = PartnerOf(start);
    line.Points.push_back(before.Segment < 0 ? Point(start) : Halfway(Point(before), Point(start)));
    for (TEndRef in = start;;) {
      Used[static_cast<std::size_t>(in.Segment)] = true;
      const TEndRef out{in.Segment, 1 - in.End};
      const TEndRef next = PartnerOf(out);
      if (next.Segment < 0) {
        line.Points.push_back(Point(out));
        return line;
      }
      if (Used[static_cast<std::size_t>(next.Segment)]) { // back at the start of a loop
        line.Closed = true;
        return line;
      }
      line.Points.push_back(Halfway(Point(out), Point(next)));
      in = next;
    }
  }
};

} // namespace

std::vector<TPolyline> JoinSegments(const std::vector<TSquareSegment>& segments) {
  return TJoiner(segments).Polylines();
}

namespace {

// The distance from p to the line through a and b (to a, when they meet).
double LineDistance(const TVectorPoint& p, const TVectorPoint& a, const TVectorPoint& b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
  if (length == 0) return std::hypot(p.X - a.X, p.Y - a.Y);
  return std::abs(dx * (p.Y - a.Y) - dy * (p.X - a.X)) / length;
}

} // namespace

void Simplify(TPolyline& line, double tolerance) {
  std::vector<TVectorPoint>& points = line.Points;
  if (points.size() < 3) return;
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    double farthest = tolerance;
    std::size_t at = 0;
    for (std::size_t k = first + 1; k < last; ++k)
      if (const double d = LineDistance(points[k], points[first], points[last]); d > farthest) {
        farthest = d;
        at = k;
      }
    if (at == 0) continue;
    keep[at] = true;
    spans.push_back({first, at});
    spans.push_back({at, last});
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < points.size(); ++k)
    if (keep[k]) points[kept++] = points[k];
  points.resize(kept);
}
