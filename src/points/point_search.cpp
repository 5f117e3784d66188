#include "points/point_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "engine/compiler.h"
#include "points/krawczyk.h"

namespace {

using namespace Interval;

Extended Width(const TInterval& x) { return x.Hi - x.Lo; }

bool Within(const TInterval& inner, const TInterval& outer) { return outer.Lo <= inner.Lo && inner.Hi <= outer.Hi; }
bool Within(const TPointBox& inner, const TPointBox& outer) {
  return Within(inner.X, outer.X) && Within(inner.Y, outer.Y);
}

bool Meets(const TInterval& a, const TInterval& b) { return a.Lo <= b.Hi && b.Lo <= a.Hi; }
bool Meets(const TPointBox& a, const TPointBox& b) { return Meets(a.X, b.X) && Meets(a.Y, b.Y); }

TPointBox Hull(const TPointBox& a, const TPointBox& b) { return {Interval::Hull(a.X, b.X), Interval::Hull(a.Y, b.Y)}; }

// The pixels of the raster as closed boxes. Neighbours share their edges'
// values, so the pixels cover the window without a gap.
class TPixelGrid {
public:
  explicit TPixelGrid(const TPointWindow& window) : Window(window) {}
  Extended XAt(int column) const {
    const Extended x1 = Window.XMin, x2 = Window.XMax;
    return column == Window.Width ? x2 : x1 + (x2 - x1) * column / Window.Width;
  }
  // The top edge of a row.
  Extended YAt(int row) const {
    const Extended y1 = Window.YMin, y2 = Window.YMax;
    return row == Window.Height ? y1 : y2 - (y2 - y1) * row / Window.Height;
  }
  TPointBox Block(int c0, int c1, int r0, int r1) const { return {{XAt(c0), XAt(c1)}, {YAt(r1), YAt(r0)}}; }
  TPointBox Pixel(int index) const {
    const int c = index % Window.Width, r = index / Window.Width;
    return Block(c, c + 1, r, r + 1);
  }
  TPointBox Whole() const { return Block(0, Window.Width, 0, Window.Height); }
  int Count() const { return Window.Width * Window.Height; }
  Extended PixelWidth() const { return (static_cast<Extended>(Window.XMax) - Window.XMin) / Window.Width; }
  Extended PixelHeight() const { return (static_cast<Extended>(Window.YMax) - Window.YMin) / Window.Height; }
  const TPointWindow Window;
};

// The pixels where f may be 0: a quadtree over the raster, which drops every
// block where f's values leave out 0 and so visits the pixels near the curve
// only. A stop leaves the marks unfinished; the search then ends.
class TMarks {
  static constexpr int MeanValueArea = 16;
  static constexpr unsigned StopEvery = 1024; // blocks between two looks at the stop

public:
  TMarks(const TCurveForms& forms, const TPixelGrid& grid, std::stop_token stop = {})
      : Forms(&forms), Grid(grid), Stop(std::move(stop)) {
    Visit(0, grid.Window.Width, 0, grid.Window.Height);
    Sort();
  }
  // The pixels a drawing marked, each with its eight neighbours: a drawing
  // that samples the corners of its pixels may mark the pixel next to one
  // that the curve crosses. drawn holds row * width + column of the
  // window's raster, whose size may differ from the grid's.
  TMarks(const std::vector<int>& drawn, const TPointWindow& raster, const TPixelGrid& grid) : Grid(grid) {
    const int width = grid.Window.Width, height = grid.Window.Height;
    for (const int pixel : drawn) {
      if (pixel < 0 || pixel / raster.Width >= raster.Height) continue;
      const auto c = static_cast<int>(static_cast<long long>(pixel % raster.Width) * width / raster.Width);
      const auto r = static_cast<int>(static_cast<long long>(pixel / raster.Width) * height / raster.Height);
      for (int nr = std::max(0, r - 1); nr <= std::min(height - 1, r + 1); ++nr)
        for (int nc = std::max(0, c - 1); nc <= std::min(width - 1, c + 1); ++nc) List.push_back(nr * width + nc);
    }
    std::sort(List.begin(), List.end());
    List.erase(std::unique(List.begin(), List.end()), List.end());
    Sort();
  }
  // An axis's pixels: those whose rows (for the x axis, Horizontal) or
  // columns hold 0, as the quadtree would find them.
  TMarks(const TPixelGrid& grid, TDirection axis) : Grid(grid) {
    const int width = grid.Window.Width, height = grid.Window.Height;
    if (axis == TDirection::Horizontal) {
      for (int r = 0; r < height; ++r)
        if (grid.YAt(r + 1) <= 0 && 0 <= grid.YAt(r))
          for (int c = 0; c < width; ++c) List.push_back(r * width + c);
    } else {
      std::vector<int> columns;
      for (int c = 0; c < width; ++c)
        if (grid.XAt(c) <= 0 && 0 <= grid.XAt(c + 1)) columns.push_back(c);
      for (int r = 0; r < height; ++r)
        for (const int c : columns) List.push_back(r * width + c);
    }
    Sort();
  }
  bool At(int index) const { return std::binary_search(Sorted.begin(), Sorted.end(), index); }
  std::vector<int> List; // the marked pixels, in the order found

private:
  void Visit(int c0, int c1, int r0, int r1) {
    if (++Visits % StopEvery == 0 && Stop.stop_requested()) Stopped = true;
    if (Stopped) return;
    const TPointBox box = Grid.Block(c0, c1, r0, r1);
    const TEnclosure values = Forms->Values.Evaluate(box.X, box.Y, Tape);
    if (!values.MayBeZero()) return;
    // The mean value form pays on small blocks only.
    TInterval meanValue;
    if ((c1 - c0) * (r1 - r0) <= MeanValueArea && values.Continuous && Forms->Values.MeanValue(Tape, meanValue) &&
        !Contains(meanValue, 0.0L))
      return;
    if (c1 - c0 == 1 && r1 - r0 == 1) {
      List.push_back(r0 * Grid.Window.Width + c0);
      return;
    }
    if (c1 - c0 >= r1 - r0) {
      const int mid = c0 + (c1 - c0) / 2;
      Visit(c0, mid, r0, r1);
      Visit(mid, c1, r0, r1);
    } else {
      const int mid = r0 + (r1 - r0) / 2;
      Visit(c0, c1, r0, mid);
      Visit(c0, c1, mid, r1);
    }
  }
  // A raster's worth of flags would cost more than the search on a large
  // raster: the marks are looked up in order instead.
  void Sort() {
    Sorted = List;
    std::sort(Sorted.begin(), Sorted.end());
  }
  const TCurveForms* Forms = nullptr;
  const TPixelGrid& Grid;
  std::vector<int> Sorted;
  TIntervalTape Tape;
  std::stop_token Stop;
  unsigned Visits = 0;
  bool Stopped = false;
};

// A proven solution: its narrowed box, and the box in which it was shown to
// be the only one.
struct TSolution {
  TPointBox Box;
  TPointBox Region;
};

// What one system is, for the results.
struct TSystemName {
  TPointKind Kind;
  int Curve, Other;
  TDirection Direction;
};

// A box is split no finer than this share of a pixel, nor than the second
// where a curve may be singular in it.
constexpr Extended FinestShare = 0x1p-32L, SingularShare = 0x1p-6L;
// Boxes searched in a group of candidate pixels: a fixed allowance and a
// share per pixel, so that a piece of curve full of solutions ends soon.
constexpr std::size_t BaseBudget = 128, PixelBudget = 4, MostBudget = 1u << 16;
// Unproven boxes spread over more than this many pixels, and no narrower
// than those of a quarter of the budget, are a piece: around an isolated
// point that cannot be proven (a tangency, a node) they draw together as the
// boxes shrink, along a piece of solutions they stay as long.
constexpr Extended PieceSpan = 3, Narrowing = 0.9L;
// Halvings of a box where a curve jumps, in search of a piece where both
// curves are continuous: a few hundred boxes at most.
constexpr int JumpDepth = 8;

class TSystemSearch {
public:
  TSystemSearch(const TPointSystem& system, const TSystemName& name, const TPixelGrid& grid, std::stop_token stop,
                TPointsFound& found)
      : System(system), Name(name), Grid(grid), Stop(stop), Found(found) {}

