#include "gui/qt_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

#include "gui/file_names.h"

namespace {

// Adds the selected filter's extension to a name typed without one before it
// accepts, so that its question before replacing a file names the file that
// will be written.
class TSaveDialog : public QFileDialog {
public:
  TSaveDialog(const QString& caption, const QString& filter) : QFileDialog(nullptr, caption, QString(), filter) {
    setAcceptMode(QFileDialog::AcceptSave);
  }

protected:
  void accept() override {
    setDefaultSuffix(FilterExtension(selectedNameFilter()).mid(1));
    QFileDialog::accept();
  }
};

} // namespace

void TQtDialogs::ShowErrorBox(const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
  // The text may come from a file or from the user: never markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void TQtDialogs::ShowNote(const QString& caption, const QString& text) {
  auto* box = new QMessageBox(QMessageBox::Information, caption, text, QMessageBox::Ok);
  box->setTextFormat(Qt::PlainText);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

std::optional<QColor> TQtDialogs::PickColor(const QColor& initial) {
  QColorDialog dialog(initial);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

std::optional<TSaveAnswer> TQtDialogs::AskSavePath(const QString& caption, const QString& filter) {
  TSaveDialog dialog(caption, filter);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return TSaveAnswer{dialog.selectedFiles().first(), dialog.selectedNameFilter()};
}

std::optional<QString> TQtDialogs::AskOpenPath(const QString& caption, const QString& filter) {
  const QString path = QFileDialog::getOpenFileName(nullptr, caption, QString(), filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}
