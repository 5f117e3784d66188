#pragma once
// The Start command's host in the desktop program: reads the panel, shows each
// finished row and keeps the panel live between rows.
#include <string>

#include "scan_host.h"

class TControl_Panel;
class TDialogs;

class TGuiScanHost : public TScanHost {
public:
  TGuiScanHost(TControl_Panel& panel, TDialogs& dialogs) : Panel(panel), Dialogs(dialogs) {}
  TPanelInputs ReadPanel() override;
  // Repaints the plane, then runs every pending window message; a command
  // started from them runs to its end before this returns.
  void RowFinished() override;
  // The modal box titled "Error"; the message is UTF-8.
  void ShowError(const std::string& message) override;

private:
  TControl_Panel& Panel;
  TDialogs& Dialogs;
};
