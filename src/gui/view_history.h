#pragma once
// The views the plane has shown, for Back, Forward and Home: a list with a
// current place, as a browser keeps pages, and the window of the first Start
// since Clear.
#include <cstddef>
#include <optional>
#include <vector>

#include "scan/curve.h"

class TViewHistory {
public:
  // Forgets every view and the home (Clear).
  void Forget();
  // The history of a new picture: only the window, which is also home.
  void StartAt(const TWindow& window);
  bool HasHome() const { return HomeView.has_value(); }
  const std::optional<TWindow>& Home() const { return HomeView; }

  // A new current view after the current one; the later views are dropped.
  void Record(const TWindow& window);
  // The current view becomes the window, without a new place in the list.
  void ReplaceCurrent(const TWindow& window);
  // The view one step back or forward, which becomes current; none at
  // either end.
  std::optional<TWindow> Back();
  std::optional<TWindow> Forward();

private:
  std::vector<TWindow> Views; // the current one at Current
  std::size_t Current = 0;
  std::optional<TWindow> HomeView;
};
