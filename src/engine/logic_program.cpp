/*
 * Turns a read relation into comparisons and the postfix steps that join their truth values.
 * CompileLogic sends a refused or simple relation to SingleComparison, which relies on
 * CompileRelation, and a compound one to TLogicBuilder. The builder walks the nodes once with a
 * stack of values, cutting a difference program out of the nodes at each sign and adding a step at
 * each connective. TCompactProgram stores those programs cut at their end tag and pads them back
 * to the fixed array on request.
 */
#include "engine/logic_program.h"

#include <algorithm>
#include <optional>

#include "engine/extended.h"
#include "engine/relation.h"

namespace {

// NotEqual falls to the default and gives Equal; Compare adds the Not step that turns it round.
TCompareSign CompareSignOf(unsigned char tag) {
  switch (tag) {
  case RelationTag::Less: return TCompareSign::Less;
  case RelationTag::LessEqual: return TCompareSign::LessEqual;
  case RelationTag::Greater: return TCompareSign::Greater;
  case RelationTag::GreaterEqual: return TCompareSign::GreaterEqual;
  default: return TCompareSign::Equal;
  }
}

TPostfixSlot SlotOf(const TTreeNode& node) {
  return node.Kind == TTreeNodeKind::Number ? TPostfixSlot{Token::Number, StoreDouble(node.Value)}
                                            : TPostfixSlot{node.Tag, 0.0};
}

// A relation of one comparison runs as the program CompileRelation makes
// for it, the lone f as f = 0.
TLogicProgram SingleComparison(const TRelation& relation, std::string& ErrorText) {
  TLogicProgram logic;
  TComparison comparison;
  comparison.Difference = TCompactProgram(CompileRelation(relation, ErrorText));
  if (!ErrorText.empty()) return logic;
  // A lone f has no Relation node, so Sign stays Equal and Column stays -1.
  for (const TTreeNode& node : relation.Nodes)
    if (node.Kind == TTreeNodeKind::Relation) {
      comparison.Sign = CompareSignOf(node.Tag);
      comparison.Column = node.Column;
    }
  logic.Comparisons.push_back(std::move(comparison));
  logic.Steps.push_back({TLogicStepKind::Comparison, 0});
  return logic;
}

// The postfix nodes walked once: each value's nodes are a run that begins
// where the value was pushed, so the two sides of a sign are the two runs
// before it.
class TLogicBuilder {
public:
  explicit TLogicBuilder(const std::vector<TTreeNode>& nodes) : Nodes_(nodes) {}

  std::optional<TLogicProgram> Build() {
    for (std::size_t i = 0; i < Nodes_.size(); ++i)
      if (!Take(i)) return std::nullopt;
    // An empty node list or operands left unjoined end with a count other than one and are
    // refused.
    if (Values_.size() != 1) return std::nullopt;
    if (!Values_.front().Truth && !LoneValue()) return std::nullopt;
    return std::move(Logic_);
  }

private:
  // Start is the index of the first node of the value's run; Truth tells a comparison's result
  // from a number, so that neither is used as the other.
  struct TValue {
    std::size_t Start;
    bool Truth;
  };

  bool Take(std::size_t i) {
    const TTreeNode& node = Nodes_[i];
    switch (node.Kind) {
    case TTreeNodeKind::Number:
    case TTreeNodeKind::Variable: Values_.push_back({i, false}); return true;
    case TTreeNodeKind::Operation: return Reduce(Arity(node.Tag), false, false);
    case TTreeNodeKind::Relation: return Compare(i);
    case TTreeNodeKind::Logic: return Connect(node.Tag);
    }
    return false;
  }

  static std::size_t Arity(unsigned char tag) {
    const TOperation* operation = OperationTable::ByTag(tag);
    return operation ? static_cast<std::size_t>(operation->Arity) : 0;
  }

  // Takes arity values of the kind given, pushes one of the kind made.
  bool Reduce(std::size_t arity, bool truths, bool made) {
    // Arity gives 0 for a tag the table lacks, so an unknown operation is refused here.
    if (arity == 0 || Values_.size() < arity) return false;
    for (std::size_t i = Values_.size() - arity; i < Values_.size(); ++i)
      if (Values_[i].Truth != truths) return false;
    // The result takes over its first operand's start, so its run covers all its operands.
    const std::size_t start = Values_[Values_.size() - arity].Start;
    Values_.resize(Values_.size() - arity);
    Values_.push_back({start, made});
    return true;
  }

