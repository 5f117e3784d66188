/*
 * Keeps one row of widgets for each parameter, and the row's index also picks its number in
 * Values_ and its range texts in Ranges. Sliders count whole steps, so SliderPosition, SliderSteps
 * and SliderText translate between positions and numbers. A user's move or entry updates the box
 * and Values_, then goes out as a note and a signal, while a drag previews until its release. Once
 * a slider is connected, the code moves it only with its signals blocked, or the move would come
 * back through SliderMoved as the user's.
 */
#include "gui/parameter_panel.h"

#include <cmath>
#include <tuple>

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include "scan/read_inputs.h"
#include "scan/view.h"

TParameterPanel::TParameterPanel(QWidget* parent) : QWidget(parent) {
  for (std::size_t i = 0; i < ParameterCount; ++i) MakeRow(i);
  SetUsed({});
}

void TParameterPanel::MakeRow(std::size_t index) {
  TRow& row = Rows[index];
  row.Name = new QLabel(QString(QChar(ParameterNames[index])), this);
  row.Value = new QLineEdit(QStringLiteral("0"), this);
  row.Slider = new QSlider(Qt::Horizontal, this);
  const TSliderRange& range = Ranges[index];
  row.Low = new QLineEdit(QString::fromStdString(range.Low), this);
  row.High = new QLineEdit(QString::fromStdString(range.High), this);
  row.Step = new QLineEdit(QString::fromStdString(range.Step), this);
  row.Value->setToolTip(QStringLiteral("The value; Enter sets it"));
  row.Low->setToolTip(QStringLiteral("The slider's lowest value"));
  row.High->setToolTip(QStringLiteral("The slider's highest value"));
  row.Step->setToolTip(QStringLiteral("The slider's step"));
  // Set before the connections below, so building a row announces nothing. A range with no step
  // count leaves the slider the single position 0.
  row.Slider->setRange(0, SliderSteps(range).value_or(0));
  row.Slider->setValue(SliderPosition(range, 0.0));
  connect(row.Slider, &QSlider::valueChanged, this, [this, index](int position) { SliderMoved(index, position); });
  connect(row.Slider, &QSlider::sliderReleased, this, [this, index] { SliderReleased(index); });
  connect(row.Value, &QLineEdit::returnPressed, this, [this, index] { ValueEntered(index); });
  const std::tuple<QLineEdit*, std::string TSliderRange::*, const char*> boxes[] = {
      {row.Low, &TSliderRange::Low, "low"},
      {row.High, &TSliderRange::High, "high"},
      {row.Step, &TSliderRange::Step, "step"}};
  for (const auto& [edit, field, name] : boxes)
    connect(edit, &QLineEdit::editingFinished, this,
            [this, index, edit = edit, field = field, name = name] { RangeEdited(index, edit, field, name); });
}

void TParameterPanel::SetUsed(const std::array<bool, ParameterCount>& used) {
  for (std::size_t i = 0; i < ParameterCount; ++i)
    for (QWidget* widget : std::initializer_list<QWidget*>{Rows[i].Name, Rows[i].Value, Rows[i].Slider, Rows[i].Low,
                                                           Rows[i].High, Rows[i].Step})
      widget->setVisible(used[i]);
  PlaceRows();
}

int TParameterPanel::RowsShown() const {
  int shown = 0;
  // isHidden tells a row switched off by SetUsed even while the whole section is not on screen,
  // when isVisible would be false for each row.
  for (const TRow& row : Rows) shown += !row.Name->isHidden();
  return shown;
}

// Name, value, slider, then the range: low, high, step.
void TParameterPanel::SetGrowth(int pixels) {
  if (pixels == Growth) return;
  Growth = pixels;
  PlaceRows();
}

// The slider takes the growth.
void TParameterPanel::PlaceRows() {
  const int extra = Growth;
  int top = 0;
  for (TRow& row : Rows) {
    if (row.Name->isHidden()) continue;
    row.Name->setGeometry(0, top + 3, 12, 16);
    row.Value->setGeometry(14, top, 56, 21);
    row.Slider->setGeometry(74, top, 122 + extra, 21);
    // With a growth of 50 the slider spans 74 to 246 and this box starts at 250, the same gap of 4
    // as without growth.
    row.Low->setGeometry(200 + extra, top, 42, 21);
    row.High->setGeometry(245 + extra, top, 42, 21);
    row.Step->setGeometry(290 + extra, top, 42, 21);
    top += RowHeight;
  }
  resize(width(), top);
}

