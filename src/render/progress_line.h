#pragma once
// One line on a terminal that tells how far a long render is: the share of
// the pixels decided and the time so far. It appears only once the render has
// lasted half a second, is rewritten at most ten times a second, and is
// erased at the end, so that a short render and a redirected stderr show
// nothing at all.
#include <functional>
#include <ostream>

class TProgressLine {
public:
  // Seconds on a steady clock.
  using TClock = std::function<double()>;
  static double SteadySeconds();

  explicit TProgressLine(std::ostream& out, TClock clock = SteadySeconds);
  ~TProgressLine() { Erase(); }
  TProgressLine(const TProgressLine&) = delete;
  TProgressLine& operator=(const TProgressLine&) = delete;

  // Shows `decided` (0 to 1) of the pixels decided, when it is time to.
  void Show(double decided);
  // Erases the line if it was shown.
  void Erase();

private:
  std::ostream& Out_;
  TClock Clock_;
  double Start_;
  double LastShown_ = 0;
  bool Shown_ = false;
};
