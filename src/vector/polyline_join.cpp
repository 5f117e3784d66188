#include "vector/polyline_join.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace {

using TKey = std::uint64_t;

// Row-major: a row's squares side by side, rows in order. The sign bit is
// flipped so that the order of the keys is the order of the numbers.
TKey KeyOf(int column, int row) {
  const auto biased = [](int value) { return static_cast<std::uint32_t>(value) ^ 0x80000000u; };
  return (static_cast<TKey>(biased(row)) << 32) | biased(column);
}

const TVectorPoint& End(const TSquareSegment& segment, int end) { return end == 0 ? segment.From : segment.To; }

// The closed square of pixel column, row holds the point.
bool InSquare(const TVectorPoint& p, int column, int row) {
  return p.X >= column && p.X <= column + 1.0 && p.Y >= row && p.Y <= row + 1.0;
}

double Distance2(const TVectorPoint& p, const TVectorPoint& q) {
  const double dx = p.X - q.X, dy = p.Y - q.Y;
  return dx * dx + dy * dy;
}

// Ends left free after that are bridged by a straight piece to the nearest
// free end in a touching square, if one is this close. The sign test never
// sees a curve that only clips a cell's unchecked corner, so a curve often
// steps from a pixel to its diagonal neighbour with its pieces apart; and a
// curve through a row of pixel corners leaves each cell only a dot at its
// corner, √2 from the next. Half a bridge, the way from an end to its
// pixel's centre and the simplifying together stay within 1.5 pixels.
constexpr double BridgeLength = 1.45;

// A piece this short has no direction to speak of.
constexpr double DotLength = 1.0 / 8;

// A bridge from end `end` of s to q goes on beyond that end, not back over s.
bool GoesOn(const TSquareSegment& s, int end, const TVectorPoint& q) {
  const TVectorPoint &p = End(s, end), &other = End(s, 1 - end);
  if (Distance2(p, other) <= DotLength * DotLength) return true;
  return (q.X - p.X) * (p.X - other.X) + (q.Y - p.Y) * (p.Y - other.Y) > 0;
}

struct TEndRef {
  int Segment = -1;
  int End = 0;
};

struct TCandidate {
  double Distance2 = 0;
  TEndRef A, B; // A of the lower segment
};

// Nearest first; ties in a fixed order, whatever order the squares came in.
constexpr auto Before = [](const TCandidate& x, const TCandidate& y) {
  return std::tie(x.Distance2, x.A.Segment, x.A.End, x.B.Segment, x.B.End) <
         std::tie(y.Distance2, y.A.Segment, y.A.End, y.B.Segment, y.B.End);
};

// The pairs of ends of segments in distinct, touching squares: Shared when
// both ends lie on both squares, Near when a bridge could join them.
struct TCandidates {
  std::vector<TCandidate> Shared, Near;
};

void AddPair(TCandidates& found, const std::vector<TSquareSegment>& segments, int i, int j) {
  if (j < i) std::swap(i, j);
  const TSquareSegment &s = segments[static_cast<std::size_t>(i)], &t = segments[static_cast<std::size_t>(j)];
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      const TVectorPoint &p = End(s, a), &q = End(t, b);
      const TCandidate candidate{Distance2(p, q), {i, a}, {j, b}};
      if (InSquare(p, t.Column, t.Row) && InSquare(q, s.Column, s.Row))
        found.Shared.push_back(candidate);
      else if (candidate.Distance2 <= BridgeLength * BridgeLength && GoesOn(s, a, q) && GoesOn(t, b, p))
        found.Near.push_back(candidate);
    }
}

// Each pair of touching squares is met once, from the earlier of the two in
// row-major order: its right neighbour and the three below it. The scan
// hands its cells over in that order already, so the sort is rarely needed.
TCandidates Candidates(const std::vector<TSquareSegment>& segments) {
  std::vector<std::pair<TKey, int>> bySquare;
  bySquare.reserve(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i)
    bySquare.push_back({KeyOf(segments[i].Column, segments[i].Row), static_cast<int>(i)});
  if (!std::is_sorted(bySquare.begin(), bySquare.end())) std::sort(bySquare.begin(), bySquare.end());
  TCandidates found;
  const std::size_t count = bySquare.size();
  std::size_t below = 0; // the first entry at or after the current square's lower-left neighbour
  for (std::size_t p = 0; p < count; ++p) {
    const TSquareSegment& s = segments[static_cast<std::size_t>(bySquare[p].second)];
    std::size_t q = p + 1;
    while (q < count && bySquare[q].first == bySquare[p].first) ++q;
    for (const TKey right = KeyOf(s.Column + 1, s.Row); q < count && bySquare[q].first == right; ++q)
      AddPair(found, segments, bySquare[p].second, bySquare[q].second);
    const TKey first = KeyOf(s.Column - 1, s.Row + 1), last = KeyOf(s.Column + 1, s.Row + 1);
    while (below < count && bySquare[below].first < first) ++below;
    for (q = below; q < count && bySquare[q].first <= last; ++q)
      AddPair(found, segments, bySquare[p].second, bySquare[q].second);
  }
  return found;
}

