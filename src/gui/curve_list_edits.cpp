/*
 * Turns what the user asks for in a curve row into a command on the undo stack. The colour,
 * visibility and equation handlers copy the listed curve, alter a second copy and push both as a
 * change; removal pushes only the position. The push runs the command's redo at once, and that is
 * what alters the plotter's list. Each handler goes through Run, so a fault ends up in the status
 * line.
 */
#include "gui/curve_list_edits.h"

#include <QAction>
#include <QUndoStack>

#include "gui/curve_commands.h"
#include "gui/curve_list_panel.h"
#include "gui/dialogs.h"
#include "gui/plane_window.h"
#include "gui/plotter.h"
#include "gui/run_command.h"
#include "scan/parameters.h"

TCurveListEdits::TCurveListEdits(TDialogs& dialogs, TPlotter& plotter, QUndoStack& undo, TCurveListPanel& list,
                                 QWidget& panel, TPlaneWindow& plane)
    : Dialogs(dialogs), Plotter(plotter), Undo(undo) {
  connect(&list, &TCurveListPanel::ColourClicked, this, &TCurveListEdits::PickCurveColour);
  connect(&list, &TCurveListPanel::VisibleToggled, this, &TCurveListEdits::SetCurveVisible);
  connect(&list, &TCurveListPanel::EquationEntered, this, &TCurveListEdits::EditEquation);
  connect(&list, &TCurveListPanel::RemoveClicked, this, &TCurveListEdits::RemoveCurve);
  AddUndoActions(panel, plane);
}

// An edit box with the focus takes these keys for its own text first.
void TCurveListEdits::AddUndoActions(QWidget& panel, TPlaneWindow& plane) {
  QAction* undo = Undo.createUndoAction(&panel);
  undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
  QAction* redo = Undo.createRedoAction(&panel);
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {undo, redo}) {
    // A WindowShortcut answers only while a window holding the action is active, so both actions
    // are added to the panel and to the plane.
    action->setShortcutContext(Qt::WindowShortcut);
    panel.addAction(action);
    plane.addAction(action);
  }
  plane.AddMenuActions({undo, redo});
}

void TCurveListEdits::Run(const std::function<void()>& command) {
  const QString fault = RunCommand(Dialogs, command);
  if (!fault.isEmpty()) emit Status(fault);
}

void TCurveListEdits::PickCurveColour(int row) {
  Run([this, row] {
    // A copy, as undo needs the curve as it was before the list changes; at() throws on a row
    // outside the list.
    const TCurve before = Plotter.Listed().at(static_cast<std::size_t>(row)).Curve;
    const QColor shown(before.Colour.Red, before.Colour.Green, before.Colour.Blue);
    const std::optional<QColor> accepted = Dialogs.PickColor(shown);
    // A cancelled dialog or the same colour pushes nothing, so undo gets no step without effect.
    if (!accepted || *accepted == shown) return emit Status(QStringLiteral("Curve %1 keeps its colour.").arg(row + 1));
    TCurve after = before;
    after.Colour = {static_cast<std::uint8_t>(accepted->red()), static_cast<std::uint8_t>(accepted->green()),
                    static_cast<std::uint8_t>(accepted->blue())};
    Undo.push(new TChangeCommand(Plotter, static_cast<std::size_t>(row), before, after,
                                 QStringLiteral("Recolour Curve %1").arg(row + 1)));
  });
}

void TCurveListEdits::SetCurveVisible(int row, bool visible) {
  Run([this, row, visible] {
    const TCurve before = Plotter.Listed().at(static_cast<std::size_t>(row)).Curve;
    TCurve after = before;
    after.Visible = visible;
    const QString text = visible ? QStringLiteral("Show Curve %1") : QStringLiteral("Hide Curve %1");
    Undo.push(new TChangeCommand(Plotter, static_cast<std::size_t>(row), before, after, text.arg(row + 1)));
  });
}

// The edited curve keeps its colour, axes, parameters and certified choice;
// an inequality becomes a region. Text that is no equation is refused, as a
// Start never lists one.
void TCurveListEdits::EditEquation(int row, const QString& equation) {
  Run([this, row, equation] {
    const TCurve before = Plotter.Listed().at(static_cast<std::size_t>(row)).Curve;
    const std::string text = equation.toStdString();
    if (text == before.Equation) return;
    // The cell put its old text back before it sent this one, so a refusal only needs the note.
    if (!UsedParameters(text))
      return emit Status(QStringLiteral("Curve %1 kept: the edited text is not an equation.").arg(row + 1));
    TCurve after = before;
    after.Equation = text;
    // Worked out anew, since an edit may turn an equation into an inequality; the second argument
    // is false only if the old mode was SignChange.
    after.Mode = StartMode(text, before.Mode != TDrawMode::SignChange);
    Undo.push(new TChangeCommand(Plotter, static_cast<std::size_t>(row), before, after,
                                 QStringLiteral("Edit Curve %1").arg(row + 1)));
  });
}

void TCurveListEdits::RemoveCurve(int row) {
  // No copy is taken here: the command keeps the curve its redo removes.
  Run([this, row] { Undo.push(new TRemoveCommand(Plotter, static_cast<std::size_t>(row))); });
}
