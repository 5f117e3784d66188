#include "control_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

#include "dialogs.h"
#include "parameter_panel.h"
#include "parameters.h"
#include "error_location.h"
#include "messages.h"
#include "picture_file.h"
#include "plotter.h"
#include "read_inputs.h"
#include "session.h"
#include "run_command.h"
#include "view.h"

namespace {

constexpr QPoint PanelPlace{36, 104};
constexpr QSize PanelOuterSize{349, 281};
constexpr QPoint PlanePlace{410, 100};
constexpr int PlaneSize = 500;
constexpr QSize SwatchSize{97, 25};
constexpr int ComboItemHeight = 16;
constexpr QRect StatusPlace{8, 230, 333, 14};
constexpr QRect CertifiedPlace{212, 202, 120, 20}; // beside the swatch
constexpr const char* SessionFilter = "implicurve session (*.json);;All files (*)";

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

QLineEdit* MakeEdit(QWidget* parent, const std::string& text) {
  return new QLineEdit(QString::fromStdString(text), parent);
}

} // namespace

// Nothing is torn down on purpose: the program keeps no data that must be
// saved, a scan's thread may be inside a long evaluation, and destroying the
// windows and Qt's globals from the middle of a command is what could fail.
void EndProgram() {
  std::fflush(nullptr);
  std::quick_exit(0);
}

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
  CertifiedBox = new QCheckBox(QStringLiteral("Certified"), this);
  CertifiedBox->setGeometry(CertifiedPlace);
  CertifiedBox->setToolTip(QStringLiteral("Draw the next curves with interval arithmetic: a pixel is drawn only where "
                                          "the curve may pass, in full colour where it surely does"));
  Parameters = new TParameterPanel(this);

  connect(Button1, &QPushButton::clicked, this, &TControl_Panel::Construction);
  connect(Button2, &QPushButton::clicked, this, &TControl_Panel::Finish);
  connect(Button3, &QPushButton::clicked, this, &TControl_Panel::Clear);
  connect(Button4, &QPushButton::clicked, this, &TControl_Panel::ColorChange);
  connect(ComboBoxEq->lineEdit(), &QLineEdit::returnPressed, this, &TControl_Panel::Construction);
  connect(ComboBoxEq, &QComboBox::editTextChanged, this, &TControl_Panel::ShowParameters);
}

// The labels take no focus; the rest follow the form's tab order.
void TControl_Panel::SetTabOrder() {
  QWidget* const order[] = {Button1, Button2, EditX1, EditX2, EditY1, EditY2,
                            CheckBox1, Button3, Button4, ComboBoxEq};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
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
}

void TControl_Panel::ConnectPlane() {
  TPlaneWindow* plane = Plane.get();
  TPlotter* plotter = Plotter_.get();
  auto sized = [plane] { return QSize(plane->Draw2D.Image1.Width(), plane->Draw2D.Image1.Height()); };
  connect(plane, &TPlaneWindow::DragZoomRequested, this, [=](QPoint from, QPoint to) {
    const QSize size = sized();
    if (const auto window = DragZoom(plotter->View(), size.width(), size.height(), from.x(), from.y(), to.x(), to.y()))
      plotter->ShowWindow(*window);
  });
  connect(plane, &TPlaneWindow::WheelZoomRequested, this, [=](QPointF at, double notches) {
    const QSize size = sized();
    plotter->ShowWindow(ZoomAbout(plotter->View(), size.width(), size.height(), at.x(), at.y(),
                                  std::pow(WheelZoomFactor, notches)));
  });
  connect(plane, &TPlaneWindow::PanRequested, this, [=](QPointF by) {
    const QSize size = sized();
    plotter->ShowWindow(PanBy(plotter->View(), size.width(), size.height(), by.x(), by.y()));
  });
  connect(plane, &TPlaneWindow::BackRequested, plotter, &TPlotter::Back);
  connect(plane, &TPlaneWindow::ForwardRequested, plotter, &TPlotter::Forward);
  connect(plane, &TPlaneWindow::HomeRequested, plotter, &TPlotter::Home);
  connect(plane, &TPlaneWindow::StopRequested, this, &TControl_Panel::StopDrawing);
  connect(plane, &TPlaneWindow::SaveRequested, this, &TControl_Panel::SavePicture);
  connect(plane, &TPlaneWindow::CopyRequested, this, &TControl_Panel::CopyPicture);
  connect(plane, &TPlaneWindow::SaveSessionRequested, this, &TControl_Panel::SaveSession);
  connect(plane, &TPlaneWindow::OpenSessionRequested, this, [this] { OpenSession(); });
  connect(plane, &TPlaneWindow::CursorMoved, this, &TControl_Panel::ShowCursor);
  connect(plane, &TPlaneWindow::CursorLeft, this, [this] { StatusLine->setText(LastStatus); });
  connect(plane, &TPlaneWindow::Resized, this, [plotter](QSize size) {
    plotter->Resize(size.width(), size.height());
  });
  connect(plotter, &TPlotter::ViewChanged, this, &TControl_Panel::ShowView);
  connect(plotter, &TPlotter::Status, this, &TControl_Panel::ShowStatus);
  connect(plotter, &TPlotter::StartMessage, this, &TControl_Panel::PointAtError);
  connect(Parameters, &TParameterPanel::ValuesChanged, plotter, &TPlotter::SetParameters);
  connect(Parameters, &TParameterPanel::Note, this, &TControl_Panel::ShowStatus);
  AddShortcuts(this);
  AddShortcuts(plane);
  auto* copy = new QShortcut(QKeySequence::Copy, plane);
  connect(copy, &QShortcut::activated, this, &TControl_Panel::CopyPicture);
}

