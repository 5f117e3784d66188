#include "error_report.h"

#include <charconv>

namespace {

constexpr const char* BoundOptions[] = {"--x1", "--x2", "--y1", "--y2"};

std::string Shortest(double value) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

// Blanks up to the column, a tab where the line has one so that the caret
// stays under its character in a terminal.
std::string CaretLine(const std::string& line, std::size_t column) {
  std::string caret;
  for (std::size_t i = 0; i < column; ++i) caret += i < line.size() && line[i] == '\t' ? '\t' : ' ';
  return caret + "^\n";
}

} // namespace

std::string ErrorReport(const TErrorLocation& location, const TPanelInputs& inputs, const TVariables& at) {
  std::string shown;  // the line that names the text, without its indent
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
  std::string report = "  " + shown + "\n";
  if (location.Column >= 0) report += "  " + CaretLine(shown, offset + location.Column);
  if (location.AtPoint) report += "  at x = " + Shortest(at.VarX) + ", y = " + Shortest(at.VarY) + "\n";
  if (!location.Hint.empty()) report += "  hint: " + location.Hint + "\n";
  return report;
}
