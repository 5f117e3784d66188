#include "engine/normalizer.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/messages.h"
#include "engine/operation_table.h"
#include "engine/postfix.h"
#include "engine/variables.h"

namespace {

constexpr std::string_view NeverMatched = "E";
constexpr std::string_view PiName = "PI";

} // namespace

const std::array<std::string_view, 2 + OperationTable::NamedCount> FunctionNames = [] {
  std::array<std::string_view, 2 + OperationTable::NamedCount> names{};
  std::size_t next = 0;
  names[next++] = NeverMatched;
  for (std::size_t i = 0; i < OperationTable::DescribedCount; ++i)
    if (!OperationTable::Entries[i].Name.empty()) names[next++] = OperationTable::Entries[i].Name;
  names[next] = PiName;
  return names;
}();

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsOperator(char c) {
  const TOperation* operation = OperationTable::ByTag(static_cast<unsigned char>(c));
  return operation && operation->Arity == 2;
}

// The letters of words: those of the variables and of the names (E and PI
// included), and those that may begin a word: a variable or a name's first.
struct TWordLetters {
  std::array<bool, 256> InWord{};
  std::array<bool, 256> Begins{};
  constexpr void Add(std::string_view word) {
    for (char c : word) InWord[static_cast<unsigned char>(c)] = true;
    Begins[static_cast<unsigned char>(word.front())] = true;
  }
};

constexpr TWordLetters WordLetters = [] {
  TWordLetters letters;
  for (const TVariableEntry& variable : VariableTable) letters.Add(std::string_view(&variable.Letter, 1));
  for (std::size_t i = 0; i < OperationTable::DescribedCount; ++i)
    if (!OperationTable::Entries[i].Name.empty()) letters.Add(OperationTable::Entries[i].Name);
  letters.Add(NeverMatched);
  letters.Add(PiName);
  return letters;
}();

bool IsWordLetter(char c) { return WordLetters.InWord[static_cast<unsigned char>(c)]; }

// Some letters (B, I, O and Q today) occur only inside names, never at the
// start of a word.
bool MayBeginWord(char c) { return WordLetters.Begins[static_cast<unsigned char>(c)]; }

bool IsAllowed(char c) {
  return IsDigit(c) || IsWordLetter(c) || std::string_view("()*+-./^").find(c) != std::string_view::npos;
}

// The maximal run of letters that starts at `start`.
std::string_view WordAt(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (end < text.size() && IsWordLetter(text[end])) ++end;
  return text.substr(start, end - start);
}

// A name of the described rows of the table, not PI.
const TOperation* DescribedByName(std::string_view word) {
  const TOperation* operation = OperationTable::ByName(word);
  return operation && static_cast<std::size_t>(operation->Op) < OperationTable::DescribedCount ? operation : nullptr;
}

// A name of the table, not PI: only these are followed by "(".
bool IsLookedUpName(std::string_view word) { return DescribedByName(word) != nullptr; }

// The token of an admitted name of two or more letters.
unsigned char NameToken(std::string_view word) {
  if (word == PiName) return Token::Pi;
  const TOperation* operation = DescribedByName(word);
  return operation ? operation->Tag : 0; // 0 is unreachable for a text that passed the structure walk
}

// Upper-cases a to z and turns "," into "."; false if any byte is outside the
// allowed set afterwards.
bool UpperCaseAndCheckCharacters(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == ',') c = '.';
    if (!IsAllowed(c)) return false;
  }
  return true;
}

// A word of one letter must be a variable; a longer one must be PI, or a
// looked-up name directly followed by "(".
bool IsAcceptedWord(std::string_view text, std::size_t start, std::string_view word) {
  if (word.size() == 1) return IsVariableLetter(word[0]);
  if (word == PiName) return true;
  const std::size_t after = start + word.size();
  return IsLookedUpName(word) && after < text.size() && text[after] == '(';
}

// The local rules: what may follow an operator, what must surround a ".",
// which words exist, and equal counts of "(" and ")" (their order is left to
// the compiler).
bool PassesStructureWalk(std::string_view text) {
  int opened = 0;
  int closed = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '(') {
      ++opened;
    } else if (c == ')') {
      ++closed;
    } else if (IsOperator(c)) {
      if (next == ')' || IsOperator(next)) return false;
    } else if (c == '.') {
      const char previous = i > 0 ? text[i - 1] : '\0';
      if (!(IsDigit(previous) || previous == '.') || !(IsDigit(next) || next == '.')) return false;
    } else if (MayBeginWord(c)) {
      const std::string_view word = WordAt(text, i);
      if (!IsAcceptedWord(text, i, word)) return false;
      i += word.size();
      continue;
    } else if (!IsDigit(c)) {
      return false;
    }
    ++i;
  }
  return opened == closed;
}

// With sources, also the text offset of each token byte.
std::string Translate(std::string_view text, std::vector<std::size_t>* sources) {
  std::string tokens;
  tokens.reserve(text.size());
  const auto emit = [&](char token, std::size_t source) {
    tokens += token;
    if (sources) sources->push_back(source);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool leading = i == 0 || text[i - 1] == '(';
    if (IsWordLetter(c)) {
      const std::string_view word = WordAt(text, i);
      emit(word.size() == 1 ? c : static_cast<char>(NameToken(word)), i);
      i += word.size();
      continue;
    }
    if (c == '-' && leading)
      emit(static_cast<char>(Token::Negation), i);
    else if (!(c == '+' && leading))
      emit(c, i);
    ++i;
  }
  return tokens;
}

std::optional<std::string> Normalize(std::string text, std::vector<std::size_t>* sources) {
  if (text.empty()) return std::nullopt;
  if (!UpperCaseAndCheckCharacters(text)) return std::nullopt;
  if (!PassesStructureWalk(text)) return std::nullopt;
  return Translate(text, sources);
}

} // namespace

std::optional<std::string> NormalizeTokens(std::string text, std::vector<std::size_t>* sources) {
  if (sources) sources->clear();
  std::optional<std::string> tokens = Normalize(std::move(text), sources);
  if (!tokens && sources) sources->clear();
  return tokens;
}

// The refusal is spelled as the compiler's message, at this edge only.
std::string NormalizeExpression(std::string text) {
  return NormalizeTokens(std::move(text)).value_or(Messages::BadExpression);
}

std::string NormalizeExpression(std::string text, std::vector<std::size_t>& sources) {
  return NormalizeTokens(std::move(text), &sources).value_or(Messages::BadExpression);
}