// The keys that work in both windows.
void TControl_Panel::AddShortcuts(QWidget* window) {
  auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  connect(stop, &QShortcut::activated, this, &TControl_Panel::StopDrawing);
  auto* save = new QShortcut(QKeySequence::Save, window);
  connect(save, &QShortcut::activated, this, &TControl_Panel::SavePicture);
  auto* saveSession = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window);
  connect(saveSession, &QShortcut::activated, this, &TControl_Panel::SaveSession);
  auto* open = new QShortcut(QKeySequence::Open, window);
  connect(open, &QShortcut::activated, this, [this] { OpenSession(); });
}

void TControl_Panel::ShowPanel() {
  ClientSize = PanelOuterSize;
  show();
  // The outer size includes the frame, which is known only once shown.
  const QSize frame = frameGeometry().size() - size();
  if (!frame.isNull()) ClientSize = PanelOuterSize - frame;
  ShowParameters();
}

// The section of the parameters the equation uses, below everything else;
// the panel grows by its height, and keeps its size when none is used.
void TControl_Panel::ShowParameters() {
  if (const auto used = UsedParameters(ComboBoxEq->currentText().toStdString())) Parameters->SetUsed(*used);
  if (ClientSize.isEmpty()) return; // not shown yet
  Parameters->setGeometry(8, ClientSize.height(), ClientSize.width() - 16, Parameters->height());
  const int rows = Parameters->RowsShown();
  resize(ClientSize.width(), ClientSize.height() + (rows ? rows * TParameterPanel::RowHeight + 4 : 0));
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

void TControl_Panel::Construction() {
  RunCommand(Dialogs, [this] {
    const TPanelInputs inputs = ReadPanel();
    StartInputs = inputs;
    if (!ReadInputs(inputs, Draw2D(), EquationText)) {
      Dialogs.ShowErrorBox(QString::fromLatin1(ErrorCaption), QString::fromUtf8(Messages::BadNumber));
      PointAtError(Messages::BadNumber, {});
      return;
    }
    TCurve curve;
    curve.Equation = EquationText;
    curve.Colour = {Draw2D().CurveRed, Draw2D().CurveGreen, Draw2D().CurveBlue};
    curve.ShowAxes = inputs.ShowAxes;
    curve.Params = Parameters->Values();
    curve.Mode = CertifiedBox->isChecked() ? TDrawMode::Certified : TDrawMode::SignChange;
    Plotter_->Start(curve, {Draw2D().XMin, Draw2D().XMax, Draw2D().YMin, Draw2D().YMax});
  });
}

void TControl_Panel::Finish() {
  Plane->hide();
  EndProgram();
}

void TControl_Panel::Clear() {
  RunCommand(Dialogs, [this] { Plotter_->Clear(); });
}

QColor TControl_Panel::CurveColour() {
  return QColor(Draw2D().CurveRed, Draw2D().CurveGreen, Draw2D().CurveBlue);
}

void TControl_Panel::ColorChange() {
  RunCommand(Dialogs, [this] {
    if (const std::optional<QColor> accepted = Dialogs.PickColor(CurveColour())) {
      Draw2D().CurveRed = static_cast<std::uint8_t>(accepted->red());
      Draw2D().CurveGreen = static_cast<std::uint8_t>(accepted->green());
      Draw2D().CurveBlue = static_cast<std::uint8_t>(accepted->blue());
    }
    PaintSwatch();
  });
}

void TControl_Panel::PaintSwatch() {
  QPixmap swatch(SwatchSize);
  swatch.fill(CurveColour());
  ColorIndicator->setPixmap(swatch);
}

void TControl_Panel::StopDrawing() { Plotter_->Stop(); }

void TControl_Panel::SavePicture() {
  const std::optional<QString> path =
      Dialogs.AskSavePath(QStringLiteral("Save Picture As"), QString::fromLatin1(PictureFilter));
  if (!path) return;
  const QString problem = ::SavePicture(Draw2D().Image1, *path);
  if (!problem.isEmpty()) Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), problem);
  else ShowStatus(QStringLiteral("Saved %1.").arg(*path));
}

