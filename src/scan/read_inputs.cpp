/*
 * Turns the panel's texts into the numbers and equation of a Start. Reading has two stages:
 * ReadBound judges the text in extended precision, then StoreStart narrows the results to double.
 * The functions that locate an error ask ReadBound too, so they agree with StoreStart on which
 * texts are refused.
 */
#include "scan/read_inputs.h"

#include <array>
#include <string>

#include "engine/arith_fault.h"
#include "engine/decimal.h"
#include "engine/error_position.h"
#include "engine/extended.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

} // namespace

std::optional<long double> ReadBound(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty()) return 0.0L;
  long double value = 0.0L;
  // The parsed length must cover the whole trimmed text, so "5x" is refused though it starts with
  // a number.
  if (ParseDecimal(text, value) != text.size()) return std::nullopt;
  return value;
}

int BoundErrorColumn(std::string_view text) {
  if (ReadBound(text)) return -1;
  // A number that has begun lacks at most one digit: after its sign, a point
  // with no digit before it, or its exponent letter or sign.
  const auto begins = [](std::string_view head) {
    // "1e" fails alone but passes as "1e0", so it may still be continued. In "5 3" the blank is
    // trimmed and passes, which puts the error at column 2.
    return ReadBound(head).has_value() || ReadBound(std::string(head) + "0").has_value();
  };
  return static_cast<int>(FirstFailingOffset(text, begins));
}

int FirstBadBound(const TPanelInputs& inputs) {
  const std::array<const std::string*, 4> texts = {&inputs.EditX1, &inputs.EditX2, &inputs.EditY1, &inputs.EditY2};
  for (int i = 0; i < 4; ++i)
    if (!ReadBound(*texts[static_cast<std::size_t>(i)])) return i;
  return -1;
}

bool StoreStart(const TPanelInputs& inputs, double& xMin, double& xMax, double& yMin, double& yMax,
                std::string& equation) {
  const std::array<std::optional<long double>, 4> bounds = {ReadBound(inputs.EditX1), ReadBound(inputs.EditX2),
                                                            ReadBound(inputs.EditY1), ReadBound(inputs.EditY2)};
  for (const auto& bound : bounds)
    if (!bound) return false;
  xMin = StoreDouble(*bounds[0]);
  xMax = StoreDouble(*bounds[1]);
  yMin = StoreDouble(*bounds[2]);
  yMax = StoreDouble(*bounds[3]);
  // Comes last, so an overflowing bound leaves the caller's equation as it was.
  equation = inputs.Equation;
  return true;
}

std::optional<TStartText> ReadStart(const TPanelInputs& inputs) {
  TStartText start;
  TWindow& w = start.Window;
  // Fills a local object, so a refusal or a fault hands no half-stored window to the caller.
  if (!StoreStart(inputs, w.XMin, w.XMax, w.YMin, w.YMax, start.Equation)) return std::nullopt;
  return start;
}
