#pragma once
// The Preferences dialog: one choice per row, each starting at the stored
// value. It only shows and returns the choices; the caller stores them.
#include <QDialog>

#include "gui/preferences.h"

class QComboBox;

class TPreferencesDialog : public QDialog {
  Q_OBJECT
public:
  TPreferencesDialog(const TPreferences& preferences, QWidget* parent);
  TPreferences Chosen() const;

  QComboBox* AxesBox;
  QComboBox* AspectBox;
  QComboBox* MessagesBox;
  QComboBox* NewCurvesBox;
  QComboBox* ColoursBox;
  QComboBox* PointsBox;
};
