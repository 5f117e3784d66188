#pragma once
// Boxes and a colour dialog that never block: they record what the program
// showed and answer as the test tells them.
#include <deque>
#include <optional>
#include <vector>

#include "gui/dialogs.h"

class TFakeDialogs : public TDialogs {
public:
  struct TBox {
    QString Caption, Text;
  };
  std::vector<TBox> Boxes;
  std::vector<TBox> Notes;                        // the boxes that do not wait
  std::vector<QColor> Presets;                    // the colour each dialog opened with
  std::deque<std::optional<QColor>> ColorAnswers; // nothing: Cancel
  std::optional<QString> SavePath;                // nothing: Cancel
  QString SaveFilter;                             // the selected filter; empty: the dialog's first
  std::optional<QString> OpenPath;                // nothing: Cancel

  void ShowErrorBox(const QString& caption, const QString& text) override { Boxes.push_back({caption, text}); }
  void ShowNote(const QString& caption, const QString& text) override { Notes.push_back({caption, text}); }
  std::optional<QColor> PickColor(const QColor& initial) override {
    Presets.push_back(initial);
    std::optional<QColor> answer;
    if (!ColorAnswers.empty()) {
      answer = ColorAnswers.front();
      ColorAnswers.pop_front();
    }
    return answer;
  }
  std::optional<TSaveAnswer> AskSavePath(const QString&, const QString& filter) override {
    if (!SavePath) return std::nullopt;
    return TSaveAnswer{*SavePath, SaveFilter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0) : SaveFilter};
  }
  std::optional<QString> AskOpenPath(const QString&, const QString&) override { return OpenPath; }
};
