#include "engine/logic_program.h"

#include "engine/relation.h"

TLogicProgram CompileLogic(const TRelation& relation, std::string& ErrorText) {
  TLogicProgram logic;
  TComparison comparison;
  comparison.Difference = CompileRelation(relation, ErrorText);
  if (!ErrorText.empty()) return logic;
  switch (relation.Sign) {
  case TRelationSign::Less: comparison.Sign = TCompareSign::Less; break;
  case TRelationSign::Greater: comparison.Sign = TCompareSign::Greater; break;
  default: comparison.Sign = TCompareSign::Equal; break;
  }
  logic.Comparisons.push_back(std::move(comparison));
  logic.Steps.push_back({TLogicStepKind::Comparison, 0});
  return logic;
}
