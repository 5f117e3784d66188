/*
 * Picks the format by comparing the path's last characters with each suffix in turn.
 */
#include "vector/vector_format.h"

#include <algorithm>
#include <cctype>

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  // Keeps the subtraction below from reaching before the text's start.
  if (text.size() < suffix.size()) return false;
  // Only the text is lowered, so suffix must be lower case.
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<long>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

} // namespace

std::optional<TVectorFormat> VectorFormatOf(const std::string& path) {
  if (EndsWith(path, ".svg")) return TVectorFormat::Svg;
  if (EndsWith(path, ".pdf")) return TVectorFormat::Pdf;
  return std::nullopt;
}