void TControl_Panel::SaveSession() {
  const std::optional<QString> path = Dialogs.AskSavePath(QStringLiteral("Save Session As"), QString::fromLatin1(SessionFilter));
  if (!path) return;
  const std::string problem = ::SaveSession(path->toStdString(), Plotter_->Session());
  if (!problem.empty()) Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), QString::fromStdString(problem) + u'.');
  else ShowStatus(QStringLiteral("Saved %1.").arg(*path));
}

void TControl_Panel::OpenSession(const QString& given) {
  const std::optional<QString> path =
      given.isEmpty() ? Dialogs.AskOpenPath(QStringLiteral("Open Session"), QString::fromLatin1(SessionFilter)) : given;
  if (!path) return;
  const TSessionRead read = ReadSessionFile(path->toStdString());
  if (!read.Problem.empty()) {
    Dialogs.ShowErrorBox(QString::fromLatin1(ApplicationTitle), QString::fromStdString(read.Problem));
    return;
  }
  const TSession& session = read.Session;
  if (!session.Curves.empty()) {
    ComboBoxEq->setEditText(QString::fromStdString(session.Curves.back().Equation));
    Parameters->SetValues(session.Curves.back().Params);
  }
  Plotter_->Load(session);
  Plane->resize(session.Width, session.Height);
}

void TControl_Panel::CopyPicture() {
  QGuiApplication::clipboard()->setImage(RasterImage(Draw2D().Image1));
  ShowStatus(QStringLiteral("Picture copied."));
}

void TControl_Panel::ShowView(const TWindow& window) {
  EditX1->setText(QString::fromStdString(BoundText(window.XMin)));
  EditX2->setText(QString::fromStdString(BoundText(window.XMax)));
  EditY1->setText(QString::fromStdString(BoundText(window.YMin)));
  EditY2->setText(QString::fromStdString(BoundText(window.YMax)));
}

// Selects the character the message points at, or the bound's text, and
// says where on the status line (columns counted from 1, as editors do).
void TControl_Panel::PointAtError(const std::string& message, const TVariables& at) {
  const TErrorLocation location = LocateError(message, StartInputs, at);
  QString where;
  if (location.Place == TErrorPlace::Bound) {
    QLineEdit* edits[] = {EditX1, EditX2, EditY1, EditY2};
    QLineEdit* edit = edits[location.Bound];
    edit->setFocus();
    edit->selectAll();
    const char* names[] = {"x from", "x to", "y from", "y to"};
    where = QStringLiteral("%1, column %2").arg(QString::fromLatin1(names[location.Bound])).arg(location.Column + 1);
  } else if (location.Place == TErrorPlace::Equation) {
    QLineEdit* edit = ComboBoxEq->lineEdit();
    ComboBoxEq->setFocus();
    const int column = std::min(location.Column, static_cast<int>(edit->text().size()));
    if (column < edit->text().size()) edit->setSelection(column, 1);
    else edit->setCursorPosition(column);
    where = QStringLiteral("column %1").arg(location.Column + 1);
    if (location.AtPoint)
      where += QStringLiteral(" at x = %1, y = %2")
                   .arg(QString::fromStdString(BoundText(at.VarX)), QString::fromStdString(BoundText(at.VarY)));
  }
  if (!where.isEmpty()) ShowStatus(QString::fromStdString(message) + QStringLiteral(": ") + where);
}

void TControl_Panel::ShowStatus(const QString& text) {
  LastStatus = text;
  StatusLine->setText(text);
}

// The world point of the pixel's upper-left corner, as the drag zoom takes it.
void TControl_Panel::ShowCursor(QPoint at) {
  if (Plotter_->Drawing()) return;
  const TWindow& view = Plotter_->View();
  const TRaster& raster = Draw2D().Image1;
  if (raster.Width() == 0 || raster.Height() == 0) return;
  const double x = view.XMin + (view.XMax - view.XMin) * at.x() / raster.Width();
  const double y = view.YMax - (view.YMax - view.YMin) * at.y() / raster.Height();
  StatusLine->setText(QStringLiteral("x = %1, y = %2").arg(x, 0, 'g', 6).arg(y, 0, 'g', 6));
}
