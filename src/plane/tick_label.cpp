/*
 * Writes k * 10^exponent exactly, by moving decimal digits about as text, so no floating-point
 * rounding enters. The sign is set apart and the magnitude's digits go to a plain or an exponent
 * writer; without a given notation both run and the shorter text wins.
 */
#include "plane/tick_label.h"

namespace {

// The decimal digits of |k|; "0" for 0.
std::string Digits(TTickInteger k) {
  using TMagnitude = unsigned __int128;
  // Negated as unsigned, because the most negative value has no positive counterpart in a signed
  // type.
  TMagnitude magnitude = k < 0 ? 0 - static_cast<TMagnitude>(k) : static_cast<TMagnitude>(k);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return digits;
}

std::string PlainDecimal(const std::string& digits, int exponent) {
  if (exponent >= 0) return digits == "0" ? digits : digits + std::string(static_cast<std::size_t>(exponent), '0');
  const std::size_t fraction = static_cast<std::size_t>(-static_cast<long long>(exponent));
  // Zeros in front leave a digit before the point: "5" with exponent -3 becomes "0005", then
  // "0.005".
  std::string padded(digits.size() > fraction ? 0 : fraction + 1 - digits.size(), '0');
  padded += digits;
  padded.insert(padded.size() - fraction, 1, '.');
  while (padded.back() == '0') padded.pop_back();
  if (padded.back() == '.') padded.pop_back();
  return padded;
}

std::string ENotation(std::string digits, int exponent) {
  if (digits == "0") return digits;
  long long power = exponent;
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++power;
  }
  // The point moves behind the first digit: "1200" with exponent 3 strips to "12" and power 5,
  // giving "1.2e6".
  power += static_cast<long long>(digits.size()) - 1;
  std::string text(1, digits[0]);
  if (digits.size() > 1) {
    text += '.';
    text.append(digits, 1);
  }
  text += 'e';
  text += std::to_string(power);
  return text;
}

} // namespace

std::string TickLabel(TTickInteger k, int exponent) {
  const std::string plain = TickLabel(k, exponent, TNotation::Plain);
  const std::string scientific = TickLabel(k, exponent, TNotation::Scientific);
  // A tie stays plain: "100" over "1e2", but "1e3" over "1000".
  return scientific.size() < plain.size() ? scientific : plain;
}

std::string TickLabel(TTickInteger k, int exponent, TNotation notation) {
  const std::string digits = Digits(k);
  std::string text = k < 0 ? "-" : "";
  text += notation == TNotation::Plain ? PlainDecimal(digits, exponent) : ENotation(digits, exponent);
  return text;
}
