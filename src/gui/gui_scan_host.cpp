/*
 * Passes a scan's requests on to the panel and the dialogs, and lets pending events run after each
 * finished row.
 */
#include "gui_scan_host.h"

#include <QCoreApplication>

#include "control_panel.h"
#include "dialogs.h"

TPanelInputs TGuiScanHost::ReadPanel() { return Panel.ReadPanel(); }

void TGuiScanHost::RowFinished() {
  Panel.Draw2D().Repaint();
  QCoreApplication::processEvents();
}

void TGuiScanHost::ShowError(const std::string& message) {
  Dialogs.ShowErrorBox(QString::fromLatin1(ErrorCaption), QString::fromStdString(message));
}