TVectorPoint Halfway(const TVectorPoint& p, const TVectorPoint& q) { return {(p.X + q.X) / 2, (p.Y + q.Y) / 2}; }

class TJoiner {
public:
  explicit TJoiner(const std::vector<TSquareSegment>& segments)
      : Segments(segments), Partner(2 * segments.size()), Bridged(2 * segments.size(), false), Chain(segments.size()),
        ChainSize(segments.size(), 1), Used(segments.size(), false) {
    for (std::size_t i = 0; i < Chain.size(); ++i) Chain[i] = static_cast<int>(i);
    TCandidates candidates = Candidates(segments);
    std::sort(candidates.Shared.begin(), candidates.Shared.end(), Before);
    for (const TCandidate& c : candidates.Shared) Link(c, false);
    // Most ends have a partner by now: only the free ones are sorted.
    std::erase_if(candidates.Near,
                  [&](const TCandidate& c) { return PartnerOf(c.A).Segment >= 0 || PartnerOf(c.B).Segment >= 0; });
    std::sort(candidates.Near.begin(), candidates.Near.end(), Before);
    for (const TCandidate& c : candidates.Near) Link(c, true);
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
  std::vector<bool> Bridged;    // by 2 * segment + end: a bridge, not a shared point, leads to the partner
  std::vector<int> Chain;       // by segment: another segment of its chain, up to the chain's own
  std::vector<int> ChainSize;   // by a chain's own segment: its segments
  std::vector<bool> Used;

  static std::size_t Index(const TEndRef& ref) { return static_cast<std::size_t>(2 * ref.Segment + ref.End); }

  TEndRef& PartnerOf(const TEndRef& ref) { return Partner[Index(ref)]; }

  int ChainOf(int segment) {
    while (Chain[static_cast<std::size_t>(segment)] != segment)
      segment = Chain[static_cast<std::size_t>(segment)] =
          Chain[static_cast<std::size_t>(Chain[static_cast<std::size_t>(segment)])];
    return segment;
  }

  // Both ends still free: they are partners from now on. A bridge closes a
  // chain into a loop only around four squares at least: two dots a
  // diagonal apart would make a loop of nothing.
  void Link(const TCandidate& c, bool bridge) {
    TEndRef& a = PartnerOf(c.A);
    TEndRef& b = PartnerOf(c.B);
    if (a.Segment >= 0 || b.Segment >= 0) return;
    const int chainA = ChainOf(c.A.Segment), chainB = ChainOf(c.B.Segment);
    if (chainA == chainB) {
      if (bridge && ChainSize[static_cast<std::size_t>(chainA)] < 4) return;
    } else {
      Chain[static_cast<std::size_t>(chainA)] = chainB;
      ChainSize[static_cast<std::size_t>(chainB)] += ChainSize[static_cast<std::size_t>(chainA)];
    }
    a = c.B;
    b = c.A;
    Bridged[Index(c.A)] = Bridged[Index(c.B)] = bridge;
  }

  TVectorPoint Point(const TEndRef& ref) const { return End(Segments[static_cast<std::size_t>(ref.Segment)], ref.End); }

  // The chain entered at `start`: from a free end, or around a loop. Ends
  // that share a point meet halfway; a bridge keeps both its ends.
  TPolyline Walk(TEndRef start) {
    TPolyline line;
    const TEndRef before = PartnerOf(start);
    const bool meet = before.Segment >= 0 && !Bridged[Index(start)];
    line.Points.push_back(meet ? Halfway(Point(before), Point(start)) : Point(start));
    for (TEndRef in = start;;) {
      Used[static_cast<std::size_t>(in.Segment)] = true;
      const TEndRef out{in.Segment, 1 - in.End};
      const TEndRef next = PartnerOf(out);
      if (next.Segment < 0 || Bridged[Index(out)]) line.Points.push_back(Point(out));
      if (next.Segment < 0) return line;
      if (Used[static_cast<std::size_t>(next.Segment)]) { // back at the start of a loop
        line.Closed = true;
        return line;
      }
      line.Points.push_back(Bridged[Index(out)] ? Point(next) : Halfway(Point(out), Point(next)));
      in = next;
    }
  }
};

} // namespace

std::vector<TPolyline> JoinSegments(const std::vector<TSquareSegment>& segments) {
  return TJoiner(segments).Polylines();
}

namespace {

// The square of the distance from p to the line through a and b (to a,
// when they meet).
double LineDistance2(const TVectorPoint& p, const TVectorPoint& a, const TVectorPoint& b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y, length2 = dx * dx + dy * dy;
  if (length2 == 0) return Distance2(p, a);
  const double cross = dx * (p.Y - a.Y) - dy * (p.X - a.X);
  return cross * cross / length2;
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
    double farthest = tolerance * tolerance;
    std::size_t at = 0;
    for (std::size_t k = first + 1; k < last; ++k)
      if (const double d = LineDistance2(points[k], points[first], points[last]); d > farthest) {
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
