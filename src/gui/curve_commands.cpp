/*
 * Each command changes the plotter's list in redo and keeps the curves undo needs to put back;
 * QUndoStack::push runs the first redo, so nothing changes before that.
 */
#include "gui/curve_commands.h"

#include "gui/plotter.h"

TClearCommand::TClearCommand(TPlotter& plotter) : Plotter(plotter) { setText(QStringLiteral("Clear")); }

void TClearCommand::redo() {
  // Copied before Clear empties the list.
  Cleared = Plotter.Curves();
  Plotter.Clear();
}

void TClearCommand::undo() { Plotter.InsertCurves(0, Cleared); }

TRemoveCommand::TRemoveCommand(TPlotter& plotter, std::size_t at) : Plotter(plotter), At(at) {
  // Positions start at 0, the text at 1: position 0 reads "Remove Curve 1".
  setText(QStringLiteral("Remove Curve %1").arg(at + 1));
}

void TRemoveCommand::redo() { Removed = Plotter.RemoveCurves(At, 1); }

void TRemoveCommand::undo() { Plotter.InsertCurves(At, Removed); }

TChangeCommand::TChangeCommand(TPlotter& plotter, std::size_t at, const TCurve& before, const TCurve& after,
                               const QString& text)
    : Plotter(plotter), At(at), Before(before), After(after) {
  setText(text);
}

void TChangeCommand::redo() { Plotter.ReplaceCurve(At, After); }

void TChangeCommand::undo() { Plotter.ReplaceCurve(At, Before); }
