#pragma once
// The panel's section for the parameters T, R, S, Z, K, N: a row for each one
// the equation uses, with its value, a slider and the slider's range. Moving
// a slider or typing a value (Enter) sets the parameter at once. A range box
// takes its text when its editing ends (Enter or leaving it) only if the
// range stays one a slider can take (RangeProblem); else the box shows its
// old text again and a note says why. The slider steps only through the
// range taken, so its values are always finite numbers. While a slider is
// dragged, its moves are only previewed; its release sets the value.
#include <array>

#include <QWidget>

#include "scan/curve.h"
#include "scan/parameters.h"

class QLabel;
class QLineEdit;
class QSlider;

class TParameterPanel : public QWidget {
  Q_OBJECT
public:
  static constexpr int RowHeight = 26;

  explicit TParameterPanel(QWidget* parent);

  // Shows the rows of the parameters the equation uses; the height follows.
  void SetUsed(const std::array<bool, ParameterCount>& used);
  int RowsShown() const;
  // Pixels the section is wider than at first: the sliders take them.
  void SetGrowth(int pixels);
  // Shows these values without announcing them.
  void SetValues(const TParameters& values);
  const TParameters& Values() const { return Values_; }

  struct TRow {
    QLabel* Name;
    QLineEdit* Value;
    QSlider* Slider;
    QLineEdit* Low;
    QLineEdit* High;
    QLineEdit* Step;
  };
  std::array<TRow, ParameterCount> Rows;

signals:
  void ValuesChanged(const TParameters& values);
  // A slider being dragged moved: a quick picture will do until it rests,
  // when ValuesChanged follows.
  void ValuesPreviewed(const TParameters& values);
  // A refused text, or a value set, said in a few words.
  void Note(const QString& text);

private:
  void MakeRow(std::size_t index);
  void SliderMoved(std::size_t index, int position);
  void SliderReleased(std::size_t index);
  void ValueEntered(std::size_t index);
  QString ValueNote(std::size_t index) const;
  void AnnounceValue(std::size_t index);
  void RangeEdited(std::size_t index, QLineEdit* edit, std::string TSliderRange::*field, const char* name);
  void PlaceRows();

  TParameters Values_{};
  int Growth = 0;
  bool Previewed = false;                          // a drag showed values the list has not been drawn with
  std::array<TSliderRange, ParameterCount> Ranges; // what each slider steps through
};
