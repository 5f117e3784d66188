// The view history as Back, Forward and Home walk it: scripts of steps on a
// table, each window named by a number.
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "gui/view_history.h"

namespace {

TWindow Numbered(int n) {
  const double side = n;
  return {-side, side, -side - 0.5, side + 0.5};
}

std::string Name(const std::optional<TWindow>& window) {
  if (!window) return "-";
  return std::to_string(static_cast<int>(window->XMax));
}

// Steps: S<n> starts at window n, R<n> records it, P<n> replaces the current
// view by it, X forgets all, B and F step back and forward. The result lists
// what each B and F gave ("-" for nothing), then "home" and the home's name.
std::string Walk(const std::string& script) {
  TViewHistory history;
  std::istringstream steps(script);
  std::string step, result;
  while (steps >> step) {
    const int n = step.size() > 1 ? std::stoi(step.substr(1)) : 0;
    switch (step[0]) {
    case 'S': history.StartAt(Numbered(n)); break;
    case 'R': history.Record(Numbered(n)); break;
    case 'P': history.ReplaceCurrent(Numbered(n)); break;
    case 'X': history.Forget(); break;
    case 'B': result += Name(history.Back()) + ' '; break;
    case 'F': result += Name(history.Forward()) + ' '; break;
    }
  }
  return result + "home " + Name(history.Home());
}

TEST(ViewHistory, WalksItsViewsAsBackForwardAndHomeDo) {
  const struct {
    const char* Script;
    const char* Expected;
  } cases[] = {
      {"S1 R2 R3 B B B F F F", "2 1 - 2 3 - home 1"},
      // A new view after a step back drops the views after it.
      {"S1 R2 R3 B B R4 F B B", "2 1 - 1 - home 1"},
      // A replaced view keeps its place; home stays the first window.
      {"S1 R2 P5 B F", "1 5 home 1"},
      {"S1 P5 B", "- home 1"},
      {"P5 B F R6 B", "- - 5 home -"},
      // Views shown before any Start: a history, but no home.
      {"R1 R2 B", "1 home -"},
      {"S1 R2 X B F", "- - home -"},
      {"S1 R2 R3 S7 B F", "- - home 7"},
  };
  for (const auto& c : cases) EXPECT_EQ(Walk(c.Script), c.Expected) << c.Script;
}

} // namespace