  // Searches the candidate pixels, a group of 8-connected ones at a time.
  // False when stopped.
  bool Run(const std::vector<int>& candidates) {
    const int width = Grid.Window.Width, height = Grid.Window.Height;
    // Whether each candidate, in increasing order, is still to be grouped.
    std::vector<int> sorted = candidates;
    std::sort(sorted.begin(), sorted.end());
    std::vector<unsigned char> open(sorted.size(), 1);
    // Takes the candidate at index out of the open ones; false where there is
    // none or it was taken before.
    const auto take = [&](int index) {
      const auto at = std::lower_bound(sorted.begin(), sorted.end(), index);
      if (at == sorted.end() || *at != index) return false;
      unsigned char& flag = open[static_cast<std::size_t>(at - sorted.begin())];
      const bool was = flag != 0;
      flag = 0;
      return was;
    };
    for (const int seed : candidates) {
      if (!take(seed)) continue;
      std::vector<int> group{seed};
      for (std::size_t i = 0; i < group.size(); ++i) {
        const int c = group[i] % width, r = group[i] / width;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            const int nc = c + dc, nr = r + dr;
            if (nc < 0 || nr < 0 || nc >= width || nr >= height) continue;
            if (take(nr * width + nc)) group.push_back(nr * width + nc);
          }
      }
      if (!SearchGroup(group)) return false;
    }
    return true;
  }

private:
  // Breadth first, so that an exhausted budget leaves boxes spread evenly
  // over what is left rather than deep in one corner.
  bool SearchGroup(const std::vector<int>& group) {
    std::vector<TPointBox> queue;
    for (const int index : group) queue.push_back(Grid.Pixel(index));
    const std::size_t budget = std::min(MostBudget, BaseBudget + PixelBudget * group.size());
    std::vector<TPointBox> left;
    std::optional<TPointBox> early; // what was left to search at a quarter of the budget
    for (std::size_t head = 0; head < queue.size(); ++head) {
      if (head % 256 == 0 && Stop.stop_requested()) return false;
      if (!early && queue.size() >= budget / 4) early = Spread(left, queue, head);
      const TPointBox box = queue[head];
      // The cheap look first: a drawing's marks and their neighbours come
      // untested, and it costs little beside the test below.
      if (Known(box) || System.SurelyNonZero(box)) continue;
      const TPointBox widened = Widened(box);
      const TBoxVerdict verdict = Examine(System, widened);
      switch (verdict) {
      case TBoxVerdict::Unique: Record(widened); continue;
      case TBoxVerdict::None: continue;
      // Not differentiable: the enclosures alone, which keep a jump's two
      // sides apart, may still rule the box out.
      case TBoxVerdict::Broken:
        if (!System.MayVanish(box)) continue;
        break;
      case TBoxVerdict::Unsure:
      case TBoxVerdict::Stuck: break;
      }
      if (queue.size() >= budget || Finest(box) || (verdict == TBoxVerdict::Stuck && Fine(box))) {
        // A curve has no tangent where it jumps, and a jump is no crossing.
        if (Name.Kind == TPointKind::Extreme ? System.Continuous(0, box) : !OnlyAtAJump(box)) left.push_back(box);
        continue;
      }
      Split(box, queue);
    }
    left.erase(std::remove_if(left.begin(), left.end(), [&](const TPointBox& box) { return BesideKnown(box); }),
               left.end());
    Unproven(left, early);
    return true;
  }

