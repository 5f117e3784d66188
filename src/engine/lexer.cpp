#include "engine/lexer.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "engine/decimal.h"
#include "engine/variables.h"

namespace {

constexpr char32_t NoCharacter = 0xFFFFFFFF;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Bytes that continue a UTF-8 character do not start a column of their own.
bool BeginsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// Whether name (in capitals) is written at text[at...], in any case.
bool WrittenAt(std::string_view text, std::size_t at, std::string_view name) {
  if (text.size() - at < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (UpperCase(text[at + i]) != name[i]) return false;
  return true;
}

std::size_t CommonPrefix(std::string_view text, std::size_t at, std::string_view name) {
  std::size_t i = 0;
  while (i < name.size() && at + i < text.size() && UpperCase(text[at + i]) == name[i]) ++i;
  return i;
}

// Every name a function is written with: the rows' and the aliases', listed
// once so that reading a letter skips the rows without a name.
constexpr std::size_t NamedRows = [] {
  std::size_t named = 0;
  for (const TOperation& entry : OperationTable::Entries) named += entry.Name.empty() ? 0u : 1u;
  return named;
}();

constexpr auto FunctionNames = [] {
  std::array<std::string_view, NamedRows + std::size(OperationTable::Aliases)> names{};
  std::size_t next = 0;
  for (const TOperation& entry : OperationTable::Entries)
    if (!entry.Name.empty()) names[next++] = entry.Name;
  for (const OperationTable::TAlias& alias : OperationTable::Aliases) names[next++] = alias.Name;
  return names;
}();

template <class TVisit>
void ForEachFunctionName(TVisit&& visit) {
  for (const std::string_view name : FunctionNames) visit(name);
}

// The connectives written as words: a run of letters that is exactly one of
// them, in any case.
struct TConnectiveWord {
  std::string_view Name;
  char Symbol;
};
constexpr TConnectiveWord ConnectiveWords[] = {{"AND", '&'}, {"OR", '|'}, {"NOT", '!'}};

constexpr std::string_view PiName = "PI";
constexpr std::string_view EName = "E";

} // namespace

// Columns count the characters as typed: a byte that continues a UTF-8
// character has its character's column, and a text that starts with a stray
// continuation byte still starts at column 0. One past the last character is
// where a text that ends too early is refused.
int TLexer::ColumnAt(std::size_t at) const {
  std::size_t from = At_;
  int column = Column_;
  if (at < At_) {
    from = 0;
    column = 0;
  }
  if (from >= Text_.size()) return column;
  const std::size_t last = std::min(at, Text_.size() - 1);
  for (std::size_t i = from + 1; i <= last; ++i)
    if (BeginsCharacter(Text_[i])) ++column;
  return at >= Text_.size() ? column + 1 : column;
}

int TLexer::EndColumn() const { return ColumnAt(Text_.size()); }

void TLexer::Advance(std::size_t bytes) {
  for (std::size_t i = 0; i < bytes && At_ < Text_.size(); ++i) {
    ++At_;
    if (At_ == Text_.size() || BeginsCharacter(Text_[At_])) ++Column_;
  }
}

TLexer::TChar TLexer::Peek(std::size_t at) const {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(Text_[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return {NoCharacter, 1};
  }
  if (at + length > Text_.size()) return {NoCharacter, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return {NoCharacter, 1};
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  // An overlong form ("/" in three bytes), a surrogate or a code beyond
  // Unicode is no character.
  constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < Least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {NoCharacter, 1};
  return {code, length};
}

void TLexer::SkipBlanks() {
  while (At_ < Text_.size()) {
    const TChar c = Peek(At_);
    if (c.Code != ' ' && c.Code != '\t' && c.Code != 0xA0) return;
    Advance(c.Length);
  }
}

bool TLexer::ParenFollows(std::size_t at) const {
  while (at < Text_.size()) {
    const TChar c = Peek(at);
    if (c.Code == '(') return true;
    if (c.Code != ' ' && c.Code != '\t' && c.Code != 0xA0) return false;
    at += c.Length;
  }
  return false;
}

// The length of the longest function name written at `at`, 0 if none.
std::size_t TLexer::FunctionAt(std::size_t at, std::string_view& canonical) const {
  std::size_t longest = 0;
  ForEachFunctionName([&](std::string_view name) {
    if (name.size() > longest && WrittenAt(Text_, at, name)) {
      longest = name.size();
      canonical = OperationTable::CanonicalName(name);
    }
  });
  return longest;
}

std::size_t TLexer::ConstantAt(std::size_t at, long double& value) const {
  if (WrittenAt(Text_, at, PiName)) {
    value = std::numbers::pi;
    return PiName.size();
  }
  if (WrittenAt(Text_, at, EName)) {
    value = std::numbers::e;
    return EName.size();
  }
  return 0;
}

// How far the text at `at` follows the beginning of some name.
std::size_t TLexer::NamePrefixAt(std::size_t at) const {
  std::size_t longest = 0;
  ForEachFunctionName([&](std::string_view name) { longest = std::max(longest, CommonPrefix(Text_, at, name)); });
  return std::max(longest, std::max(CommonPrefix(Text_, at, PiName), CommonPrefix(Text_, at, EName)));
}

TLexToken TLexer::ReadNumber(TLexToken token, bool commaSeparates) {
  const std::size_t begin = At_;
  const auto isPoint = [&](std::size_t i) {
    return i < Text_.size() && (Text_[i] == '.' || (Text_[i] == ',' && !commaSeparates));
  };
  std::size_t end = begin;
  std::size_t secondPoint = 0;
  bool pointFailed = false;
  std::size_t pointFailure = 0;
  int points = 0;
  while (end < Text_.size() && (IsDigit(Text_[end]) || isPoint(end))) {
    if (isPoint(end)) {
      if (++points == 2) secondPoint = end;
      if (!pointFailed && !(end + 1 < Text_.size() && (IsDigit(Text_[end + 1]) || isPoint(end + 1)))) {
        pointFailed = true;
        pointFailure = end + 1;
      }
    }
    ++end;
  }
  if (pointFailed) {
    token.Kind = TLexKind::Error;
    token.Error = TLexError::Point;
    token.Column = ColumnAt(points >= 2 ? secondPoint : pointFailure);
    Advance(end - begin);
    return token;
  }
  if (points >= 2) {
    token.Kind = TLexKind::BadNumber;
    token.Column = ColumnAt(secondPoint);
    Advance(end - begin);
    return token;
  }
  // An exponent needs its digits: "2e" and "2e-x" hold the constant e.
  std::size_t digits = end + 1;
  if (digits < Text_.size() && (Text_[digits] == '+' || Text_[digits] == '-')) ++digits;
  if (end < Text_.size() && (Text_[end] == 'e' || Text_[end] == 'E') && digits < Text_.size() &&
      IsDigit(Text_[digits])) {
    end = digits;
    while (end < Text_.size() && IsDigit(Text_[end])) ++end;
    token.Exponent = true;
  }
  std::string written(Text_.substr(begin, end - begin));
  for (char& c : written)
    if (c == ',') c = '.';
  ParseDecimal(written, token.Value);
  token.Kind = TLexKind::Number;
  // Only a number with an exponent is refused for its size; a long digit
  // string overflows when stored, as it always has.
  if (token.Exponent && !(std::fabs(token.Value) <= static_cast<long double>(DBL_MAX)))
    token.Kind = TLexKind::BadNumber;
  Advance(end - begin);
  return token;
}

// At each letter: the longest function name with its "(", else the longest
// constant, else a variable letter.
TLexToken TLexer::ReadWord(TLexToken token) {
  const std::size_t at = At_;
  std::size_t name = at;
  while (name < Text_.size() && IsLetter(Text_[name])) ++name;
  const std::size_t runEnd = name;
  while (name < Text_.size() && IsDigit(Text_[name])) ++name;
  if (RunEnd_ <= at) {
    RunStart_ = at;
    RunEnd_ = runEnd;
    for (const TConnectiveWord& word : ConnectiveWords)
      if (runEnd - at == word.Name.size() && WrittenAt(Text_, at, word.Name)) {
        token.Kind = TLexKind::Connective;
        token.Symbol = word.Symbol;
        Advance(word.Name.size());
        return token;
      }
    // A run that no reading fits and that is followed by "(" is an unknown
    // function's name.
    std::size_t i = at;
    std::string_view canonical;
    long double value = 0.0L;
    while (i < runEnd) {
      const std::size_t function = FunctionAt(i, canonical);
      if (function > 0) break;
      const std::size_t constant = ConstantAt(i, value);
      if (constant > 0)
        i += constant;
      else if (IsVariableLetter(UpperCase(Text_[i])))
        ++i;
      else
        break;
    }
    if (i < runEnd && FunctionAt(i, canonical) == 0 && ParenFollows(name)) {
      token.Kind = TLexKind::Error;
      token.Error = TLexError::UnknownFunction;
      token.Name = Text_.substr(at, name - at);
      Advance(name - at);
      return token;
    }
  }
  std::string_view canonical;
  if (const std::size_t function = FunctionAt(at, canonical); function > 0) {
    token.Name = Text_.substr(at, function);
    Advance(function);
    if (ParenFollows(At_)) {
      SkipBlanks();
      Advance(1);
      token.Kind = TLexKind::Function;
      token.Canonical = canonical;
      return token;
    }
    SkipBlanks();
    token.Kind = TLexKind::Error;
    token.Error = TLexError::MissingParen;
    token.Column = Column_;
    return token;
  }
  if (const std::size_t constant = ConstantAt(at, token.Value); constant > 0) {
    token.Kind = TLexKind::Constant;
    Advance(constant);
    return token;
  }
  const char letter = UpperCase(Text_[at]);
  if (IsVariableLetter(letter)) {
    token.Kind = TLexKind::Variable;
    token.Symbol = letter;
    Advance(1);
    return token;
  }
  // The caret goes past whatever could still become a name begun in this
  // run: "si" ends too early for "sin(".
  std::size_t reach = at;
  for (std::size_t begin = RunStart_; begin <= at; ++begin) reach = std::max(reach, begin + NamePrefixAt(begin));
  token.Kind = TLexKind::Error;
  token.Error = TLexError::Character;
  token.Column = ColumnAt(reach);
  Advance(1);
  return token;
}

// Takes c when it comes next, blanks not skipped.
bool TLexer::FollowedBy(char c) {
  if (At_ >= Text_.size() || Text_[At_] != c) return false;
  Advance(1);
  return true;
}

TLexToken TLexer::Next(bool commaSeparates) {
  const std::size_t before = At_;
  SkipBlanks();
  TLexToken token;
  token.BlankBefore = At_ != before;
  token.Column = Column_;
  if (At_ >= Text_.size()) return token;
  const char c = Text_[At_];
  if (IsDigit(c)) return ReadNumber(token, commaSeparates);
  if (IsLetter(c)) return ReadWord(token);
  const TChar character = Peek(At_);
  const auto take = [&](TLexKind kind, char symbol = 0) {
    token.Kind = kind;
    token.Symbol = symbol;
    Advance(character.Length);
    return token;
  };
  switch (character.Code) {
  case '+':
  case '-':
  case '*':
  case '/':
  case '^': return take(TLexKind::Operator, c);
  case 0x2212: return take(TLexKind::Operator, '-');
  case 0xB7:
  case 0xD7: return take(TLexKind::Operator, '*');
  case 0xF7: return take(TLexKind::Operator, '/');
  case 0xB2: return take(TLexKind::Square, '2');
  case 0xB3: return take(TLexKind::Square, '3');
  case '(': return take(TLexKind::Open);
  case ')': return take(TLexKind::Close);
  case '|': return take(TLexKind::Bar);
  case 0x230A: return take(TLexKind::OpenFloor);
  case 0x230B: return take(TLexKind::CloseFloor);
  case 0x2308: return take(TLexKind::OpenCeil);
  case 0x2309: return take(TLexKind::CloseCeil);
  case 0x2264: return take(TLexKind::Relation, 'l');
  case 0x2265: return take(TLexKind::Relation, 'g');
  case 0x2260: return take(TLexKind::Relation, '#');
  case 0x2227: return take(TLexKind::Connective, '&');
  case 0x2228: return take(TLexKind::Connective, '|');
  case 0xAC: return take(TLexKind::Connective, '!');
  case 0x3C0: token.Value = std::numbers::pi; return take(TLexKind::Constant);
  case '=':
    take(TLexKind::Relation, '=');
    FollowedBy('=');
    return token;
  case '!':
    take(TLexKind::Connective, '!');
    if (FollowedBy('=')) {
      token.Kind = TLexKind::Relation;
      token.Symbol = '#';
    }
    return token;
  case '&':
    take(TLexKind::Connective, '&');
    if (FollowedBy('&')) return token;
    token.Kind = TLexKind::Error;
    token.Error = TLexError::Character;
    return token;
  case '<':
  case '>': {
    take(TLexKind::Relation, c);
    // "<=" and ">=" are one sign, blanks between them or not.
    const std::size_t sign = At_;
    const int column = Column_;
    SkipBlanks();
    if (At_ < Text_.size() && Text_[At_] == '=') {
      Advance(1);
      token.Symbol = c == '<' ? 'l' : 'g';
    } else {
      At_ = sign;
      Column_ = column;
    }
    return token;
  }
  case ',':
    if (commaSeparates) return take(TLexKind::Comma);
    break;
  default: break;
  }
  token.Kind = TLexKind::Error;
  token.Error = c == '.' || c == ',' ? TLexError::Point : TLexError::Character;
  Advance(character.Length);
  return token;
}
