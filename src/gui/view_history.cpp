/*
 * Moves an index through a vector of views; unless the vector is empty, Current is a valid index
 * into it.
 */
#include "gui/view_history.h"

void TViewHistory::Forget() {
  Views.clear();
  Current = 0;
  HomeView.reset();
}

void TViewHistory::StartAt(const TWindow& window) {
  Views = {window};
  Current = 0;
  HomeView = window;
}

void TViewHistory::Record(const TWindow& window) {
  if (!Views.empty()) Views.resize(Current + 1);
  Views.push_back(window);
  Current = Views.size() - 1;
}

void TViewHistory::ReplaceCurrent(const TWindow& window) {
  if (Views.empty())
    Views = {window};
  else
    Views[Current] = window;
}

std::optional<TWindow> TViewHistory::Back() {
  if (Current == 0 || Views.empty()) return std::nullopt;
  return Views[--Current];
}

std::optional<TWindow> TViewHistory::Forward() {
  // Adding to Current avoids Views.size() - 1, which would wrap round on an empty list.
  if (Current + 1 >= Views.size()) return std::nullopt;
  return Views[++Current];
}