void TParameterPanel::SetValues(const TParameters& values) {
  Values_ = values;
  for (std::size_t i = 0; i < ParameterCount; ++i) {
    // Unblocked, setValue would reach SliderMoved, which would replace an exact value lying
    // between two steps with the text of a step and announce it.
    const QSignalBlocker blocker(Rows[i].Slider);
    Rows[i].Value->setText(QString::fromStdString(BoundText(values[i])));
    Rows[i].Slider->setValue(SliderPosition(Ranges[i], values[i]));
  }
}

void TParameterPanel::SliderMoved(std::size_t index, int position) {
  const std::string text = SliderText(Ranges[index], position);
  const std::optional<long double> value = ReadBound(text);
  if (!value || !std::isfinite(static_cast<double>(*value))) return; // a range SliderSteps took cannot give one
  Rows[index].Value->setText(QString::fromStdString(text));
  Values_[index] = static_cast<double>(*value);
  // Keys and clicks that move the slider without holding its handle have no release to wait for,
  // so they set the value at once.
  if (!Rows[static_cast<std::size_t>(index)].Slider->isSliderDown()) return AnnounceValue(index);
  Previewed = true;
  emit Note(ValueNote(index));
  emit ValuesPreviewed(Values_);
}

void TParameterPanel::SliderReleased(std::size_t index) {
  if (!Previewed) return;
  Previewed = false;
  AnnounceValue(index);
}

void TParameterPanel::ValueEntered(std::size_t index) {
  const std::optional<long double> value = ReadBound(Rows[index].Value->text().toStdString());
  // Checked after the cast, since a long double can be finite yet too large for a double. The
  // refused text stays in the box and Values_ keeps its number.
  if (!value || !std::isfinite(static_cast<double>(*value))) {
    emit Note(QStringLiteral("%1: not a number.").arg(QChar(ParameterNames[index])));
    return;
  }
  Values_[index] = static_cast<double>(*value);
  const QSignalBlocker blocker(Rows[index].Slider);
  Rows[index].Slider->setValue(SliderPosition(Ranges[index], Values_[index]));
  AnnounceValue(index);
}

QString TParameterPanel::ValueNote(std::size_t index) const {
  // Reads the box, so the box must hold the new text before this is called.
  return QStringLiteral("%1 = %2").arg(QChar(ParameterNames[index])).arg(Rows[index].Value->text().trimmed());
}

// The note first: a redraw the new values start then says its own progress.
void TParameterPanel::AnnounceValue(std::size_t index) {
  emit Note(ValueNote(index));
  emit ValuesChanged(Values_);
}

void TParameterPanel::RangeEdited(std::size_t index, QLineEdit* edit, std::string TSliderRange::*field,
                                  const char* name) {
  TSliderRange range = Ranges[index];
  const std::string old = range.*field;
  range.*field = edit->text().toStdString();
  // editingFinished also comes when the box is left untouched. The texts are compared, so 1
  // changed to 1.0 counts as an edit.
  if (range.*field == old) return;
  const std::string problem = RangeProblem(range);
  if (!problem.empty()) {
    edit->setText(QString::fromStdString(old));
    emit Note(QStringLiteral("%1: %2; %3 stays %4.")
                  .arg(QString(QChar(ParameterNames[index])), QString::fromStdString(problem),
                       QString::fromLatin1(name), QString::fromStdString(old)));
    return;
  }
  Ranges[index] = range;
  // A narrower range can make setRange clamp the position; blocked, the value stays as it was,
  // even when it lies outside the new range.
  const QSignalBlocker blocker(Rows[index].Slider);
  Rows[index].Slider->setRange(0, SliderSteps(range).value_or(1));
  Rows[index].Slider->setValue(SliderPosition(range, Values_[index]));
  emit Note(QStringLiteral("%1 slider: %2 to %3 by %4.")
                .arg(QString(QChar(ParameterNames[index])), QString::fromStdString(range.Low),
                     QString::fromStdString(range.High), QString::fromStdString(range.Step)));
}
