#pragma once
// Reaches the control panel's form for the tests, the benchmarks and the
// screenshot tool, which click its controls as a user would. The program
// itself never includes this.
#include <string>

#include "gui/control_panel.h"
#include "gui/file_commands.h"

class TPanelProbe {
public:
  static TPanelForm& Form(TControl_Panel& panel) { return panel.Form; }
  static const TPanelForm& Form(const TControl_Panel& panel) { return panel.Form; }
  // The equation text of the last Start.
  static const std::string& EquationText(const TControl_Panel& panel) { return panel.EquationText; }
  static TFileCommands& Files(TControl_Panel& panel) { return *panel.Files; }
};

inline TPanelForm& Form(TControl_Panel& panel) { return TPanelProbe::Form(panel); }
inline const TPanelForm& Form(const TControl_Panel& panel) { return TPanelProbe::Form(panel); }
