#include "plane/paper_ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "plane/canvas.h"
#include "plane/tick_label.h"

namespace {

long double PowerOfTen(int exponent) { return std::pow(10.0L, static_cast<long double>(exponent)); }

// The double nearest the decimal k * 10^exponent; nothing beyond the range
// of the doubles.
std::optional<double> NearestDouble(TTickInteger k, int exponent) {
  const std::string text = TickLabel(k, exponent);
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
  return value;
}

// Digits * 10^Exponent.
struct TDecimal {
  TTickInteger Digits = 0;
  int Exponent = 0;
};

// Whether labels counted from 0 in steps of 10^exponent would carry more than
// MaxLabelDigits digits somewhere in the window.
bool NeedsOffset(double low, double high, int exponent) {
  const long double largest =
      std::max(std::fabs(static_cast<long double>(low)), std::fabs(static_cast<long double>(high)));
  return largest / PowerOfTen(exponent) >= PowerOfTen(MaxLabelDigits);
}

// The roundest number of the window: of the multiples of the largest power
// of ten that the window holds one of, the one nearest its centre. A window
// too narrow to hold a multiple of ten steps' power takes the one nearest its
// centre. Never 0: the window lies far from 0.
TDecimal RoundestNear(double low, double high, int stepExponent) {
  const long double centre = (static_cast<long double>(low) + high) / 2;
  const int top = static_cast<int>(std::floor(std::log10(std::fabs(centre)))) + 1;
  for (int power = top; power > stepExponent + 1; --power) {
    const auto digits = static_cast<TTickInteger>(std::nearbyint(centre / PowerOfTen(power)));
    const std::optional<double> value = NearestDouble(digits, power);
    if (digits != 0 && value && *value >= low && *value <= high) return {digits, power};
  }
  const int power = stepExponent + 1;
  return {static_cast<TTickInteger>(std::nearbyint(centre / PowerOfTen(power))), power};
}

// A tick before its label.
struct TFound {
  double Value = 0;
  TTickInteger K = 0; // the value less the offset, in units of the step's power of ten
};

int WidestLabel(const std::vector<TFound>& found, int exponent, TNotation notation) {
  int widest = 0;
  for (const TFound& tick : found) widest = std::max(widest, TCanvas::TextWidth(TickLabel(tick.K, exponent, notation)));
  return widest;
}

// The ticks labelled in the notation that keeps the widest label narrower;
// plain where both are as wide.
std::vector<TPaperTick> Labelled(const std::vector<TFound>& found, int exponent) {
  const TNotation notation =
      WidestLabel(found, exponent, TNotation::Scientific) < WidestLabel(found, exponent, TNotation::Plain)
          ? TNotation::Scientific
          : TNotation::Plain;
  std::vector<TPaperTick> ticks;
  for (const TFound& tick : found) ticks.push_back({tick.Value, TickLabel(tick.K, exponent, notation)});
  return ticks;
}

} // namespace

TPaperStep NextStep(TPaperStep step) {
  if (step.Mantissa == 1) return {2, step.Exponent};
  if (step.Mantissa == 2) return {5, step.Exponent};
  return {1, step.Exponent + 1};
}

long double StepLength(TPaperStep step) { return step.Mantissa * PowerOfTen(step.Exponent); }

TPaperStep StepAtLeast(long double least) {
  // One power below the logarithm's, which may round either way at a power of ten.
  TPaperStep step{1, static_cast<int>(std::floor(std::log10(least))) - 1};
  while (StepLength(step) < least) step = NextStep(step);
  return step;
}

TPaperTicks PaperTicks(double low, double high, TPaperStep step) {
  TPaperTicks ticks;
  TDecimal offset;
  if (NeedsOffset(low, high, step.Exponent)) {
    offset = RoundestNear(low, high, step.Exponent);
    if (offset.Digits > 0) ticks.Offset.push_back('+');
    ticks.Offset.append(TickLabel(offset.Digits, offset.Exponent));
  }
  // The ticks are offset + k * 10^Exponent for the multiples k of the
  // mantissa; the offset in those units is `shift`. The range of k is found
  // in extended precision, a few steps wider than needed, and each tick is
  // kept or not by its exact value's double.
  const long double unit = PowerOfTen(step.Exponent);
  const long double origin = static_cast<long double>(offset.Digits) * PowerOfTen(offset.Exponent);
  const long double first = std::floor((low - origin) / unit / step.Mantissa) - 2;
  const long double last = std::ceil((high - origin) / unit / step.Mantissa) + 2;
  if (!(last - first <= MaxTicksPerAxis)) return {};
  TTickInteger shift = offset.Digits;
  for (int power = step.Exponent; shift != 0 && power < offset.Exponent; ++power) shift *= 10;
  std::vector<TFound> found;
  for (long double n = first; n <= last; ++n) {
    const TTickInteger k = static_cast<TTickInteger>(n) * step.Mantissa;
    const std::optional<double> value = NearestDouble(shift + k, step.Exponent);
    if (value && *value >= low && *value <= high) found.push_back({*value, k});
  }
  ticks.Ticks = Labelled(found, step.Exponent);
  return ticks;
}
