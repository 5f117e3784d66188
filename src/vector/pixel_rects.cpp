#include "vector/pixel_rects.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace {

struct TRun {
  int Left = 0, Width = 0;
  TRgb Colour;
  bool Shade = false;
};

auto RunKey(const TRun& run) {
  return std::make_tuple(run.Left, run.Width, run.Colour.Red, run.Colour.Green, run.Colour.Blue, run.Shade);
}

// The pixels of one row, sorted by column without repeats, as runs.
std::vector<TRun> RowRuns(const TPixelMark* first, const TPixelMark* last) {
  std::vector<TRun> runs;
  for (const TPixelMark* p = first; p != last; ++p) {
    if (!runs.empty() && runs.back().Left + runs.back().Width == p->Column && runs.back().Colour == p->Colour &&
        runs.back().Shade == p->Shade)
      ++runs.back().Width;
    else
      runs.push_back({p->Column, 1, p->Colour, p->Shade});
  }
  return runs;
}

} // namespace

std::vector<TPixelRect> MergePixels(std::vector<TPixelMark> pixels) {
  // By row and column; of a pixel given twice the later stays, last.
  std::stable_sort(pixels.begin(), pixels.end(), [](const TPixelMark& a, const TPixelMark& b) {
    return std::tie(a.Row, a.Column) < std::tie(b.Row, b.Column);
  });
  std::vector<TPixelMark> unique;
  unique.reserve(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const bool repeated =
        i + 1 < pixels.size() && pixels[i + 1].Row == pixels[i].Row && pixels[i + 1].Column == pixels[i].Column;
    if (!repeated) unique.push_back(pixels[i]);
  }

  std::vector<TPixelRect> rects;
  // The rectangles that reach the row before, by their run: a run of the
  // same columns and colour in this row lengthens one of them.
  std::map<decltype(RunKey(TRun{})), std::size_t> open;
  int openRow = 0;
  for (std::size_t start = 0; start < unique.size();) {
    std::size_t end = start;
    while (end < unique.size() && unique[end].Row == unique[start].Row) ++end;
    const int row = unique[start].Row;
    std::map<decltype(RunKey(TRun{})), std::size_t> reaching;
    for (const TRun& run : RowRuns(unique.data() + start, unique.data() + end)) {
      const auto key = RunKey(run);
      const auto above = open.find(key);
      if (row == openRow + 1 && above != open.end()) {
        ++rects[above->second].Height;
        reaching.emplace(key, above->second);
      } else {
        reaching.emplace(key, rects.size());
        rects.push_back({run.Left, row, run.Width, 1, run.Colour, run.Shade});
      }
    }
    open = std::move(reaching);
    openRow = row;
    start = end;
  }
  return rects;
}