  bool Compare(std::size_t at) {
    if (Values_.size() < 2) return false;
    // Read before Reduce, which drops both sides from the stack. For the nodes a b < b c <, the
    // second sign is at 5 and its left side starts at 3, so the run is b c.
    const std::size_t left = Values_[Values_.size() - 2].Start;
    if (at - left >= TPostfixProgram::size() || !Reduce(2, false, true)) return false;
    std::vector<TPostfixSlot> difference;
    // Two slots beyond the run: the minus and the end tag that TCompactProgram adds. The nodes x 2
    // ^ y < give x 2 ^ y - and the end, 6 slots for a run of 4.
    difference.reserve(at - left + 2);
    for (std::size_t i = left; i < at; ++i) difference.push_back(SlotOf(Nodes_[i]));
    difference.push_back({'-', 0.0});
    TComparison comparison;
    comparison.Difference = TCompactProgram(std::move(difference));
    comparison.Sign = CompareSignOf(Nodes_[at].Tag);
    comparison.Column = Nodes_[at].Column;
    const auto index = static_cast<std::uint32_t>(Logic_.Comparisons.size());
    Logic_.Comparisons.push_back(std::move(comparison));
    Logic_.Steps.push_back({TLogicStepKind::Comparison, index});
    if (Nodes_[at].Tag == RelationTag::NotEqual) Logic_.Steps.push_back({TLogicStepKind::Not, 0});
    return true;
  }

  // A lone f holding an if: the comparison f = 0.
  bool LoneValue() {
    // Leaves room for the end tag after the last node.
    if (Nodes_.size() >= TPostfixProgram::size()) return false;
    std::vector<TPostfixSlot> difference;
    difference.reserve(Nodes_.size() + 1);
    for (const TTreeNode& node : Nodes_) difference.push_back(SlotOf(node));
    TComparison comparison;
    comparison.Difference = TCompactProgram(std::move(difference));
    Logic_.Comparisons.push_back(std::move(comparison));
    // Index 0 is right: a truth value can only become another truth value, so a number left alone
    // means no comparison was made before.
    Logic_.Steps.push_back({TLogicStepKind::Comparison, 0});
    return true;
  }

  // The operands' steps are already in Steps, so appending the connective keeps postfix order.
  bool Connect(unsigned char tag) {
    const bool negation = tag == LogicTag::Not;
    if (!Reduce(negation ? 1 : 2, true, true)) return false;
    Logic_.Steps.push_back({negation               ? TLogicStepKind::Not
                            : tag == LogicTag::And ? TLogicStepKind::And
                                                   : TLogicStepKind::Or,
                            0});
    return true;
  }

  const std::vector<TTreeNode>& Nodes_;
  std::vector<TValue> Values_;
  TLogicProgram Logic_;
};

} // namespace

TCompactProgram::TCompactProgram(const TPostfixProgram& program) {
  std::size_t length = 0;
  while (length < program.size() && program[length].Tag != Token::End) ++length;
  Slots_.assign(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(std::min(length + 1, program.size())));
}

TCompactProgram::TCompactProgram(std::vector<TPostfixSlot> slots) : Slots_(std::move(slots)) {
  const auto end =
      std::find_if(Slots_.begin(), Slots_.end(), [](const TPostfixSlot& slot) { return slot.Tag == Token::End; });
  // Without an end tag, a list shorter than the fixed array gains one, and a longer one is cut to
  // the array's size.
  if (end != Slots_.end())
    Slots_.erase(end + 1, Slots_.end());
  else if (Slots_.size() < TPostfixProgram::size())
    Slots_.push_back({Token::End, 0.0});
  else
    Slots_.resize(TPostfixProgram::size());
  Slots_.shrink_to_fit();
}

TPostfixProgram TCompactProgram::Program() const {
  TPostfixProgram program;
  // Filled first, so the slots beyond the copied ones read as end tags.
  program.fill({Token::End, 0.0});
  std::copy(Slots_.begin(), Slots_.end(), program.begin());
  return program;
}

TLogicProgram CompileLogic(const TRelation& relation, std::string& ErrorText) {
  if (relation.Refused() || !relation.IsCompound()) return SingleComparison(relation, ErrorText);
  // Operands side by side ("x2") the evaluator would refuse; no evaluator
  // runs a compound relation, so it is refused here.
  ErrorText = MessageText(relation.Code == TMessageCode::None ? TMessageCode::BadExpression : relation.Code);
  // ErrorText is set before the build, so both early returns leave a message; it is cleared only
  // once Build succeeds.
  if (relation.Code != TMessageCode::None) return {};
  std::optional<TLogicProgram> logic = TLogicBuilder(relation.Nodes).Build();
  if (!logic) return {};
  ErrorText.clear();
  return std::move(*logic);
}
