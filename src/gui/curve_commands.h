#pragma once
// The undoable changes of the curve list, for the panel's QUndoStack. Each
// works on the plotter's list by position; a Start only appends to the list,
// so the positions a command keeps stay true between its redo and its undo.
#include <cstddef>

#include <QUndoCommand>

#include "scan/curve.h"

class TPlotter;

// Clear: undo puts every cleared curve back in front of the list, each drawn
// whole, the one Clear stopped included.
class TClearCommand : public QUndoCommand {
public:
  explicit TClearCommand(TPlotter& plotter);
  void redo() override;
  void undo() override;

private:
  TPlotter& Plotter;
  TCurveList Cleared;
};

class TRemoveCommand : public QUndoCommand {
public:
  TRemoveCommand(TPlotter& plotter, std::size_t at);
  void redo() override;
  void undo() override;

private:
  TPlotter& Plotter;
  std::size_t At;
  TCurveList Removed;
};

// An edit of one curve: its equation, colour or Visible flag.
class TChangeCommand : public QUndoCommand {
public:
  TChangeCommand(TPlotter& plotter, std::size_t at, const TCurve& before, const TCurve& after, const QString& text);
  void redo() override;
  void undo() override;

private:
  TPlotter& Plotter;
  std::size_t At;
  TCurve Before, After;
};
