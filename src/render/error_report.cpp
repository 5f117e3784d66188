#include "render/error_report.h"

#include <algorithm>
#include <charconv>

#include "session/utf8.h"

namespace {

constexpr const char* BoundOptions[] = {"--x1", "--x2", "--y1", "--y2"};

std::string Shortest(double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

// U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069, from the second and
// third bytes of their UTF-8 form (the first is 0xE2).
bool IsBidiControl(unsigned char second, unsigned char third) {
  if (second == 0x80) return third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE);
  return second == 0x81 && third >= 0xA6 && third <= 0xA9;
}

// A control character: C0 but the tab, DEL, and C1 whether written as UTF-8
// or as a lone byte (which an 8-bit terminal obeys as well). The
// bidirectional marks, embeddings, overrides and isolates count too: a
// terminal that honours them shows the text in another order than it is.
bool IsControl(std::string_view text, std::size_t at, std::size_t length) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (length == 2 && lead == 0xC2) return static_cast<unsigned char>(text[at + 1]) < 0xA0;
  if (length == 3 && lead == 0xE2)
    return IsBidiControl(static_cast<unsigned char>(text[at + 1]), static_cast<unsigned char>(text[at + 2]));
  return (lead < 0x20 && lead != '\t') || lead == 0x7F || (length == 0 && lead >= 0x80 && lead < 0xA0);
}

// Blanks under the printed line up to the byte at column, one per character
// as the line is printed, a tab where the line has one so that the caret
// stays under its character in a terminal.
std::string CaretLine(const std::string& line, std::size_t column) {
  std::string caret;
  for (const char c : Printable(line.substr(0, std::min(column, line.size()))))
    if (c == '\t')
      caret += '\t';
    else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
      caret += ' ';
  caret.append(column > line.size() ? column - line.size() : 0, ' ');
  return caret + "^\n";
}

// The byte where the character `characters` from the start of text begins;
// past the end, one byte per character more, as the caret goes on in blanks.
std::size_t ByteOfCharacter(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (; characters > 0 && at < text.size(); --characters) at += std::max<std::size_t>(Utf8SequenceLength(text, at), 1);
  return at + characters;
}

} // namespace

std::string Printable(std::string_view text) {
  static constexpr char Hex[] = "0123456789abcdef";
  std::string printed;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    const std::size_t bytes = std::max<std::size_t>(length, 1);
    if (IsControl(text, at, length)) {
      for (std::size_t k = at; k < at + bytes; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        printed += {'\\', 'x', Hex[c >> 4], Hex[c & 15]};
      }
    } else {
      printed.append(text.substr(at, bytes));
    }
    at += bytes;
  }
  return printed;
}

std::string ErrorReport(const TErrorLocation& location, const TPanelInputs& inputs, const TVariables& at) {
  std::string shown;      // the line that names the text, without its indent
  std::size_t offset = 0; // where the text starts in that line
  if (location.Place == TErrorPlace::Equation) {
    shown = inputs.Equation;
  } else if (location.Place == TErrorPlace::Bound) {
    shown = std::string(BoundOptions[location.Bound]) + " ";
    offset = shown.size();
    shown += BoundEditText(inputs, location.Bound);
  } else {
    return {};
  }
  std::string report = "  " + Printable(shown) + "\n";
  if (location.Column >= 0) {
    const std::size_t column = static_cast<std::size_t>(location.Column);
    report += "  " + CaretLine(shown, offset + ByteOfCharacter(std::string_view(shown).substr(offset), column));
  }
  if (location.AtPoint) report += "  at x = " + Shortest(at.VarX) + ", y = " + Shortest(at.VarY) + "\n";
  if (!location.Hint.empty()) report += "  hint: " + location.Hint + "\n";
  return report;
}
