#include "gui/control_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QUndoStack>

#include "engine/messages.h"
#include "gui/curve_commands.h"
#include "gui/curve_list_panel.h"
#include "gui/dialogs.h"
#include "gui/parameter_panel.h"
#include "gui/plain_text.h"
#include "gui/plotter.h"
#include "gui/run_command.h"
#include "scan/parameters.h"
#include "scan/read_inputs.h"

namespace {

constexpr QPoint PanelPlace{36, 104};
constexpr QSize PanelOuterSize{349, 281};
constexpr QPoint PlanePlace{410, 100};
constexpr int PlaneSize = 500;
constexpr QSize SwatchSize{97, 25};
constexpr int ComboItemHeight = 16;
constexpr QRect StatusPlace{8, 230, 333, 14};
constexpr QRect CertifiedPlace{212, 202, 120, 20}; // beside the swatch

// The form's font and the larger one of the labels, the check box and the
// equation box; the family named is rarely installed, so the nearest
// sans-serif face stands in.
QFont PanelFont(int pixelSize) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

template <typename TWidget>
TWidget* Place(TWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(left, top, width, height);
  return widget;
}

// A label at its place; like the form's static texts it grows to show its
// whole text when the stand-in font is wider than the one the sizes were made for.
QLabel* PlaceLabel(QWidget* parent, const char* text, int left, int top, int width, int height) {
  auto* label = Place(new QLabel(QString::fromLatin1(text), parent), left, top, width, height);
  label->setFont(PanelFont(15));
  label->resize(std::max(width, label->sizeHint().width()), height);
  return label;
}

// A bound's edit is narrow: its tooltip shows the whole text, as plain text
// whatever the user typed.
QLineEdit* MakeEdit(QWidget* parent, const std::string& text) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  auto showWhole = [edit](const QString& whole) { edit->setToolTip(PlainToolTip(whole)); };
  QObject::connect(edit, &QLineEdit::textChanged, edit, showWhole);
  showWhole(edit->text());
  return edit;
}

} // namespace

// The loop ends once the command that asked has returned; the windows then
// go in order, and the plotter's render thread, asked to stop, is joined as
// its rows look at the stop every few corners.
void EndProgram() { QCoreApplication::exit(0); }

TControl_Panel::TControl_Panel(TDialogs& dialogs) : Dialogs(dialogs) {
  setWindowTitle(QStringLiteral("Control_Panel"));
  setFont(PanelFont(10));
  CreateControls();
  SetTabOrder();
  move(PanelPlace);
  resize(PanelOuterSize);
  Button1->setFocus();
  SetDraw2D();
}

TControl_Panel::~TControl_Panel() = default;

