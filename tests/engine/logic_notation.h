#pragma once
// A logic program written out for the tests: each comparison as
// "[difference sign]" with its difference's slots in order (numbers, variable
// letters, operator signs, "neg", function names in capitals, lt le gt ge eq
// and or not for the value-level logic), the connectives as and, or, not, in
// postfix order.
#include <sstream>
#include <string>

#include "engine/logic_program.h"
#include "engine/operation_table.h"

inline std::string SlotWord(const TPostfixSlot& slot) {
  std::ostringstream word;
  if (slot.Tag == Token::Number) {
    word << slot.Value;
    return word.str();
  }
  if (slot.Tag == Token::Negation) return "neg";
  const TOperation* operation = OperationTable::ByTag(slot.Tag);
  if (operation && !operation->Name.empty()) return std::string(operation->Name);
  if (operation && OperationTable::Has(operation->Op, OpFlag::Logic)) {
    constexpr const char* Words[] = {"lt", "le", "gt", "ge", "eq", "and", "or", "not"};
    return Words[static_cast<int>(operation->Op) - static_cast<int>(TOp::IsLess)];
  }
  return std::string(1, static_cast<char>(slot.Tag));
}

inline std::string LogicNotation(const TLogicProgram& logic) {
  constexpr const char* Signs[] = {"=", "<", "<=", ">", ">="};
  std::string text;
  for (const TLogicStep& step : logic.Steps) {
    if (!text.empty()) text += ' ';
    switch (step.Kind) {
    case TLogicStepKind::Comparison: {
      const TComparison& comparison = logic.Comparisons.at(step.Comparison);
      text += '[';
      for (std::size_t slot = 0; comparison.Difference[slot].Tag != Token::End; ++slot)
        text += SlotWord(comparison.Difference[slot]) + ' ';
      text += Signs[static_cast<int>(comparison.Sign)];
      text += ']';
      break;
    }
    case TLogicStepKind::And: text += "and"; break;
    case TLogicStepKind::Or: text += "or"; break;
    case TLogicStepKind::Not: text += "not"; break;
    }
  }
  return text;
}
