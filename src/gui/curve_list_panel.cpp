/*
 * Keeps a set of row widgets in step with the curve list. SetCurves drops or adds rows at the end,
 * refills them all, sets the height and places them; clicks and edits leave as signals with the
 * row's index, and nothing here changes a curve. An equation cell is being edited exactly while it
 * is not read-only, and its last shown equation is what it falls back to.
 */
#include "gui/curve_list_panel.h"

#include <algorithm>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

TEquationCell::TEquationCell(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);
  setToolTip(QStringLiteral("Double-click to edit; Enter draws the edited curve"));
}

void TEquationCell::ShowEquation(const QString& text) {
  // Stored during an edit too, so Esc then brings back the newest equation, not the one the edit
  // began with.
  Shown = text;
  if (Editing()) return;
  setText(text);
  setCursorPosition(0); // the equation's start
}

void TEquationCell::StartEditing() {
  setReadOnly(false);
  setFocus();
  selectAll();
}

void TEquationCell::CancelEditing() {
  setReadOnly(true);
  setText(Shown);
  setCursorPosition(0);
}

// While editing, Esc belongs to the box, not to the window's Stop.
bool TEquationCell::event(QEvent* event) {
  // Qt sends ShortcutOverride before it tries shortcuts; accepting it makes Esc arrive as a plain
  // key press, which keyPressEvent turns into CancelEditing.
  if (event->type() == QEvent::ShortcutOverride && Editing() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void TEquationCell::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!Editing()) return StartEditing();
  QLineEdit::mouseDoubleClickEvent(event);
}

void TEquationCell::keyPressEvent(QKeyEvent* event) {
  if (Editing() && event->key() == Qt::Key_Escape) return CancelEditing();
  if (Editing() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Editing ends before the signal goes out: ShowEquation can then replace the text, and a loss
    // of focus meanwhile cancels nothing.
    setReadOnly(true);
    const QString typed = text();
    setText(Shown); // until the list shows the edited curve
    setCursorPosition(0);
    emit Entered(typed);
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEquationCell::focusOutEvent(QFocusEvent* event) {
  if (Editing()) CancelEditing();
  QLineEdit::focusOutEvent(event);
}

TCurveListPanel::TCurveListPanel(QWidget* parent) : QWidget(parent), Title(new QLabel(QStringLiteral("Curves"), this)) {
  Title->setGeometry(0, 0, 120, TitleHeight - 4);
  SetCurves({}, {});
}

TCurveListPanel::TRow TCurveListPanel::MakeRow(int index) {
  TRow row{new QToolButton(this), new QCheckBox(this), new TEquationCell(this), new QLabel(this),
           new QToolButton(this)};
  row.Swatch->setToolTip(QStringLiteral("The curve's colour; click to change it"));
  row.Visible->setToolTip(QStringLiteral("Visible"));
  row.Remove->setText(QString(QChar(0x00D7)));
  row.Remove->setToolTip(QStringLiteral("Remove this curve"));
  row.Mode->setTextFormat(Qt::PlainText);
  // The index is fixed when the row is made and stays right, as rows come and go only at the end.
  connect(row.Swatch, &QToolButton::clicked, this, [this, index] { emit ColourClicked(index); });
  connect(row.Visible, &QCheckBox::toggled, this, [this, index](bool on) { emit VisibleToggled(index, on); });
  connect(row.Equation, &TEquationCell::Entered, this,
          [this, index](const QString& text) { emit EquationEntered(index, text); });
  connect(row.Remove, &QToolButton::clicked, this, [this, index] { emit RemoveClicked(index); });
  // A child made after its parent is on screen stays hidden until shown.
  for (QWidget* widget :
       {static_cast<QWidget*>(row.Swatch), static_cast<QWidget*>(row.Visible), static_cast<QWidget*>(row.Equation),
        static_cast<QWidget*>(row.Mode), static_cast<QWidget*>(row.Remove)})
    widget->show();
  return row;
}

// Rows are kept and refilled: a row's own button may be what asked for the
// change. Rows no longer needed go once their signals have returned.
void TCurveListPanel::SetCurves(const TCurveList& curves, const std::vector<bool>& stopped) {
  while (Rows.size() > curves.size()) {
    const TRow row = Rows.back();
    Rows.pop_back();
    for (QWidget* widget :
         {static_cast<QWidget*>(row.Swatch), static_cast<QWidget*>(row.Visible), static_cast<QWidget*>(row.Equation),
          static_cast<QWidget*>(row.Mode), static_cast<QWidget*>(row.Remove)}) {
      // Deletion waits for the event loop, so the widget is hidden now.
      widget->hide();
      widget->deleteLater();
    }
  }
  while (Rows.size() < curves.size()) Rows.push_back(MakeRow(static_cast<int>(Rows.size())));
  // A curve without an entry in stopped counts as not stopped.
  for (std::size_t i = 0; i < curves.size(); ++i) ShowRow(Rows[i], curves[i], i < stopped.size() && stopped[i]);
  // Three curves give 20 + 3 * 26 = 98; none gives 0, which hides the title as well.
  resize(width(), curves.empty() ? 0 : TitleHeight + RowCount() * RowHeight);
  // Needed besides resizeEvent, which does not come at once for a hidden widget.
  PlaceRows();
}

// Swatch, Visible box, then the equation as wide as the section leaves it,
// the mode and the remove button at the right edge.
void TCurveListPanel::PlaceRows() {
  const int right = width();
  for (std::size_t i = 0; i < Rows.size(); ++i) {
    const int top = TitleHeight + static_cast<int>(i) * RowHeight;
    Rows[i].Swatch->setGeometry(0, top, 24, 21);
    Rows[i].Visible->setGeometry(30, top, 18, 21);
    // At width 300 the equation spans 50 to 200, the mode 206 to 274 and the button 278 to 300.
    Rows[i].Equation->setGeometry(50, top, std::max(40, right - 150), 21);
    Rows[i].Mode->setGeometry(right - 94, top + 3, 68, 16);
    Rows[i].Remove->setGeometry(right - 22, top, 22, 21);
  }
}

void TCurveListPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceRows();
}

void TCurveListPanel::ShowRow(TRow& row, const TCurve& curve, bool stopped) {
  QPixmap swatch(16, 12);
  swatch.fill(QColor(curve.Colour.Red, curve.Colour.Green, curve.Colour.Blue));
  row.Swatch->setIcon(swatch);
  // Without it setChecked would emit toggled, and showing an undone change would ask for a new
  // one.
  const QSignalBlocker blocker(row.Visible);
  row.Visible->setChecked(curve.Visible);
  row.Equation->ShowEquation(QString::fromStdString(curve.Equation));
  const QString mode = QString::fromLatin1(ModeName(curve.Mode));
  row.Mode->setText(stopped ? QStringLiteral("stopped") : mode);
  row.Mode->setToolTip(stopped
                           ? mode + QStringLiteral(", stopped before it was drawn whole: not drawn again until changed")
                           : QString());
  row.Mode->setEnabled(!stopped);
}