void TControl_Panel::CreateControls() {
  const TPanelInputs defaults;
  Button1 = Place(new QPushButton(QStringLiteral("Start"), this), 7, 7, 65, 26);
  Button3 = Place(new QPushButton(QStringLiteral("Clear"), this), 80, 8, 65, 25);
  Button2 = Place(new QPushButton(QStringLiteral("Exit"), this), 157, 7, 59, 26);

  ComboBoxEq = Place(new QComboBox(this), 12, 44, 253, 24);
  ComboBoxEq->setFont(PanelFont(15));
  ComboBoxEq->setEditable(true);
  ComboBoxEq->setInsertPolicy(QComboBox::NoInsert);
  for (const char* equation : PresetEquations) ComboBoxEq->addItem(QString::fromUtf8(equation));
  for (int i = 0; i < ComboBoxEq->count(); ++i) ComboBoxEq->setItemData(i, QSize(0, ComboItemHeight), Qt::SizeHintRole);
  ComboBoxEq->setEditText(QString::fromStdString(defaults.Equation));
  ComboBoxEq->lineEdit()->setCursorPosition(0); // show the equation's start
  // Inline completion would turn a typed "x^2-y" into a preset: typed text
  // stays as typed.
  ComboBoxEq->setCompleter(nullptr);

  StaticText1 = PlaceLabel(this, "= 0", 271, 49, 21, 20);
  StaticText5 = PlaceLabel(this, "Scale", 13, 91, 39, 20);
  StaticText2 = PlaceLabel(this, "x", 13, 117, 10, 20);
  EditX1 = Place(MakeEdit(this, defaults.EditX1), 26, 117, 40, 21);
  EditX2 = Place(MakeEdit(this, defaults.EditX2), 78, 117, 40, 21);
  StaticText7 = PlaceLabel(this, "y", 137, 116, 11, 20);
  EditY1 = Place(MakeEdit(this, defaults.EditY1), 150, 116, 39, 21);
  EditY2 = Place(MakeEdit(this, defaults.EditY2), 202, 116, 39, 21);

  CheckBox1 = Place(new QCheckBox(QStringLiteral("Show Axes"), this), 13, 150, 163, 20);
  CheckBox1->setFont(PanelFont(15));
  CheckBox1->setChecked(defaults.ShowAxes);

  Button4 = Place(new QPushButton(QStringLiteral("Curve Color"), this), 8, 200, 89, 25);
  ColorIndicator = Place(new QLabel(this), 104, 200, SwatchSize.width(), SwatchSize.height());
  StatusLine = new QLabel(this);
  StatusLine->setGeometry(StatusPlace);
  StatusLine->setTextFormat(Qt::PlainText); // it shows equations and paths
  CertifiedBox = new QCheckBox(QStringLiteral("Certified"), this);
  CertifiedBox->setGeometry(CertifiedPlace);
  CertifiedBox->setToolTip(QStringLiteral("Draw the next curves with interval arithmetic: a pixel is drawn only where "
                                          "the curve may pass, in full colour where it surely does"));
  Parameters = new TParameterPanel(this);
  CurveList = new TCurveListPanel(this);
  Undo = new QUndoStack(this);

  connect(Button1, &QPushButton::clicked, this, &TControl_Panel::Construction);
  connect(Button2, &QPushButton::clicked, this, &TControl_Panel::Finish);
  connect(Button3, &QPushButton::clicked, this, &TControl_Panel::Clear);
  connect(Button4, &QPushButton::clicked, this, &TControl_Panel::ColorChange);
  connect(ComboBoxEq->lineEdit(), &QLineEdit::returnPressed, this, &TControl_Panel::Construction);
  connect(ComboBoxEq, &QComboBox::editTextChanged, this, &TControl_Panel::ShowParameters);
}

