#include "engine/relation.h"

#include <algorithm>

#include "engine/compiler.h"
#include "engine/error_position.h"
#include "engine/messages.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Bytes that continue a UTF-8 character do not start a column of their own.
bool BeginsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The typed text without its blanks, each byte with its typed column.
struct TStripped {
  std::string Text;
  std::vector<int> Columns;
  int End = 0; // the typed text's length in characters

  int ColumnAt(std::size_t byte) const { return byte < Columns.size() ? Columns[byte] : End; }
};

TStripped StripBlanks(std::string_view typed) {
  TStripped stripped;
  int column = -1;
  for (const char c : typed) {
    if (BeginsCharacter(c) || column < 0) ++column;
    if (IsBlank(c)) continue;
    stripped.Text += c;
    stripped.Columns.push_back(column);
  }
  stripped.End = column + 1;
  return stripped;
}

struct TSign {
  std::size_t At = 0;
  std::size_t Length = 0; // 0: no sign here
  TRelationSign Sign = TRelationSign::None;
};

constexpr std::string_view LessOrEqual = "\xE2\x89\xA4";    // U+2264 in UTF-8
constexpr std::string_view GreaterOrEqual = "\xE2\x89\xA5"; // U+2265

// The sign that begins at byte `at`, if any; "<=" and ">=" are one sign.
TSign SignAt(std::string_view text, std::size_t at) {
  const bool equalFollows = at + 1 < text.size() && text[at + 1] == '=';
  switch (text[at]) {
  case '=': return {at, 1, TRelationSign::Equal};
  case '<': return {at, equalFollows ? 2u : 1u, TRelationSign::Less};
  case '>': return {at, equalFollows ? 2u : 1u, TRelationSign::Greater};
  default: break;
  }
  if (text.substr(at, 3) == LessOrEqual) return {at, 3, TRelationSign::Less};
  if (text.substr(at, 3) == GreaterOrEqual) return {at, 3, TRelationSign::Greater};
  return {};
}

// The first two signs of the text, no more are needed.
std::vector<TSign> FirstSigns(std::string_view text) {
  std::vector<TSign> signs;
  for (std::size_t at = 0; at < text.size() && signs.size() < 2;) {
    const TSign sign = SignAt(text, at);
    if (sign.Length == 0) {
      ++at;
      continue;
    }
    signs.push_back(sign);
    at += sign.Length;
  }
  return signs;
}

// Refuses the side [begin, end) of the stripped text if it is empty or does
// not compile on its own; true when refused.
bool RefuseSide(const TStripped& stripped, std::size_t begin, std::size_t end, TRelation& relation) {
  const std::string side = stripped.Text.substr(begin, end - begin);
  const char* message = side.empty() ? Messages::BadExpression : CompileMessage(side);
  if (message == nullptr) return false;
  relation.Refusal = message;
  const int within = side.empty() ? 0 : CompileErrorColumn(side);
  relation.RefusalColumn = stripped.ColumnAt(begin + static_cast<std::size_t>(std::max(within, 0)));
  return true;
}

} // namespace

TRelation ReadRelation(std::string_view typed) {
  const TStripped stripped = StripBlanks(typed);
  const std::vector<TSign> signs = FirstSigns(stripped.Text);
  TRelation relation;
  if (signs.empty()) {
    relation.Expression = stripped.Text;
    relation.Columns = stripped.Columns;
    relation.Columns.push_back(stripped.End);
    return relation;
  }
  // A side ends at the next sign, or at the end of the text. A refused
  // relation keeps its first sign: an inequality is a region even then.
  const TSign& sign = signs[0];
  relation.Sign = sign.Sign;
  const std::size_t rightBegin = sign.At + sign.Length;
  const std::size_t rightEnd = signs.size() > 1 ? signs[1].At : stripped.Text.size();
  if (RefuseSide(stripped, 0, sign.At, relation) || RefuseSide(stripped, rightBegin, rightEnd, relation))
    return relation;
  if (signs.size() > 1) {
    relation.Refusal = Messages::BadExpression;
    relation.RefusalColumn = stripped.ColumnAt(signs[1].At);
    return relation;
  }
  const auto put = [&](char c, int column) {
    relation.Expression += c;
    relation.Columns.push_back(column);
  };
  const auto copy = [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) put(stripped.Text[i], stripped.Columns[i]);
  };
  // What the rewriting adds stands for the sign, or for the side it encloses.
  const int signColumn = stripped.ColumnAt(sign.At);
  put('(', stripped.ColumnAt(0));
  copy(0, sign.At);
  put(')', signColumn);
  put('-', signColumn);
  put('(', stripped.ColumnAt(rightBegin));
  copy(rightBegin, rightEnd);
  put(')', stripped.End);
  relation.Columns.push_back(stripped.End);
  return relation;
}

TPostfixProgram CompileRelation(const TRelation& relation, std::string& ErrorText) {
  if (relation.Refusal == nullptr) return CompilePostfix(relation.Expression, ErrorText);
  ErrorText = relation.Refusal;
  TPostfixProgram program;
  program.fill(TPostfixSlot{Token::End, 0.0});
  return program;
}

int TypedColumn(const TRelation& relation, int column) {
  if (column < 0 || relation.Columns.empty()) return column;
  return relation.Columns[std::min(static_cast<std::size_t>(column), relation.Columns.size() - 1)];
}

int TypedCompileErrorColumn(std::string_view typed) {
  const TRelation relation = ReadRelation(typed);
  if (relation.Refusal) return relation.RefusalColumn;
  return TypedColumn(relation, CompileErrorColumn(relation.Expression));
}

int TypedEvaluationErrorColumn(std::string_view typed, const TVariables& at) {
  const TRelation relation = ReadRelation(typed);
  if (relation.Refusal) return -1;
  return TypedColumn(relation, EvaluationErrorColumn(relation.Expression, at));
}
