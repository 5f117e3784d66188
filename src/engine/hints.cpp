#include "engine/hints.h"

#include <vector>

#include "engine/messages.h"
#include "engine/operation_table.h"
#include "engine/relation.h"

namespace {

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The typed text without blanks, upper-cased, with each byte's typed column.
struct TSquashed {
  std::string Text;
  std::vector<int> Columns;
};

TSquashed Squash(std::string_view typed) {
  TSquashed squashed;
  int column = -1;
  for (const char c : typed) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || column < 0) ++column;
    if (c == ' ' || c == '\t') continue;
    squashed.Text += UpperCase(c);
    squashed.Columns.push_back(column);
  }
  return squashed;
}

// A slip: how many bytes of the squashed text it takes at a place (0 where
// it is not there), and what to write instead.
struct TSlip {
  std::size_t (*Length)(std::string_view text, std::size_t at);
  const char* Hint;
};

std::size_t DoubleStar(std::string_view text, std::size_t at) { return text.substr(at, 2) == "**" ? 2 : 0; }

// One table: a new slip is one more line.
constexpr TSlip Slips[] = {
    {DoubleStar, "write x^2, not x**2"},
};

bool IsTextMessage(const std::string& message) { return MessageKindOf(message) == TMessageKind::Text; }

// The domain messages a certified picture avoids by leaving the point out.
bool IsAvoidableDomainMessage(const std::string& message) {
  return MessageEntry(MessageCodeOf(message)).CertifiedAvoids;
}

// The slip whose bytes hold the caret.
const char* SlipAt(std::string_view typed, int column) {
  const TSquashed squashed = Squash(typed);
  for (const TSlip& slip : Slips)
    for (std::size_t at = 0; at < squashed.Text.size(); ++at) {
      const std::size_t length = slip.Length(squashed.Text, at);
      if (length > 0 && squashed.Columns[at] <= column && column <= squashed.Columns[at + length - 1]) return slip.Hint;
    }
  return nullptr;
}

} // namespace

std::string HintFor(std::string_view typed, const std::string& message, int column) {
  if (IsAvoidableDomainMessage(message)) return "tick Certified (--certified) to draw only where f is defined";
  if (!IsTextMessage(message) || column < 0) return {};
  if (const char* hint = SlipAt(typed, column)) return hint;
  // Else the reading's own advice, when it refused the text there.
  const TRelation relation = ReadRelation(typed);
  return relation.Column == column && message == MessageText(relation.Code) ? relation.Hint : std::string();
}

std::string PlainJumpNote(std::string_view typed) {
  const TRelation relation = ReadRelation(typed);
  if (relation.Refused()) return {};
  for (const TTreeNode& node : relation.Nodes)
    if (node.Kind == TTreeNodeKind::Operation && OperationTable::ByTag(node.Tag) &&
        (OperationTable::ByTag(node.Tag)->Flags & OpFlag::Jumps) != 0)
      return "the plain scan marks jumps as it marks poles";
  return {};
}
