#include "qt_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

void TQtDialogs::ShowErrorBox(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
  box.exec();
}

std::optional<QColor> TQtDialogs::PickColor(const QColor& initial) {
  QColorDialog dialog(initial);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

std::optional<QString> TQtDialogs::AskSavePath(const QString& caption, const QString& filter) {
  const QString path = QFileDialog::getSaveFileName(nullptr, caption, QString(), filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> TQtDialogs::AskOpenPath(const QString& caption, const QString& filter) {
  const QString path = QFileDialog::getOpenFileName(nullptr, caption, QString(), filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}
