#include "engine/normalizer.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/messages.h"
#include "engine/postfix.h"

const std::array<std::string_view, 14> FunctionNames = {
    "E", "ABS", "SIN", "SQR", "SQRT", "COS", "ARCTAN", "ARCSIN", "ARCCOS", "EXP", "LN", "TAN", "FA", "PI",
};

namespace {

// FunctionNames entries 1 to 13 take part in the lookup; PI is compared alone.
constexpr std::size_t LookupEntries = 13;
constexpr std::string_view PiName = "PI";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

bool IsWordLetter(char c) { return std::string_view("ABCEFIKLNOPQRSTXYZ").find(c) != std::string_view::npos; }

bool IsVariable(char c) { return std::string_view("KNRSTXYZ").find(c) != std::string_view::npos; }

// B, I, O and Q occur only inside names, never at the start of a word.
bool MayBeginWord(char c) { return IsWordLetter(c) && std::string_view("BIOQ").find(c) == std::string_view::npos; }

bool IsAllowed(char c) {
  return IsDigit(c) || IsWordLetter(c) || std::string_view("()*+-./^").find(c) != std::string_view::npos;
}

// The maximal run of letters that starts at `start`.
std::string_view WordAt(std::string_view text, std::size_t start) {
  std::size_t end = start;
  while (end < text.size() && IsWordLetter(text[end])) ++end;
  return text.substr(start, end - start);
}

bool IsLookedUpName(std::string_view word) {
  for (std::size_t i = 0; i < LookupEntries; ++i)
    if (FunctionNames[i] == word) return true;
  return false;
}

// The token of an admitted name of two or more letters.
unsigned char NameToken(std::string_view word) {
  struct TNameToken {
    std::string_view Name;
    unsigned char Code;
  };
  static constexpr TNameToken Table[] = {
      {"ABS", Token::Abs}, {"SIN", Token::Sin},       {"SQR", Token::Sqr},       {"SQRT", Token::Sqrt},
      {"COS", Token::Cos}, {"ARCTAN", Token::ArcTan}, {"ARCSIN", Token::ArcSin}, {"ARCCOS", Token::ArcCos},
      {"EXP", Token::Exp}, {"LN", Token::Ln},         {"TAN", Token::Tan},       {"FA", Token::Fa},
      {PiName, Token::Pi},
  };
  for (const TNameToken& entry : Table)
    if (entry.Name == word) return entry.Code;
  return 0; // unreachable for a text that passed the structure walk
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
  if (word.size() == 1) return IsVariable(word[0]);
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

std::string Normalize(std::string text, std::vector<std::size_t>* sources) {
  if (text.empty()) return Messages::BadExpression;
  if (!UpperCaseAndCheckCharacters(text)) return Messages::BadExpression;
  if (!PassesStructureWalk(text)) return Messages::BadExpression;
  return Translate(text, sources);
}

} // namespace

std::string NormalizeExpression(std::string text) { return Normalize(std::move(text), nullptr); }

std::string NormalizeExpression(std::string text, std::vector<std::size_t>& sources) {
  sources.clear();
  return Normalize(std::move(text), &sources);
}
