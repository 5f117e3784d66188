// The panel's part of the preferences: the dialog, and handing the choices to
// the Start and the plotter.
#include "gui/control_panel.h"
#include "gui/plotter.h"
#include "gui/preferences_dialog.h"

void TControl_Panel::EditPreferences() {
  TPreferencesDialog dialog(Prefs, Plane.get());
  if (dialog.exec() == QDialog::Accepted) ApplyPreferences(dialog.Chosen());
}

void TControl_Panel::ApplyPreferences(const TPreferences& preferences) {
  Prefs = preferences;
  SavePreferences(Prefs);
  Plotter_->Language = Prefs.Messages;
}
