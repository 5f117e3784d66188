#pragma once
// Regions of relations: comparisons joined by and, or and not, each pixel's
// closed box decided by the truth of every comparison on it (region_decider.h)
// and the rules that keep each colour a proof: Inside where the relation holds
// at every point of the box, Empty where it holds at none, Proven where its
// truth is an edge, Possible where none of these is certain. A lone
// comparison is decided as regions always were.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "certify/box_decider.h"
#include "certify/certify.h"
#include "certify/region_decider.h"
#include "engine/logic_program.h"
#include "interval/interval_program.h"

class TLogicDecider {
public:
  // The relation of request.Logic, or with no steps there the lone comparison
  // request.Program against 0 that request.Region and request.OrEqual give.
  // Comparisons that name neither x nor y are decided here, once. Steps that
  // do not form one relation decide every pixel Empty.
  explicit TLogicDecider(const TCertifyRequest& request);

  // The widths of the first few comparisons' enclosures over a block.
  static constexpr std::size_t WidthsKept = 4;
  using TWidths = std::array<Extended, WidthsKept>;
  static TWidths NoWidths() {
    return TWidths{Interval::Infinity, Interval::Infinity, Interval::Infinity, Interval::Infinity};
  }

  // A box of one or more pixels as a whole: Inside, Empty, Proven when only
  // comparisons without x and y make an edge of it, otherwise Possible.
  // `widths` holds the comparisons' widths over the block this one was
  // halved from, and on return over this one where they were evaluated.
  TPixelClass DecideBlock(const TBox& box, TWidths& widths) const;

  // Whether halving a block stopped narrowing every comparison's enclosure
  // (from `parent` to `now`): the relation oscillates across it, or is at the
  // floor of the rounding, and its halves are best left to their pixels.
  bool Saturated(const TWidths& parent, const TWidths& now) const;

  // Pixel (c, r) with its outer and inner box as TBoxDecider takes them, and
  // the signs at its corners kept for its neighbours (those of the one
  // comparison; a relation of several keeps none).
  TPixelClass DecidePixel(int c, int r, const TBox& outer, const TBox& inner, const TCornerSigns& corners) const;

private:
  struct TPart {
    TPart(const TCertifyRequest& request, const TComparison& comparison);
    TIntervalProgram Program;
    TRegionDecider Decider;
    bool Fixed;        // names neither x nor y
    TTruth Everywhere; // of a fixed part
  };
  struct TNode {
    TLogicStepKind Kind;
    std::uint32_t Comparison;  // of a comparison
    std::uint32_t Left, Right; // operands: Left alone for not
  };

  // The relation's truth with each comparison's truth from `leaf`, which is
  // asked only for the comparisons the answer still depends on.
  template <class Leaf>
  TTruth Truth(std::uint32_t node, const Leaf& leaf) const;
  TTruth Root(const auto& leaf) const { return Nodes_.empty() ? TTruth::False : Truth(Root_, leaf); }

  // What the pieces of box down to `depth` levels show, with the comparisons
  // already decided on the whole pixel kept: some hold, some fail, some
  // remain unknown. Stops as soon as neither Inside nor Empty can come.
  struct TSeen {
    bool Holds = false, Fails = false, Unknown = false;
  };
  void Split(const TBox& box, int depth, const std::vector<TTruth>& whole, TSeen& seen) const;

  std::vector<std::unique_ptr<TPart>> Parts_;
  std::vector<TNode> Nodes_;
  std::uint32_t Root_ = 0;
};
