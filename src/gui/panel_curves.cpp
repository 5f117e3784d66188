// The panel's side of the curve list: its requests turned into undoable
// changes of the plotter's list, Undo and Redo in both windows and the
// plane's menu, and the sections below the described controls laid out.
#include <QAction>
#include <QUndoStack>

#include "gui/control_panel.h"
#include "gui/curve_commands.h"
#include "gui/curve_list_panel.h"
#include "gui/dialogs.h"
#include "gui/parameter_panel.h"
#include "gui/plotter.h"
#include "scan/parameters.h"

void TControl_Panel::ConnectCurveList() {
  connect(Plotter_.get(), &TPlotter::ListChanged, this, &TControl_Panel::ShowCurves);
  // A session opened is a new list: the old one's changes cannot apply.
  connect(Plotter_.get(), &TPlotter::ListLoaded, Undo, &QUndoStack::clear);
  connect(CurveList, &TCurveListPanel::ColourClicked, this, &TControl_Panel::PickCurveColour);
  connect(CurveList, &TCurveListPanel::VisibleToggled, this, &TControl_Panel::SetCurveVisible);
  connect(CurveList, &TCurveListPanel::EquationEntered, this, &TControl_Panel::EditEquation);
  connect(CurveList, &TCurveListPanel::RemoveClicked, this, &TControl_Panel::RemoveCurve);

  // An edit box with the focus takes these keys for its own text first.
  QAction* undo = Undo->createUndoAction(this);
  undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  QAction* redo = Undo->createRedoAction(this);
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {undo, redo}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    Plane->addAction(action);
  }
  Plane->AddMenuActions({undo, redo});
}

void TControl_Panel::ShowCurves() {
  TCurveList curves;
  std::vector<bool> stopped;
  for (const TPlotter::TListed& listed : Plotter_->Listed()) {
    curves.push_back(listed.Curve);
    stopped.push_back(listed.Stopped);
  }
  CurveList->SetCurves(curves, stopped);
  LayOutSections();
}

// Below the described controls: the parameters' rows, then the curve list.
// The panel grows by what they show and keeps its size while both are empty.
void TControl_Panel::LayOutSections() {
  if (ClientSize.isEmpty()) return; // not shown yet
  const int width = ClientSize.width() - 16;
  int bottom = ClientSize.height();
  Parameters->setGeometry(8, bottom, width, Parameters->height());
  if (const int rows = Parameters->RowsShown()) bottom += rows * TParameterPanel::RowHeight + 4;
  CurveList->setGeometry(8, bottom, width, CurveList->height());
  CurveList->setVisible(CurveList->RowCount() > 0);
  if (CurveList->RowCount() > 0) bottom += CurveList->height() + 4;
  resize(ClientSize.width(), bottom);
}

void TControl_Panel::PickCurveColour(int row) {
  Run([this, row, at = static_cast<std::size_t>(row)] {
    const TCurve before = Plotter_->Listed().at(at).Curve;
    const QColor shown(before.Colour.Red, before.Colour.Green, before.Colour.Blue);
    const std::optional<QColor> accepted = Dialogs.PickColor(shown);
    if (!accepted || *accepted == shown) return ShowStatus(QStringLiteral("Curve %1 keeps its colour.").arg(row + 1));
    TCurve after = before;
    after.Colour = {static_cast<std::uint8_t>(accepted->red()), static_cast<std::uint8_t>(accepted->green()),
                    static_cast<std::uint8_t>(accepted->blue())};
    Undo->push(new TChangeCommand(*Plotter_, at, before, after, QStringLiteral("Recolour Curve %1").arg(row + 1)));
  });
}

void TControl_Panel::SetCurveVisible(int row, bool visible) {
  Run([this, row, visible, at = static_cast<std::size_t>(row)] {
    const TCurve before = Plotter_->Listed().at(at).Curve;
    TCurve after = before;
    after.Visible = visible;
    const QString text = visible ? QStringLiteral("Show Curve %1") : QStringLiteral("Hide Curve %1");
    Undo->push(new TChangeCommand(*Plotter_, at, before, after, text.arg(row + 1)));
  });
}

// The edited curve keeps its colour, axes, parameters and certified choice;
// an inequality becomes a region. Text that is no equation is refused, as a
// Start never lists one.
void TControl_Panel::EditEquation(int row, const QString& equation) {
  Run([this, row, equation, at = static_cast<std::size_t>(row)] {
    const TCurve before = Plotter_->Listed().at(at).Curve;
    const std::string text = equation.toStdString();
    if (text == before.Equation) return;
    if (!UsedParameters(text))
      return ShowStatus(QStringLiteral("Curve %1 kept: the edited text is not an equation.").arg(row + 1));
    TCurve after = before;
    after.Equation = text;
    after.Mode = StartMode(text, before.Mode != TDrawMode::SignChange);
    Undo->push(new TChangeCommand(*Plotter_, at, before, after, QStringLiteral("Edit Curve %1").arg(row + 1)));
  });
}

void TControl_Panel::RemoveCurve(int row) {
  Run([this, at = static_cast<std::size_t>(row)] { Undo->push(new TRemoveCommand(*Plotter_, at)); });
}
