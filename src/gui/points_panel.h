#pragma once
// The panel's "Points" section: the points of the drawn list by kind
// (intersections, axis crossings, extremes), each with its coordinates to
// the digits its box settles and whether it is proven, and the pieces found
// instead of points, one line each. Curves are counted from 1 as the curve
// list shows them. A click on a point selects it; Ctrl+C copies the whole
// list as text.
#include <QWidget>

#include "points/point_search.h"

class QLabel;
class QListWidget;

class TPointsPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr int TitleHeight = 20;
  static constexpr int SectionHeight = 140; // the title and the list, which scrolls

  explicit TPointsPanel(QWidget* parent);

  // A search is under way: the list is empty until it ends.
  void ShowSearching();
  // What a search found; a stopped search's list says so.
  void ShowFound(const TPointsFound& found);
  void ShowNothing();
  // The list's lines, each ended by a newline, as Ctrl+C copies them.
  QString Text() const;
  // The entry of the point (an index into the found points), or -1.
  int EntryOf(int point) const;

  QListWidget* List;

signals:
  // A click on a point's entry: its index among the found points.
  void PointSelected(int point);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void CopyList();

  QLabel* Title;
};