  // Whether a box where some curve of the system jumps can hold a solution
  // only at the jump: each piece of it where both curves are continuous
  // surely holds none. An axis crossing lies on its axis, where the curve
  // may not jump at all (y = floor(x) at x = 0), so only that line of the
  // box is looked at.
  bool OnlyAtAJump(const TPointBox& box) const {
    if (System.Continuous(0, box) && System.Continuous(1, box)) return false;
    TPointBox line = box;
    if (Name.Kind == TPointKind::Axis) {
      TInterval& across = Name.Direction == TDirection::Horizontal ? line.Y : line.X;
      if (!Interval::Contains(across, 0.0L)) return true;
      across = Interval::Point(0.0L);
    }
    return !ContinuousPieceMayVanish(line, JumpDepth);
  }

  // Halves the box down to depth times, keeping apart its pieces where both
  // curves are continuous; the slivers left around a jump are no piece.
  bool ContinuousPieceMayVanish(const TPointBox& box, int depth) const {
    if (!System.MayVanish(box)) return false;
    if (System.Continuous(0, box) && System.Continuous(1, box)) return true;
    if (depth == 0) return false;
    std::vector<TPointBox> halves;
    Split(box, halves);
    return ContinuousPieceMayVanish(halves[0], depth - 1) || ContinuousPieceMayVanish(halves[1], depth - 1);
  }

