#include "render/progress_line.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace {

constexpr double QuietSeconds = 0.5;
constexpr double EverySeconds = 0.1;

// A carriage return goes back to the line's start, CSI K clears to its end.
constexpr const char* ClearLine = "\r\x1b[K";

} // namespace

double TProgressLine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TProgressLine::TProgressLine(std::ostream& out, TClock clock) : Out_(out), Clock_(std::move(clock)), Start_(Clock_()) {}

// Whole numbers only, so that no locale touches the line.
void TProgressLine::Show(double decided) {
  const double now = Clock_();
  if (now - Start_ < QuietSeconds || (Shown_ && now - LastShown_ < EverySeconds)) return;
  const int percent = static_cast<int>(std::clamp(decided, 0.0, 1.0) * 100);
  const long tenths = static_cast<long>((now - Start_) * 10);
  Out_ << ClearLine << "implicurve-render: " << percent << "% of the pixels decided, " << tenths / 10 << '.'
       << tenths % 10 << " s" << std::flush;
  Shown_ = true;
  LastShown_ = now;
}

void TProgressLine::Erase() {
  if (!Shown_) return;
  Out_ << ClearLine << std::flush;
  Shown_ = false;
}
