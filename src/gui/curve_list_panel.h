#pragma once
// The panel's "Curves" section: one row for each remembered curve with its
// colour swatch, a Visible box, the equation, its mode and a remove button.
// The section only shows the list and tells what the user asked for; the
// panel turns each request into an undoable change of the plotter's list,
// whose new state comes back through SetCurves.
#include <vector>

#include <QLineEdit>
#include <QWidget>

#include "scan/curve.h"

class QCheckBox;
class QLabel;
class QToolButton;

// The equation of a row: read-only until a double-click; then Enter hands
// the text over, and Esc or leaving the box puts the shown text back.
class TEquationCell : public QLineEdit {
  Q_OBJECT
public:
  explicit TEquationCell(QWidget* parent);
  // The curve's equation, shown unless the user is editing it.
  void ShowEquation(const QString& text);
  bool Editing() const { return !isReadOnly(); }
  void StartEditing();
  void CancelEditing();

signals:
  void Entered(const QString& text);

protected:
  bool event(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  QString Shown;
};

class TCurveListPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr int TitleHeight = 20;
  static constexpr int RowHeight = 26;

  explicit TCurveListPanel(QWidget* parent);

  // One row per curve; stopped[i]: Stop ended curve i before it was whole,
  // so no redraw draws it. The height follows the rows.
  void SetCurves(const TCurveList& curves, const std::vector<bool>& stopped);
  int RowCount() const { return static_cast<int>(Rows.size()); }

  struct TRow {
    QToolButton* Swatch;
    QCheckBox* Visible;
    TEquationCell* Equation;
    QLabel* Mode;
    QToolButton* Remove;
  };
  std::vector<TRow> Rows;

signals:
  void ColourClicked(int row);
  void VisibleToggled(int row, bool visible);
  void EquationEntered(int row, const QString& equation);
  void RemoveClicked(int row);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  TRow MakeRow(int index);
  void PlaceRows();
  void ShowRow(TRow& row, const TCurve& curve, bool stopped);

  QLabel* Title;
};
