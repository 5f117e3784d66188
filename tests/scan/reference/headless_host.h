#pragma once
// A host without any window: the panel's state is fixed, rows follow each
// other without a pause, and the box's text is kept instead of shown.
#include <string>

#include "reference/scan_host.h"

class THeadlessHost : public TScanHost {
public:
  explicit THeadlessHost(const TPanelInputs& inputs) : Inputs(inputs) {}
  TPanelInputs ReadPanel() override { return Inputs; }
  void RowFinished() override {}
  void ShowError(const std::string& message) override { Shown = message; }

  std::string Shown; // the text of the last error box, empty if none

private:
  TPanelInputs Inputs;
};
