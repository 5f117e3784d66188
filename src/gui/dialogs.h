#pragma once
// The modal boxes and the colour dialog of the program, behind one interface so
// that the commands can be driven without anything blocking on a window.
#include <optional>

#include <QColor>
#include <QString>

// Caption of the fault box and name of the program.
inline constexpr const char* ApplicationTitle = "implicurve";
// Caption of the box that shows the equation's error text.
inline constexpr const char* ErrorCaption = "Error";

// What a save dialog answered: the path as chosen, and the filter that was
// selected when it was chosen (one entry of the dialog's filter text).
struct TSaveAnswer {
  QString Path;
  QString Filter;
};

class TDialogs {
public:
  virtual ~TDialogs() = default;
  // A modal box with the error icon, the caption, the text shown as plain
  // text (never as markup) and one OK button; returns when it is closed.
  virtual void ShowErrorBox(const QString& caption, const QString& text) = 0;
  // A box with the caption and the plain text that does not wait: it
  // stays open beside the windows until closed.
  virtual void ShowNote(const QString& caption, const QString& text) = 0;
  // The modal colour dialog preset to `initial`; the accepted colour, or
  // nothing when the dialog was cancelled or closed.
  virtual std::optional<QColor> PickColor(const QColor& initial) = 0;
  // The modal file dialog for saving; the chosen path with the selected
  // filter, or nothing when it was cancelled. A name typed without an
  // extension may come back without one (see WithExtension).
  virtual std::optional<TSaveAnswer> AskSavePath(const QString& caption, const QString& filter) = 0;
  // The modal file dialog for opening a file; the chosen path, or nothing.
  virtual std::optional<QString> AskOpenPath(const QString& caption, const QString& filter) = 0;
};