  static std::optional<TPointBox> Spread(const std::vector<TPointBox>& left, const std::vector<TPointBox>& queue,
                                         std::size_t head) {
    std::optional<TPointBox> all;
    for (const TPointBox& box : left) all = all ? Hull(*all, box) : box;
    for (std::size_t i = head; i < queue.size(); ++i) all = all ? Hull(*all, queue[i]) : queue[i];
    return all;
  }

  bool Known(const TPointBox& box) const {
    return std::any_of(Solutions.begin(), Solutions.end(),
                       [&](const TSolution& solution) { return Within(box, solution.Region); });
  }

  // A box left within a pixel of a proven solution holds no other zero where
  // the test proves their hull to hold exactly one: a budget spent elsewhere
  // leaves such boxes beside the solutions it proved.
  bool BesideKnown(const TPointBox& box) const {
    const TPointBox near = Grown(box);
    for (const TSolution& solution : Solutions)
      if (Meets(near, solution.Region) && ProvesUnique(System, Hull(box, solution.Region))) return true;
    return false;
  }

  // The test is tried on a box a little larger than the one searched, so that
  // a solution on its edge is proven in it too.
  static TPointBox Widened(const TPointBox& box) {
    const Extended dx = Width(box.X) / 8, dy = Width(box.Y) / 8;
    return {{box.X.Lo - dx, box.X.Hi + dx}, {box.Y.Lo - dy, box.Y.Hi + dy}};
  }

  TPointBox Grown(const TPointBox& box) const {
    const Extended dx = Grid.PixelWidth(), dy = Grid.PixelHeight();
    return {{box.X.Lo - dx, box.X.Hi + dx}, {box.Y.Lo - dy, box.Y.Hi + dy}};
  }

  bool Finest(const TPointBox& box) const {
    return Width(box.X) <= Grid.PixelWidth() * FinestShare && Width(box.Y) <= Grid.PixelHeight() * FinestShare;
  }

  // Where a curve may be singular, splitting further than this share of a
  // pixel narrows the point down no more than the picture shows it.
  bool Fine(const TPointBox& box) const {
    return Width(box.X) <= Grid.PixelWidth() * SingularShare && Width(box.Y) <= Grid.PixelHeight() * SingularShare;
  }

  // Halves the side that is the longer in pixels.
  void Split(const TPointBox& box, std::vector<TPointBox>& queue) const {
    if (Width(box.X) / Grid.PixelWidth() >= Width(box.Y) / Grid.PixelHeight()) {
      const Extended mid = box.X.Lo + Width(box.X) / 2;
      queue.push_back({{box.X.Lo, mid}, box.Y});
      queue.push_back({{mid, box.X.Hi}, box.Y});
    } else {
      const Extended mid = box.Y.Lo + Width(box.Y) / 2;
      queue.push_back({box.X, {box.Y.Lo, mid}});
      queue.push_back({box.X, {mid, box.Y.Hi}});
    }
  }