// The labels take no focus; the rest follow the panel from top to bottom,
// left to right, the parameters' rows last.
void TControl_Panel::SetTabOrder() {
  std::vector<QWidget*> order = {Button1, Button3, Button2,   ComboBoxEq, EditX1,      EditX2,
                                 EditY1,  EditY2,  CheckBox1, Button4,    CertifiedBox};
  for (const TParameterPanel::TRow& row : Parameters->Rows)
    order.insert(order.end(), {row.Value, row.Slider, row.Low, row.High, row.Step});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void TControl_Panel::SetDraw2D() {
  Plane = std::make_unique<TPlaneWindow>();
  Plane->move(PlanePlace);
  Plane->resize(PlaneSize, PlaneSize);
  Draw2D().SetPlaneSize(PlaneSize, PlaneSize);
  Draw2D().FillPlane(255, 255, 255);
  Plane->setWindowTitle(QStringLiteral("Implicit Curve f(x,y)=0"));
  Plane->show();
  Draw2D().CurveRed = StartCurveRed;
  Draw2D().CurveGreen = StartCurveGreen;
  Draw2D().CurveBlue = StartCurveBlue;
  PaintSwatch();
  Plotter_ = std::make_unique<TPlotter>(Draw2D(), Dialogs);
  ConnectPlane();
  ConnectCurveList();
  Prefs = LoadPreferences();
  Plotter_->Language = Prefs.Messages;
  CertifiedBox->setChecked(Prefs.NewCurvesCertified);
}

void TControl_Panel::ShowPanel() {
  ClientSize = PanelOuterSize;
  show();
  // The outer size includes the frame, which is known only once shown.
  const QSize frame = frameGeometry().size() - size();
  if (!frame.isNull()) ClientSize = PanelOuterSize - frame;
  ShowParameters();
}

// The section of the parameters the equation uses, below the described
// controls (see LayOutSections).
void TControl_Panel::ShowParameters() {
  if (const auto used = UsedParameters(ComboBoxEq->currentText().toStdString())) Parameters->SetUsed(*used);
  LayOutSections();
}

TPanelInputs TControl_Panel::ReadPanel() const {
  TPanelInputs inputs;
  inputs.EditX1 = EditX1->text().toStdString();
  inputs.EditX2 = EditX2->text().toStdString();
  inputs.EditY1 = EditY1->text().toStdString();
  inputs.EditY2 = EditY2->text().toStdString();
  inputs.Equation = ComboBoxEq->currentText().toStdString();
  inputs.ShowAxes = CheckBox1->isChecked();
  return inputs;
}

void TControl_Panel::Run(const std::function<void()>& command) {
  const QString fault = RunCommand(Dialogs, command);
  if (!fault.isEmpty()) ShowStatus(fault);
}

void TControl_Panel::Construction() {
  Run([this] {
    const TPanelInputs inputs = ReadPanel();
    StartInputs = inputs;
    const std::optional<TStartText> start = ReadStart(inputs);
    if (!start) {
      Dialogs.ShowErrorBox(QString::fromLatin1(ErrorCaption),
                           QString::fromStdString(ShownMessage(Messages::BadNumber, Prefs.Messages)));
      PointAtError(Messages::BadNumber, {});
      return;
    }
    EquationText = start->Equation;
    TCurve curve;
    curve.Equation = EquationText;
    curve.Colour = {Draw2D().CurveRed, Draw2D().CurveGreen, Draw2D().CurveBlue};
    curve.ShowAxes = inputs.ShowAxes;
    curve.Params = Parameters->Values();
    curve.Mode = StartMode(EquationText, CertifiedBox->isChecked());
    curve.AxesStyle = Prefs.Axes;
    const TWindow& typed = start->Window;
    const TWindow window = AspectWindow(Prefs.Aspect, typed, Draw2D().Image1.Width(), Draw2D().Image1.Height());
    Plotter_->Start(curve, window);
    if (window != typed) ShowView(window); // the edits show the widened window
    PointAtEqualBounds(typed);
  });
}

// Equal bounds end the Start with the division's fault box, which does not
// say which bounds: the "to" edit of the pair is selected and the status line
// names them.
void TControl_Panel::PointAtEqualBounds(const TWindow& typed) {
  QLineEdit* edit = nullptr;
  if (typed.XMin == typed.XMax)
    edit = EditX2;
  else if (typed.YMin == typed.YMax)
    edit = EditY2;
  if (edit == nullptr) return;
  edit->setFocus();
  edit->selectAll();
  ShowStatus(edit == EditX2 ? QStringLiteral("x from equals x to") : QStringLiteral("y from equals y to"));
}

void TControl_Panel::Finish() {
  Plane->hide();
  EndProgram();
}

// A Clear that forgets curves can be undone; one of an empty list only
// whitens the plane.
void TControl_Panel::Clear() {
  Run([this] {
    if (Plotter_->Listed().empty())
      Plotter_->Clear();
    else
      Undo->push(new TClearCommand(*Plotter_));
  });
}

QColor TControl_Panel::CurveColour() { return QColor(Draw2D().CurveRed, Draw2D().CurveGreen, Draw2D().CurveBlue); }

void TControl_Panel::ColorChange() {
  Run([this] {
    const std::optional<QColor> accepted = Dialogs.PickColor(CurveColour());
    if (accepted) {
      Draw2D().CurveRed = static_cast<std::uint8_t>(accepted->red());
      Draw2D().CurveGreen = static_cast<std::uint8_t>(accepted->green());
      Draw2D().CurveBlue = static_cast<std::uint8_t>(accepted->blue());
    }
    PaintSwatch();
    const QColor colour = CurveColour();
    ShowStatus(QStringLiteral("Curve colour %1%2, %3, %4.")
                   .arg(accepted ? QString() : QStringLiteral("unchanged: "))
                   .arg(colour.red())
                   .arg(colour.green())
                   .arg(colour.blue()));
  });
}

void TControl_Panel::PaintSwatch() {
  QPixmap swatch(SwatchSize);
  swatch.fill(CurveColour());
  ColorIndicator->setPixmap(swatch);
}
