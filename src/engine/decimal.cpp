#include "engine/decimal.h"

#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

locale_t CLocale() {
  static const locale_t handle = newlocale(LC_ALL_MASK, "C", locale_t{});
  return handle;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// Length of the decimal number that starts the text: [sign] digits [. digits]
// [E [sign] digits], with a digit on at least one side of the point. 0 if none.
std::size_t DecimalPrefix(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t intStart = i;
  i = SkipDigits(text, i);
  bool digits = i > intStart;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fracStart = i + 1;
    const std::size_t fracEnd = SkipDigits(text, fracStart);
    if (!digits && fracEnd == fracStart) return 0;
    digits = true;
    i = fracEnd;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const std::size_t expEnd = SkipDigits(text, j);
    if (expEnd > j) i = expEnd;
  }
  return i;
}

} // namespace

std::size_t ParseDecimal(std::string_view text, long double& value) {
  const std::size_t length = DecimalPrefix(text);
  if (length == 0) return 0;
  // strtold also reads blanks, hexadecimal, "inf" and "nan": hand it only the
  // decimal prefix found above.
  const std::string number(text.substr(0, length));
  value = strtold_l(number.c_str(), nullptr, CLocale());
  return length;
}
