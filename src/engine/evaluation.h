#pragma once
// What the evaluators share besides the tables (operation_table.h,
// variables.h): the variables' fields by slot, each tag's domain message, and
// the entry check on a message text.
#include <array>
#include <cstdint>
#include <string>

#include "engine/messages.h"
#include "engine/operation_table.h"
#include "engine/postfix.h"
#include "engine/variables.h"

namespace Evaluation {

using ::VariableCount;

// The variables' fields in the order of their slots.
inline constexpr std::array<double TVariables::*, VariableCount> VariableFields = [] {
  std::array<double TVariables::*, VariableCount> fields{};
  for (int i = 0; i < VariableCount; ++i) fields[static_cast<std::size_t>(i)] = VariableTable[i].Field;
  return fields;
}();

// The code of a failed domain test of an operation's tag.
constexpr TMessageCode DomainCode(unsigned char tag) {
  const TOperation* operation = OperationTable::ByTag(tag);
  return operation && operation->Domain != TMessageCode::None ? operation->Domain : TMessageCode::EvalBadExpression;
}

// Its text.
constexpr const char* DomainMessage(unsigned char tag) { return MessageText(DomainCode(tag)); }

// The entry check: a compile message stays and nothing is to be computed
// (false); any other text is cleared (true).
inline bool ClearUnlessCompileMessage(std::string& ErrorText) {
  if (ErrorText.empty()) return true;
  const TMessageCode code = MessageCodeOf(ErrorText);
  if (code == TMessageCode::BadExpression || code == TMessageCode::BadNumber) return false;
  ErrorText.clear();
  return true;
}

// What a call returns together with a message (the caller ignores it).
inline constexpr double NoValue = 0.0;

} // namespace Evaluation
