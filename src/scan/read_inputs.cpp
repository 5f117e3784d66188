#include "scan/read_inputs.h"

#include <array>
#include <string>

#include "engine/arith_fault.h"
#include "engine/decimal.h"
#include "engine/error_position.h"
#include "engine/extended.h"
#include "plane/draw2d.h"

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
  if (ParseDecimal(text, value) != text.size()) return std::nullopt;
  return value;
}

int BoundErrorColumn(std::string_view text) {
  if (ReadBound(text)) return -1;
  // A number that has begun lacks at most one digit: after its sign, a point
  // with no digit before it, or its exponent letter or sign.
  const auto begins = [](std::string_view head) {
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

namespace {

// Every text is checked before anything is stored, so a refused Start leaves
// the window as it was. The bounds are stored one by one: an overflow leaves
// the earlier ones stored.
bool StoreStart(const TPanelInputs& inputs, TWindow& window, std::string& equation) {
  const std::array<std::optional<long double>, 4> bounds = {ReadBound(inputs.EditX1), ReadBound(inputs.EditX2),
                                                            ReadBound(inputs.EditY1), ReadBound(inputs.EditY2)};
  for (const auto& bound : bounds)
    if (!bound) return false;
  window.XMin = StoreDouble(*bounds[0]);
  window.XMax = StoreDouble(*bounds[1]);
  window.YMin = StoreDouble(*bounds[2]);
  window.YMax = StoreDouble(*bounds[3]);
  equation = inputs.Equation;
  return true;
}

} // namespace

std::optional<TStartText> ReadStart(const TPanelInputs& inputs) {
  TStartText start;
  if (!StoreStart(inputs, start.Window, start.Equation)) return std::nullopt;
  return start;
}

bool ReadInputs(const TPanelInputs& inputs, TDraw2D& Draw2D, std::string& EquationText) {
  TWindow window{Draw2D.XMin, Draw2D.XMax, Draw2D.YMin, Draw2D.YMax};
  const auto store = [&] {
    Draw2D.XMin = window.XMin;
    Draw2D.XMax = window.XMax;
    Draw2D.YMin = window.YMin;
    Draw2D.YMax = window.YMax;
  };
  bool read = false;
  try {
    read = StoreStart(inputs, window, EquationText);
  } catch (const TArithFault&) {
    store();
    throw;
  }
  if (read) store();
  return read;
}
