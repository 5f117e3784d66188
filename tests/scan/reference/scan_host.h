#pragma once
// What the Start command needs from whoever runs it: the desktop program
// repaints and lets pending window messages run; the headless renderer does
// nothing between rows.
#include <string>

#include "scan/panel_inputs.h"

class TScanHost {
public:
  virtual ~TScanHost() = default;
  // The panel's state, read once at the start of the command.
  virtual TPanelInputs ReadPanel() = 0;
  // After each finished row: repaint the image and run pending messages.
  // Clear and a new curve colour may happen here; another Start may not (the
  // scan keeps its compiled equation and cell plan for the whole command).
  virtual void RowFinished() = 0;
  // The modal error box titled "Error" with the message and one OK button.
  virtual void ShowError(const std::string& message) = 0;
};