  // Two proven boxes hold one solution when either lies in the region where
  // the other's solution is the only one.
  void Record(const TPointBox& region) {
    const Extended targetX = (static_cast<Extended>(Grid.Window.XMax) - Grid.Window.XMin) * 1e-12L;
    const Extended targetY = (static_cast<Extended>(Grid.Window.YMax) - Grid.Window.YMin) * 1e-12L;
    const TPointBox box = Narrow(System, region, targetX, targetY);
    for (const TSolution& solution : Solutions)
      if (Within(box, solution.Region) || Within(solution.Box, region)) return;
    Solutions.push_back({box, region});
    if (Meets(box, Grid.Whole()))
      Found.Points.push_back({Name.Kind, Name.Curve, Name.Other, Name.Direction, true, box});
  }

  // The boxes left joined where they lie within a pixel of each other: each
  // cluster is one unproven point, unless the boxes spread along a piece of
  // curve. A tangency leaves a thin trail of boxes with gaps between them.
  void Unproven(const std::vector<TPointBox>& left, const std::optional<TPointBox>& early) {
    if (left.empty()) return;
    const TPointBox all = *Spread(left, {}, 0);
    const Extended spanX = Width(all.X) / Grid.PixelWidth(), spanY = Width(all.Y) / Grid.PixelHeight();
    if (std::max(spanX, spanY) > PieceSpan && early &&
        std::max(spanX, spanY) >=
            Narrowing * std::max(Width(early->X) / Grid.PixelWidth(), Width(early->Y) / Grid.PixelHeight())) {
      Found.Pieces.push_back({Name.Kind, Name.Curve, Name.Other, Name.Direction, all});
      return;
    }
    std::vector<std::size_t> parent(left.size());
    std::iota(parent.begin(), parent.end(), 0u);
    const auto root = [&](std::size_t i) {
      while (parent[i] != i) i = parent[i] = parent[parent[i]];
      return i;
    };
    // Swept from left to right, each box meets only those that start before
    // its grown right end.
    std::vector<std::size_t> order(left.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return left[a].X.Lo < left[b].X.Lo; });
    for (std::size_t i = 0; i < order.size(); ++i) {
      const TPointBox grown = Grown(left[order[i]]);
      for (std::size_t j = i + 1; j < order.size() && left[order[j]].X.Lo <= grown.X.Hi; ++j)
        if (Meets(grown, left[order[j]])) parent[root(order[j])] = root(order[i]);
    }
    std::vector<std::optional<TPointBox>> clusters(left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
      auto& cluster = clusters[root(i)];
      cluster = cluster ? Hull(*cluster, left[i]) : left[i];
    }
    for (const auto& cluster : clusters)
      if (cluster) Found.Points.push_back({Name.Kind, Name.Curve, Name.Other, Name.Direction, false, *cluster});
  }

  const TPointSystem& System;
  const TSystemName Name;
  const TPixelGrid& Grid;
  std::stop_token Stop;
  TPointsFound& Found;
  std::vector<TSolution> Solutions;
};

TCurveForms AxisForms(const char* variable) {
  std::string message;
  return TCurveForms(CompilePostfix(variable, message), {});
}

// The line where the variable (X or Y) is value: variable - value = 0.
TCurveForms LineForms(unsigned char variable, double value) {
  TPostfixProgram program;
  program[0] = {variable, 0.0};
  program[1] = {Token::Number, value};
  program[2] = {'-', 0.0};
  program[3] = {Token::End, 0.0};
  return TCurveForms(program, {});
}

// The pixels where both equations may vanish: those the first curve marks,
// and the other curve too where given, or else where the derivative that is
// the second equation may vanish. Stopped, it gives what it has found so far.
std::vector<int> Candidates(const TPointSystem& system, const TPixelGrid& grid, const TMarks& first,
                            const TMarks* second, std::stop_token stop) {
  std::vector<int> candidates;
  for (std::size_t i = 0; i < first.List.size(); ++i) {
    if (i % 1024 == 0 && stop.stop_requested()) break;
    const int index = first.List[i];
    if (second ? second->At(index) : system.MayVanish(1, grid.Pixel(index))) candidates.push_back(index);
  }
  return candidates;
}

