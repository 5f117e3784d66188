/*
 * Turns a search's result into lines of a list widget, and a clicked line back into an index.
 * ShowFound stores each point's index on its entry under PointRole; the click handler and EntryOf
 * read it from there, so the panel keeps no copy of the found points. Headings and pieces carry no
 * such value, which is how both readers tell them from points. ShowSearching, ShowNothing and
 * ShowFound each clear the list first, so they can follow one another in any order.
 */
#include "gui/points_panel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QShortcut>

#include <utility>

#include "points/point_text.h"

namespace {

constexpr int PointRole = Qt::UserRole; // the point's index among the found, on its entry only

QString PointEntry(const TFoundPoint& point) {
  const QString curve = QString::fromStdString(CurveName(point.Curve, point.Comparison));
  QString where;
  switch (point.Kind) {
  case TPointKind::Intersection:
    where = QStringLiteral("curves %1 and %2")
                .arg(curve, QString::fromStdString(CurveName(point.Other, point.OtherComparison)));
    break;
  case TPointKind::Axis:
    where = point.Direction == TDirection::Horizontal ? QStringLiteral("curve %1 on the x axis").arg(curve)
                                                      : QStringLiteral("curve %1 on the y axis").arg(curve);
    break;
  case TPointKind::Extreme:
    where = point.Direction == TDirection::Horizontal ? QStringLiteral("curve %1, horizontal tangent").arg(curve)
                                                      : QStringLiteral("curve %1, vertical tangent").arg(curve);
    break;
  }
  // One arg call fills the three markers in a single pass, so a percent sign inside a text is not
  // taken for a marker.
  return QStringLiteral("%1: %2, %3")
      .arg(where, QString::fromStdString(CoordinatesText(point.Box)),
           point.Proven ? QStringLiteral("proven") : QStringLiteral("unproven"));
}

QString KindHeading(TPointKind kind) {
  switch (kind) {
  case TPointKind::Intersection: return QStringLiteral("Intersections");
  case TPointKind::Axis: return QStringLiteral("Axis crossings");
  case TPointKind::Extreme: return QStringLiteral("Extremes");
  }
  return {};
}

} // namespace

TPointsPanel::TPointsPanel(QWidget* parent)
    : QWidget(parent), List(new QListWidget(this)), Title(new QLabel(QStringLiteral("Points"), this)) {
  List->setSelectionMode(QAbstractItemView::SingleSelection);
  List->setToolTip(QStringLiteral("Click a point to mark it on the plane; Ctrl+C copies the list"));
  connect(List, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const QVariant point = item->data(PointRole);
    // Headings and pieces are enabled and so report clicks too; they are sent as -1, which a
    // receiver has to expect.
    emit PointSelected(point.isValid() ? point.toInt() : -1);
  });
  // The widget context limits Ctrl+C to the time the list itself has the focus.
  auto* copy = new QShortcut(QKeySequence::Copy, List, nullptr, nullptr, Qt::WidgetShortcut);
  connect(copy, &QShortcut::activated, this, &TPointsPanel::CopyList);
  resize(width(), SectionHeight);
}

void TPointsPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Title->setGeometry(0, 0, width(), TitleHeight);
  List->setGeometry(0, TitleHeight, width(), height() - TitleHeight);
}

void TPointsPanel::ShowSearching() {
  List->clear();
  Title->setText(QStringLiteral("Points: searching…"));
}

void TPointsPanel::ShowNothing() {
  List->clear();
  Title->setText(QStringLiteral("Points"));
}

// Headings are plain lines, not selectable; a kind without points or pieces
// has none.
void TPointsPanel::ShowFound(const TPointsFound& found) {
  List->clear();
  // One pass per kind does the grouping, so the points may come in any order and keep it within
  // their kind.
  for (const TPointKind kind : {TPointKind::Intersection, TPointKind::Axis, TPointKind::Extreme}) {
    bool headed = false;
    const auto head = [&] {
      // exchange returns the old value: the first call makes the heading, later ones return at
      // once.
      if (std::exchange(headed, true)) return;
      auto* heading = new QListWidgetItem(KindHeading(kind), List);
      heading->setFlags(Qt::ItemIsEnabled);
      QFont bold = heading->font();
      bold.setBold(true);
      heading->setFont(bold);
    };
    for (std::size_t i = 0; i < found.Points.size(); ++i) {
      if (found.Points[i].Kind != kind) continue;
      head();
      auto* entry = new QListWidgetItem(QStringLiteral("  ") + PointEntry(found.Points[i]), List);
      // The index is not the row. With an intersection at 1 and axis crossings at 0 and 2, the
      // rows are heading, 1, heading, 0, 2, so EntryOf(2) is 4.
      entry->setData(PointRole, static_cast<int>(i));
    }
    for (const TFoundPiece& piece : found.Pieces) {
      if (piece.Kind != kind) continue;
      head();
      new QListWidgetItem(QStringLiteral("  ") + QString::fromStdString(PieceLine(piece)), List);
    }
  }
  // Pieces are listed but not counted here.
  const QString count = QStringLiteral("Points: %1").arg(found.Points.size());
  Title->setText(found.Stopped ? count + QStringLiteral(" (search stopped)") : count);
}

QString TPointsPanel::Text() const {
  QString text;
  for (int i = 0; i < List->count(); ++i) text += List->item(i)->text() + u'\n';
  return text;
}

int TPointsPanel::EntryOf(int point) const {
  for (int i = 0; i < List->count(); ++i) {
    const QVariant entry = List->item(i)->data(PointRole);
    // Without isValid a heading would match point 0, since an empty QVariant converts to 0.
    if (entry.isValid() && entry.toInt() == point) return i;
  }
  return -1;
}

void TPointsPanel::CopyList() { QGuiApplication::clipboard()->setText(Text()); }
