#include "certify/logic_decider.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/program_shape.h"

namespace {

// Whether the program reads x or y anywhere before its end.
bool NamesThePoint(std::span<const TPostfixSlot> program) {
  for (std::size_t slot = 0; slot < program.size() && program[slot].Tag != Token::End; ++slot) {
    const int variable = VariableSlot(program[slot].Tag);
    if (variable == 0 || variable == 1) return true;
  }
  return false;
}

TCompareSign LoneSign(const TCertifyRequest& request) {
  if (request.Region < 0) return request.OrEqual ? TCompareSign::LessEqual : TCompareSign::Less;
  return request.OrEqual ? TCompareSign::GreaterEqual : TCompareSign::Greater;
}

TPixelClass ClassOf(TTruth truth) {
  switch (truth) {
  case TTruth::True: return TPixelClass::Inside;
  case TTruth::False: return TPixelClass::Empty;
  case TTruth::Edge: return TPixelClass::Proven;
  case TTruth::Unknown: break;
  }
  return TPixelClass::Possible;
}

// What one pixel has learnt of each comparison so far, kept on its thread.
struct TLeafState {
  std::optional<TTruth> Side; // over the whole pixel
  TRegionDecider::TRun Run;   // what found it
  int EdgeTries = 0;          // 1: the whole box tried for an edge, 2: its quarters too
  TRegionDecider::TEdge Edge{false, false, 0};
};

std::vector<TLeafState>& PixelState(std::size_t comparisons) {
  thread_local std::vector<TLeafState> state;
  state.assign(comparisons, {});
  return state;
}

} // namespace

TLogicDecider::TPart::TPart(const TCertifyRequest& request, const TComparison& comparison)
    : Program(comparison.Difference.Slots(), request.Params),
      Decider(request, comparison.Difference.Slots(), Program, comparison.Sign),
      Fixed(!NamesThePoint(comparison.Difference.Slots())), Everywhere(Fixed ? Decider.Everywhere() : TTruth::Unknown) {
}

TLogicDecider::TLogicDecider(const TCertifyRequest& request) {
  if (!request.IsLogic()) {
    const TComparison lone{TCompactProgram(request.Program), LoneSign(request)};
    Parts_.push_back(std::make_unique<TPart>(request, lone));
    Nodes_.push_back({TLogicStepKind::Comparison, 0, 0, 0});
    return;
  }
  const TLogicProgram& logic = *request.Logic;
  for (const TComparison& comparison : logic.Comparisons)
    Parts_.push_back(std::make_unique<TPart>(request, comparison));
  std::vector<std::uint32_t> operands;
  for (const TLogicStep& step : logic.Steps) {
    TNode node{step.Kind, step.Comparison, 0, 0};
    const std::size_t arity = step.Kind == TLogicStepKind::Comparison ? 0 : step.Kind == TLogicStepKind::Not ? 1 : 2;
    if (operands.size() < arity || (arity == 0 && step.Comparison >= Parts_.size())) {
      Nodes_.clear();
      return;
    }
    if (arity == 2) {
      node.Right = operands.back();
      operands.pop_back();
    }
    if (arity >= 1) {
      node.Left = operands.back();
      operands.pop_back();
    }
    operands.push_back(static_cast<std::uint32_t>(Nodes_.size()));
    Nodes_.push_back(node);
  }
  if (operands.size() != 1) {
    Nodes_.clear();
    return;
  }
  Root_ = operands.back();
}

// "and" looks no further than a false side, "or" than a true one: the
// other side's comparisons are never evaluated there.
template <class Leaf>
TTruth TLogicDecider::Truth(std::uint32_t at, const Leaf& leaf) const {
  const TNode& node = Nodes_[at];
  switch (node.Kind) {
  case TLogicStepKind::Comparison: return leaf(node.Comparison);
  case TLogicStepKind::Not: return Negation(Truth(node.Left, leaf));
  case TLogicStepKind::And: {
    const TTruth left = Truth(node.Left, leaf);
    return left == TTruth::False ? left : Both(left, Truth(node.Right, leaf));
  }
  case TLogicStepKind::Or: {
    const TTruth left = Truth(node.Left, leaf);
    return left == TTruth::True ? left : Either(left, Truth(node.Right, leaf));
  }
  }
  return TTruth::Unknown;
}

