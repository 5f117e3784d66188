/*
 * Turns typed text into a TRelation, then copies its nodes, already in postfix order, into the
 * slots of a program for the evaluator. The two error-column functions start from the text again:
 * both parse it, and the evaluation one also compiles and runs it. No state is kept between calls.
 */
#include "engine/relation.h"

#include <utility>

#include "engine/arith_fault.h"
#include "engine/engine_error.h"
#include "engine/evaluator.h"
#include "engine/extended.h"
#include "engine/logic_program.h"

namespace {

TPostfixSlot SlotOf(const TTreeNode& node) {
  switch (node.Kind) {
  case TTreeNodeKind::Number: return {Token::Number, StoreDouble(node.Value)};
  // The relation sign becomes a subtraction, so "Y = X" gives the slots Y, X, '-' and a value of
  // zero on the curve.
  case TTreeNodeKind::Relation: return {'-', 0.0};
  default: return {node.Tag, 0.0};
  }
}

} // namespace

TRelation ReadRelation(std::string_view typed) {
  TRelation relation;
  static_cast<TParse&>(relation) = ParseEquation(typed);
  return relation;
}

TPostfixProgram CompileRelation(const TRelation& relation, std::string& ErrorText) {
  if (relation.IsCompound() && !relation.Refused()) {
    TLogicProgram logic = CompileLogic(relation, ErrorText);
    ErrorText.clear();
    if (!logic.Comparisons.empty()) return std::move(logic.Comparisons.front().Difference);
  }
  TPostfixProgram program;
  const bool refused = relation.Refused();
  // Node i goes to slot i, which lets TypedEvaluationErrorColumn index Nodes by the failing slot;
  // slots past the last node get End.
  for (std::size_t slot = 0; slot < program.size(); ++slot)
    program[slot] =
        !refused && slot < relation.Nodes.size() ? SlotOf(relation.Nodes[slot]) : TPostfixSlot{Token::End, 0.0};
  ErrorText = refused ? MessageText(relation.Code) : "";
  return program;
}

std::array<bool, VariableCount> VariablesUsed(const TRelation& relation) {
  std::array<bool, VariableCount> used{};
  for (const TTreeNode& node : relation.Nodes)
    if (node.Kind == TTreeNodeKind::Variable) used[static_cast<std::size_t>(VariableSlot(node.Tag))] = true;
  return used;
}

int TypedCompileErrorColumn(std::string_view typed) {
  const TRelation relation = ReadRelation(typed);
  return relation.Code == TMessageCode::None ? -1 : relation.Column;
}

// The interpreter reports the slot of the step that failed; each slot's node
// knows where it was typed.
int TypedEvaluationErrorColumn(std::string_view typed, const TVariables& at) {
  const TRelation relation = ReadRelation(typed);
  if (relation.Code != TMessageCode::None) return -1;
  TEngineError error;
  try {
    std::string message;
    EvaluateProgram(at, CompileRelation(relation, message), error);
  } catch (const TArithFault&) { return -1; }
  // A negative slot must be turned away before the cast below, which would make it a huge index.
  if (MessageEntry(error.Code).Kind != TMessageKind::Domain || error.Slot < 0) return -1;
  return relation.Nodes[static_cast<std::size_t>(error.Slot)].Column;
}