// The marked pixels where f_x may vanish (Horizontal) and those where f_y
// may. Blocks of pixels are looked at first, halved down to the pixels,
// each with one jet that gives both derivatives: where the curve runs
// steadily a jet over a block rules out all its pixels at once. The lists
// keep the marks' order.
struct TTangentCandidates {
  std::vector<int> Horizontal, Vertical;
};

class TTangentSieve {
public:
  TTangentSieve(const TCurveForms& forms, const TPixelGrid& grid, const TMarks& marks)
      : Forms(forms), Grid(grid), Marks(marks), Open(marks.List.size(), 0) {
    std::vector<std::size_t> members(marks.List.size());
    std::iota(members.begin(), members.end(), std::size_t{0});
    Sift(members.begin(), members.end(), 0, grid.Window.Width, 0, grid.Window.Height, Both);
  }

  TTangentCandidates Candidates() const {
    TTangentCandidates candidates;
    for (std::size_t i = 0; i < Marks.List.size(); ++i) {
      if (Open[i] & HorizontalBit) candidates.Horizontal.push_back(Marks.List[i]);
      if (Open[i] & VerticalBit) candidates.Vertical.push_back(Marks.List[i]);
    }
    return candidates;
  }

private:
  static constexpr unsigned char HorizontalBit = 1, VerticalBit = 2, Both = 3;
  using TIterator = std::vector<std::size_t>::iterator;

  // Which derivatives may vanish on the box.
  unsigned char MayVanish(const TPointBox& box) const {
    TJet jet;
    // Where the derivatives cannot be bounded, they may well be 0.
    if (!Forms.Jets.Evaluate(box.X, box.Y, jet, false)) return Both;
    return static_cast<unsigned char>((Contains(jet.X, 0.0L) ? HorizontalBit : 0) |
                                      (Contains(jet.Y, 0.0L) ? VerticalBit : 0));
  }

  // The marks from first to last lie in the block; may is what its parent
  // block left open.
  void Sift(TIterator first, TIterator last, int c0, int c1, int r0, int r1, unsigned char may) {
    if (first == last) return;
    const int width = Grid.Window.Width;
    if (last - first == 1) {
      // One mark left: its own pixel decides.
      const std::size_t mark = *first;
      Open[mark] = static_cast<unsigned char>(may & MayVanish(Grid.Pixel(Marks.List[mark])));
      return;
    }
    may &= MayVanish(Grid.Block(c0, c1, r0, r1));
    if (may == 0) return;
    if (c1 - c0 == 1 && r1 - r0 == 1) {
      for (TIterator i = first; i != last; ++i) Open[*i] = may;
      return;
    }
    if (c1 - c0 >= r1 - r0) {
      const int mid = c0 + (c1 - c0) / 2;
      const TIterator split =
          std::partition(first, last, [&](std::size_t mark) { return Marks.List[mark] % width < mid; });
      Sift(first, split, c0, mid, r0, r1, may);
      Sift(split, last, mid, c1, r0, r1, may);
    } else {
      const int mid = r0 + (r1 - r0) / 2;
      const TIterator split =
          std::partition(first, last, [&](std::size_t mark) { return Marks.List[mark] / width < mid; });
      Sift(first, split, c0, c1, r0, mid, may);
      Sift(split, last, c0, c1, mid, r1, may);
    }
  }

  const TCurveForms& Forms;
  const TPixelGrid& Grid;
  const TMarks& Marks;
  std::vector<unsigned char> Open; // for each mark, the derivatives that may vanish at its pixel
};

TPointBox MarkedHull(const TPixelGrid& grid, const TMarks& marks) {
  TPointBox hull = grid.Pixel(marks.List.front());
  for (const int index : marks.List) hull = Hull(hull, grid.Pixel(index));
  return hull;
}

