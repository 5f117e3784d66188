#include "parameter_panel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include "read_inputs.h"
#include "view.h"

TParameterPanel::TParameterPanel(QWidget* parent) : QWidget(parent) {
  for (int i = 0; i < ParameterCount; ++i) MakeRow(i);
  SetUsed({});
}

void TParameterPanel::MakeRow(int index) {
  TRow& row = Rows[index];
  row.Name = new QLabel(QString(QChar(ParameterNames[index])), this);
  row.Value = new QLineEdit(QStringLiteral("0"), this);
  row.Slider = new QSlider(Qt::Horizontal, this);
  const TSliderRange range;
  row.Low = new QLineEdit(QString::fromStdString(range.Low), this);
  row.High = new QLineEdit(QString::fromStdString(range.High), this);
  row.Step = new QLineEdit(QString::fromStdString(range.Step), this);
  row.Value->setToolTip(QStringLiteral("The value; Enter sets it"));
  row.Low->setToolTip(QStringLiteral("The slider's lowest value"));
  row.High->setToolTip(QStringLiteral("The slider's highest value"));
  row.Step->setToolTip(QStringLiteral("The slider's step"));
  row.Slider->setRange(0, *SliderSteps(range));
  row.Slider->setValue(SliderPosition(range, 0.0));
  connect(row.Slider, &QSlider::valueChanged, this, [this, index](int position) { SliderMoved(index, position); });
  connect(row.Value, &QLineEdit::returnPressed, this, [this, index] { ValueEntered(index); });
  for (QLineEdit* edit : {row.Low, row.High, row.Step})
    connect(edit, &QLineEdit::returnPressed, this, [this, index] { RangeEntered(index); });
}

void TParameterPanel::SetUsed(const std::array<bool, ParameterCount>& used) {
  for (int i = 0; i < ParameterCount; ++i)
    for (QWidget* widget : std::initializer_list<QWidget*>{Rows[i].Name, Rows[i].Value, Rows[i].Slider, Rows[i].Low,
                                                           Rows[i].High, Rows[i].Step})
      widget->setVisible(used[i]);
  PlaceRows();
}

int TParameterPanel::RowsShown() const {
  int shown = 0;
  for (const TRow& row : Rows) shown += !row.Name->isHidden();
  return shown;
}

// Name, value, slider, then the range: low, high, step.
void TParameterPanel::PlaceRows() {
  int top = 0;
  for (TRow& row : Rows) {
    if (row.Name->isHidden()) continue;
    row.Name->setGeometry(0, top + 3, 12, 16);
    row.Value->setGeometry(14, top, 56, 21);
    row.Slider->setGeometry(74, top, 122, 21);
    row.Low->setGeometry(200, top, 42, 21);
    row.High->setGeometry(245, top, 42, 21);
    row.Step->setGeometry(290, top, 42, 21);
    top += RowHeight;
  }
  resize(width(), top);
}

void TParameterPanel::SetValues(const TParameters& values) {
  Values_ = values;
  for (int i = 0; i < ParameterCount; ++i) {
    const QSignalBlocker blocker(Rows[i].Slider);
    Rows[i].Value->setText(QString::fromStdString(BoundText(values[i])));
    Rows[i].Slider->setValue(SliderPosition(RangeOf(i), values[i]));
  }
}

TSliderRange TParameterPanel::RangeOf(int index) const {
  return {Rows[index].Low->text().toStdString(), Rows[index].High->text().toStdString(),
          Rows[index].Step->text().toStdString()};
}

void TParameterPanel::SliderMoved(int index, int position) {
  const std::string text = SliderText(RangeOf(index), position);
  Rows[index].Value->setText(QString::fromStdString(text));
  Values_[index] = static_cast<double>(*ReadBound(text));
  emit ValuesChanged(Values_);
}

void TParameterPanel::ValueEntered(int index) {
  const std::optional<long double> value = ReadBound(Rows[index].Value->text().toStdString());
  if (!value || !std::isfinite(static_cast<double>(*value))) {
    emit Note(QStringLiteral("%1: not a number.").arg(QChar(ParameterNames[index])));
    return;
  }
  Values_[index] = static_cast<double>(*value);
  const QSignalBlocker blocker(Rows[index].Slider);
  Rows[index].Slider->setValue(SliderPosition(RangeOf(index), Values_[index]));
  emit ValuesChanged(Values_);
}

void TParameterPanel::RangeEntered(int index) {
  const std::optional<int> steps = SliderSteps(RangeOf(index));
  if (!steps) {
    emit Note(QStringLiteral("%1: the range needs numbers, low below high and a positive step.")
                  .arg(QChar(ParameterNames[index])));
    return;
  }
  const QSignalBlocker blocker(Rows[index].Slider);
  Rows[index].Slider->setRange(0, *steps);
  Rows[index].Slider->setValue(SliderPosition(RangeOf(index), Values_[index]));
}
