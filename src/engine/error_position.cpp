#include "engine/error_position.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/arith_fault.h"
#include "engine/compiler.h"
#include "engine/engine_error.h"
#include "engine/evaluator.h"
#include "engine/messages.h"
#include "engine/operation_table.h"
#include "engine/variables.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Every word an equation may hold, a name with the "(" that must follow it.
std::vector<std::string> EquationWords() {
  std::vector<std::string> words = {"PI"};
  for (const TVariableEntry& variable : VariableTable) words.emplace_back(1, variable.Letter);
  for (const TOperation& entry : OperationTable::Entries)
    if (!entry.Name.empty()) words.push_back(std::string(entry.Name) + "(");
  return words;
}

// What may finish the word that head ends in ("" when it ends in none).
std::vector<std::string> WordEndings(std::string_view head) {
  std::size_t start = head.size();
  while (start > 0 && IsAsciiLetter(head[start - 1])) --start;
  if (start == head.size()) return {""};
  std::string begun;
  for (char c : head.substr(start)) begun += UpperCase(c);
  static const std::vector<std::string> Words = EquationWords();
  std::vector<std::string> endings;
  for (const std::string& word : Words)
    if (word.starts_with(begun)) endings.push_back(word.substr(begun.size()));
  return endings;
}

std::string ClosingParentheses(std::string_view text) {
  const auto open = std::count(text.begin(), text.end(), '(') - std::count(text.begin(), text.end(), ')');
  return std::string(open > 0 ? static_cast<std::size_t>(open) : 0, ')');
}

} // namespace

// Only the shortest continuations are tried: a digit after a trailing point,
// the rest of the word the head ends in, one operand, and a ")" for each open
// "(". Whatever continuation makes an equation must add at least these, so if
// none of them works, nothing does.
bool BeginsEquation(std::string_view head) {
  const bool endsInPoint = !head.empty() && (head.back() == '.' || head.back() == ',');
  for (const std::string& word : WordEndings(head))
    for (const char* operand : {"", "x"}) {
      std::string text(head);
      text += endsInPoint ? "0" : "";
      text += word;
      text += operand;
      text += ClosingParentheses(text);
      if (IsEquation(text)) return true;
    }
  return false;
}

std::size_t FirstFailingOffset(std::string_view text, const std::function<bool(std::string_view)>& begins) {
  // Halving: the empty head begins, and a head one past the text stands for
  // "ended too early".
  std::size_t good = 0, bad = text.size() + 1;
  while (bad - good > 1) {
    const std::size_t middle = good + (bad - good) / 2;
    if (begins(text.substr(0, middle)))
      good = middle;
    else
      bad = middle;
  }
  return bad - 1;
}

int CompileErrorColumn(std::string_view text) {
  if (IsEquation(std::string(text))) return -1;
  return static_cast<int>(FirstFailingOffset(text, BeginsEquation));
}

// The interpreter reports the slot of the step that failed; the compiler's
// sources lead from it to the text.
int EvaluationErrorColumn(std::string_view text, const TVariables& at) {
  TEngineError error;
  TSlotSources sources;
  try {
    const TPostfixProgram program = CompileProgram(std::string(text), error, &sources);
    if (error.Failed()) return -1;
    EvaluateProgram(at, program, error);
  } catch (const TArithFault&) { return -1; }
  if (MessageEntry(error.Code).Kind != TMessageKind::Domain) return -1;
  return static_cast<int>(sources[static_cast<std::size_t>(error.Slot)]);
}
