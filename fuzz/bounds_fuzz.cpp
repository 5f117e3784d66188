// Arbitrary bytes as a bound text: ReadBound must accept exactly the decimal
// numbers (blanks around them allowed, empty reading 0) and give their value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>

#include "engine/arith_fault.h"
#include "engine/extended.h"
#include "scan/read_inputs.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

const std::regex& NumberPattern() {
  static const std::regex pattern(R"([ \t]*([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)?[ \t]*)");
  return pattern;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0; // std::regex recurses per character
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto value = ReadBound(text);
  Check(value.has_value() == std::regex_match(text, NumberPattern()));
  if (!value) return 0;
  Check(!std::isnan(*value));
  try {
    const double stored = StoreDouble(*value);
    Check(std::isfinite(stored));
  } catch (const TArithFault& fault) { Check(fault.Kind() == TFaultKind::Overflow); }
  return 0;
}