bool Before(const TFoundPoint& a, const TFoundPoint& b) {
  if (a.Kind != b.Kind) return a.Kind < b.Kind;
  if (a.Curve != b.Curve) return a.Curve < b.Curve;
  if (a.Other != b.Other) return a.Other < b.Other;
  if (a.Box.X.Lo != b.Box.X.Lo) return a.Box.X.Lo < b.Box.X.Lo;
  return a.Box.Y.Lo < b.Box.Y.Lo;
}

// The grid the search starts from: the raster's pixels, or coarser ones for
// a raster so large that a byte per pixel and curve would cost too much.
TPointWindow SearchGrid(TPointWindow window) {
  constexpr int MostSide = 2048;
  const int side = std::max(window.Width, window.Height);
  if (side > MostSide) {
    window.Width = std::max(1, static_cast<int>(static_cast<long long>(window.Width) * MostSide / side));
    window.Height = std::max(1, static_cast<int>(static_cast<long long>(window.Height) * MostSide / side));
  }
  return window;
}

// The search from each curve's marked pixels.
TPointsFound FindPointsFrom(const std::vector<TCurveForms>& curves, const TPixelGrid& grid,
                            const std::vector<TMarks>& marks, std::stop_token stop) {
  TPointsFound found;
  found.Stopped = stop.stop_requested();
  const TCurveForms xAxis = AxisForms("Y"), yAxis = AxisForms("X");
  const TMarks xAxisMarks(grid, TDirection::Horizontal), yAxisMarks(grid, TDirection::Vertical);
  const TPointBox whole = grid.Whole();

  // Runs one system from its candidate pixels. A curve that is 0 all along
  // an axis, or a derivative 0 all over the window, makes a piece without a
  // search.
  const auto search = [&](const TPointSystem& system, const TSystemName& name, const TMarks& first,
                          const std::optional<TPointBox>& line, const auto& candidates) {
    if (found.Stopped || first.List.empty()) return;
    const std::size_t along = name.Kind == TPointKind::Axis ? 0 : 1;
    if (line && system.VanishesThroughout(along, *line)) {
      const TPointBox piece = name.Kind == TPointKind::Axis ? *line : MarkedHull(grid, first);
      found.Pieces.push_back({name.Kind, name.Curve, name.Other, name.Direction, piece});
      return;
    }
    TSystemSearch run(system, name, grid, stop, found);
    const std::vector<int> pixels = candidates();
    found.Stopped = stop.stop_requested() || !run.Run(pixels);
  };
  const auto run = [&](const TPointSystem& system, const TSystemName& name, const TMarks& first, const TMarks* second,
                       const std::optional<TPointBox>& line) {
    if (second && second->List.empty()) return;
    search(system, name, first, line, [&] { return Candidates(system, grid, first, second, stop); });
  };

  for (std::size_t i = 0; i < curves.size(); ++i)
    for (std::size_t j = i + 1; j < curves.size(); ++j) {
      const TPointSystem system({&curves[i], TPart::Value}, {&curves[j], TPart::Value});
      run(system, {TPointKind::Intersection, static_cast<int>(i), static_cast<int>(j), TDirection::Horizontal},
          marks[i], &marks[j], std::nullopt);
    }
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const TCurveForms* curve = &curves[i];
    const int index = static_cast<int>(i);
    const TPointBox xAxisLine = {whole.X, Point(0.0L)}, yAxisLine = {Point(0.0L), whole.Y};
    run(TPointSystem({curve, TPart::Value}, {&xAxis, TPart::Value}),
        {TPointKind::Axis, index, -1, TDirection::Horizontal}, marks[i], &xAxisMarks, xAxisLine);
    run(TPointSystem({curve, TPart::Value}, {&yAxis, TPart::Value}),
        {TPointKind::Axis, index, -1, TDirection::Vertical}, marks[i], &yAxisMarks, yAxisLine);
    // Both tangents' candidates from one pass, made when first needed.
    std::optional<TTangentCandidates> tangents;
    const auto tangentCandidates = [&](bool horizontal) {
      if (!tangents) tangents = TTangentSieve(*curve, grid, marks[i]).Candidates();
      return horizontal ? tangents->Horizontal : tangents->Vertical;
    };
    search(TPointSystem({curve, TPart::Value}, {curve, TPart::Dx}),
           {TPointKind::Extreme, index, -1, TDirection::Horizontal}, marks[i], whole,
           [&] { return tangentCandidates(true); });
    search(TPointSystem({curve, TPart::Value}, {curve, TPart::Dy}),
           {TPointKind::Extreme, index, -1, TDirection::Vertical}, marks[i], whole,
           [&] { return tangentCandidates(false); });
  }
  std::sort(found.Points.begin(), found.Points.end(), Before);
  return found;
}

