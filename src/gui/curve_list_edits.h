#pragma once
// The curve list's requests turned into undoable changes of the plotter's
// list, and Undo and Redo in both windows and the plane's menu.
#include <functional>

#include <QObject>
#include <QString>

class QUndoStack;
class QWidget;
class TCurveListPanel;
class TDialogs;
class TPlaneWindow;
class TPlotter;

class TCurveListEdits : public QObject {
  Q_OBJECT
public:
  // Follows the list's requests; Undo and Redo act in the panel and the
  // plane, as actions owned by the panel.
  TCurveListEdits(TDialogs& dialogs, TPlotter& plotter, QUndoStack& undo, TCurveListPanel& list, QWidget& panel,
                  TPlaneWindow& plane);

signals:
  void Status(const QString& text);

private:
  void AddUndoActions(QWidget& panel, TPlaneWindow& plane);
  // Runs a command through RunCommand; a fault's text goes to the status
  // line too.
  void Run(const std::function<void()>& command);
  void PickCurveColour(int row);
  void SetCurveVisible(int row, bool visible);
  void EditEquation(int row, const QString& equation);
  void RemoveCurve(int row);

  TDialogs& Dialogs;
  TPlotter& Plotter;
  QUndoStack& Undo;
};