TPixelClass TLogicDecider::DecideBlock(const TBox& box, TWidths& widths) const {
  return ClassOf(Root([&](std::uint32_t i) {
    const TPart& part = *Parts_[i];
    if (part.Fixed) return part.Everywhere;
    return part.Decider.Side(box, i < WidthsKept ? &widths[i] : nullptr);
  }));
}

// An unbounded enclosure says nothing of how halving narrows it.
bool TLogicDecider::Saturated(const TWidths& parent, const TWidths& now) const {
  constexpr Extended Share = TRegionDecider::Saturated;
  if (Parts_.size() > WidthsKept) return false;
  bool any = false;
  for (std::size_t i = 0; i < Parts_.size(); ++i) {
    if (Parts_[i]->Fixed) continue;
    if (!(now[i] < Interval::Infinity) || !(now[i] >= Share * parent[i])) return false;
    any = true;
  }
  return any;
}

void TLogicDecider::Split(const TBox& box, int depth, const std::vector<TTruth>& whole, TSeen& seen) const {
  if (seen.Unknown || (seen.Holds && seen.Fails)) return;
  const TTruth truth = Root([&](std::uint32_t i) {
    const TTruth known = whole[i];
    return known == TTruth::Unknown ? Parts_[i]->Decider.Side(box) : known;
  });
  if (truth == TTruth::True) {
    seen.Holds = true;
    return;
  }
  if (truth == TTruth::False) {
    seen.Fails = true;
    return;
  }
  if (depth == 0) {
    seen.Unknown = true;
    return;
  }
  for (const TBox& quarter : Quarters(box)) Split(quarter, depth - 1, whole, seen);
}

// Cheapest first, as for a lone comparison: the whole box, then the zero
// proofs that settle most boundary pixels at once, then the quarters for what
// the whole box leaves open (a box only partly in the domain, a bound widened
// by the rounding), last the deeper zero proofs.
TPixelClass TLogicDecider::DecidePixel(int c, int r, const TBox& outer, const TBox& inner,
                                       const TCornerSigns& kept) const {
  std::vector<TLeafState>& state = PixelState(Parts_.size());
  const TCornerSigns corners = Parts_.size() == 1 ? kept : TCornerSigns{nullptr, nullptr, nullptr, nullptr};
  const auto side = [&](std::uint32_t i) {
    const TPart& part = *Parts_[i];
    if (part.Fixed) return part.Everywhere;
    if (!state[i].Side) state[i].Side = part.Decider.PixelSide(outer, inner, corners, state[i].Run);
    return *state[i].Side;
  };
  TTruth truth = Root(side);
  if (truth != TTruth::Unknown) return ClassOf(truth);
  // The quarters are tried only after the whole box, as the certified mode
  // tries them, with what the whole box left.
  const auto edge = [&](int tries) {
    return [&, tries](std::uint32_t i) {
      const TTruth known = side(i);
      if (known != TTruth::Unknown || Parts_[i]->Fixed) return known;
      TLeafState& leaf = state[i];
      const TRegionDecider& decider = Parts_[i]->Decider;
      if (leaf.EdgeTries == 0) leaf.Edge = decider.ProveEdge(c, r, outer, inner, corners, leaf.Run);
      if (tries == 2 && leaf.EdgeTries < 2 && !leaf.Edge.Proven)
        leaf.Edge.Proven = decider.ProveEdgeInQuarters(outer, inner, leaf.Edge);
      leaf.EdgeTries = std::max(leaf.EdgeTries, tries);
      return leaf.Edge.Proven ? TTruth::Edge : TTruth::Unknown;
    };
  };
  truth = Root(edge(1));
  if (truth != TTruth::Unknown) return ClassOf(truth);
  thread_local std::vector<TTruth> whole;
  whole.resize(Parts_.size());
  for (std::size_t i = 0; i < Parts_.size(); ++i)
    whole[i] = Parts_[i]->Fixed ? Parts_[i]->Everywhere : state[i].Side.value_or(TTruth::Unknown);
  TSeen seen;
  for (const TBox& quarter : Quarters(outer)) Split(quarter, TBoxDecider::RefineDepth - 1, whole, seen);
  if (!seen.Unknown && !seen.Fails) return TPixelClass::Inside;
  if (!seen.Unknown && !seen.Holds) return TPixelClass::Empty;
  return ClassOf(Root(edge(2)));
}
