#include "qt_dialogs.h"

#include <QColorDialog>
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
