#pragma once
// The boxes and the colour dialog as real Qt windows.
#include "gui/dialogs.h"

class TQtDialogs : public TDialogs {
public:
  void ShowErrorBox(const QString& caption, const QString& text) override;
  void ShowNote(const QString& caption, const QString& text) override;
  std::optional<QColor> PickColor(const QColor& initial) override;
  std::optional<TSaveAnswer> AskSavePath(const QString& caption, const QString& filter) override;
  std::optional<QString> AskOpenPath(const QString& caption, const QString& filter) override;
};