bool Usable(const TPointWindow& window) {
  return window.XMin < window.XMax && window.YMin < window.YMax && window.Width >= 1 && window.Height >= 1;
}

} // namespace

TPointsFound FindPoints(const std::vector<TCurveForms>& curves, const TPointWindow& window, std::stop_token stop) {
  if (!Usable(window)) return {};
  const TPixelGrid grid(SearchGrid(window));
  std::vector<TMarks> marks;
  for (const TCurveForms& curve : curves) marks.emplace_back(curve, grid, stop);
  return FindPointsFrom(curves, grid, marks, stop);
}

TPointsFound FindPoints(const std::vector<TCurveForms>& curves, const TPointWindow& window,
                        const std::vector<std::vector<int>>& drawn, std::stop_token stop) {
  if (!Usable(window)) return {};
  const TPixelGrid grid(SearchGrid(window));
  std::vector<TMarks> marks;
  for (std::size_t i = 0; i < curves.size(); ++i)
    marks.emplace_back(i < drawn.size() ? drawn[i] : std::vector<int>{}, window, grid);
  return FindPointsFrom(curves, grid, marks, stop);
}

// A small grid around the cursor, a pixel of the raster each, where every
// curve is solved on the two lines through the cursor.
std::optional<TTracedPoint> TracePoint(const std::vector<TCurveForms>& curves, const TPointWindow& window, double x,
                                       double y, int radius, std::stop_token stop) {
  if (!(window.XMin < window.XMax && window.YMin < window.YMax) || window.Width < 1 || window.Height < 1 || radius < 1)
    return std::nullopt;
  const double dx = (window.XMax - window.XMin) / window.Width, dy = (window.YMax - window.YMin) / window.Height;
  const TPixelGrid grid({x - radius * dx, x + radius * dx, y - radius * dy, y + radius * dy, 2 * radius, 2 * radius});
  const TCurveForms lines[2] = {LineForms('Y', y), LineForms('X', x)};
  const TMarks lineMarks[2] = {TMarks(lines[0], grid), TMarks(lines[1], grid)};
  std::optional<TTracedPoint> nearest;
  Extended nearestDistance = 0;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const TMarks marks(curves[i], grid);
    for (std::size_t k = 0; k < 2; ++k) {
      TPointsFound found;
      const TPointSystem system({&curves[i], TPart::Value}, {&lines[k], TPart::Value});
      TSystemSearch search(system, {TPointKind::Intersection, static_cast<int>(i), -1, TDirection::Horizontal}, grid,
                           stop, found);
      if (!search.Run(Candidates(system, grid, marks, &lineMarks[k], stop))) return std::nullopt;
      for (const TFoundPoint& point : found.Points) {
        // Distance in pixels from the cursor to the box's centre.
        const Extended cx = (point.Box.X.Lo + (point.Box.X.Hi - point.Box.X.Lo) / 2 - x) / dx;
        const Extended cy = (point.Box.Y.Lo + (point.Box.Y.Hi - point.Box.Y.Lo) / 2 - y) / dy;
        const Extended distance = std::sqrt(cx * cx + cy * cy);
        if (distance > radius || (nearest && distance >= nearestDistance)) continue;
        nearest = TTracedPoint{static_cast<int>(i), point.Proven, point.Box};
        nearestDistance = distance;
      }
    }
  }
  return nearest;
}
