#include "gui/control_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QUndoStack>

#include "engine/messages.h"
#include "engine/relation.h"
#include "gui/coarse_preview.h"
#include "gui/curve_commands.h"
#include "gui/curve_list_edits.h"
#include "gui/curve_list_panel.h"
#include "gui/dialogs.h"
#include "gui/file_commands.h"
#include "gui/parameter_panel.h"
#include "gui/plain_text.h"
#include "gui/plane_gestures.h"
#include "gui/plotter.h"
#include "gui/point_tracer.h"
#include "gui/points_panel.h"
#include "gui/preferences_dialog.h"
#include "gui/run_command.h"
#include "gui/shortcut_list.h"
#include "points/point_marker.h"
#include "points/point_text.h"
#include "render/points_output.h"
#include "scan/error_location.h"
#include "scan/parameters.h"
#include "scan/read_inputs.h"
#include "scan/view.h"

namespace {

constexpr QPoint PanelPlace{36, 104};
constexpr QSize PanelOuterSize{349, 281};
constexpr QPoint PlanePlace{410, 100};
constexpr int PlaneSize = 500;
constexpr QSize SwatchSize{97, 25};
constexpr int ComboItemHeight = 16;
constexpr QRect StatusPlace{8, 230, 333, 14};
constexpr QRect CertifiedPlace{212, 202, 120, 20};  // beside the swatch
constexpr QRect ShowPointsPlace{212, 150, 120, 20}; // beside Show Axes, above Certified

// The form's font and the larger one of the labels, the check box and the
// equation box; the family named is rarely installed, so the nearest
// sans-serif face stands in.
QFont PanelFont(int pixelSize) {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  return font;
}

// The bound edits' widths on the form: those of y are a pixel narrower.
int BoundEditWidth(bool y) { return y ? 39 : 40; }

// Wide enough for a 12-character number in the edit's font, with its frame
// and margins: the width of the bound edit being typed in.
int TypingWidth(const QLineEdit& edit) {
  return edit.fontMetrics().horizontalAdvance(QStringLiteral("-0.000000000")) + 12;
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

// The equation box with the presets; it shows the equation's start.
QComboBox* SetUpEquationBox(QComboBox* box, const std::string& text) {
  box->setFont(PanelFont(15));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  for (const char* equation : PresetEquations) box->addItem(QString::fromUtf8(equation));
  for (int i = 0; i < box->count(); ++i) box->setItemData(i, QSize(0, ComboItemHeight), Qt::SizeHintRole);
  box->setEditText(QString::fromStdString(text));
  box->lineEdit()->setCursorPosition(0);
  // Inline completion would turn a typed "x^2-y" into a preset: typed text
  // stays as typed.
  box->setCompleter(nullptr);
  return box;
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
  Form.Button1->setFocus();
  SetDraw2D();
}

// The edits' focus may change as the widgets go: the panel no longer lays
// them out.
TControl_Panel::~TControl_Panel() { disconnect(qApp, &QApplication::focusChanged, this, nullptr); }

void TControl_Panel::CreateControls() {
  const TPanelInputs defaults;
  Form.Button1 = Place(new QPushButton(QStringLiteral("Start"), this), 7, 7, 65, 26);
  Form.Button3 = Place(new QPushButton(QStringLiteral("Clear"), this), 80, 8, 65, 25);
  Form.Button2 = Place(new QPushButton(QStringLiteral("Exit"), this), 157, 7, 59, 26);

  Form.ComboBoxEq = SetUpEquationBox(Place(new QComboBox(this), 12, 44, 253, 24), defaults.Equation);

  Form.StaticText1 = PlaceLabel(this, "= 0", 271, 49, 21, 20);
  Form.StaticText5 = PlaceLabel(this, "Scale", 13, 91, 39, 20);
  Form.StaticText2 = PlaceLabel(this, "x", 13, 117, 10, 20);
  Form.EditX1 = Place(MakeEdit(this, defaults.EditX1), 26, 117, 40, 21);
  Form.EditX2 = Place(MakeEdit(this, defaults.EditX2), 78, 117, 40, 21);
  Form.StaticText7 = PlaceLabel(this, "y", 137, 116, 11, 20);
  Form.EditY1 = Place(MakeEdit(this, defaults.EditY1), 150, 116, 39, 21);
  Form.EditY2 = Place(MakeEdit(this, defaults.EditY2), 202, 116, 39, 21);

  Form.CheckBox1 = Place(new QCheckBox(QStringLiteral("Show Axes"), this), 13, 150, 163, 20);
  Form.CheckBox1->setFont(PanelFont(15));
  Form.CheckBox1->setChecked(defaults.ShowAxes);

  Form.Button4 = Place(new QPushButton(QStringLiteral("Curve Color"), this), 8, 200, 89, 25);
  Form.ColorIndicator = Place(new QLabel(this), 104, 200, SwatchSize.width(), SwatchSize.height());
  Form.StatusLine = new QLabel(this);
  Form.StatusLine->setGeometry(StatusPlace);
  Form.StatusLine->setTextFormat(Qt::PlainText); // it shows equations and paths
  Form.StatusLine->setWordWrap(true);            // a long note wraps, its lines pushing the sections down
  Form.StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Form.DrawCertified = new QPushButton(QStringLiteral("Draw certified"), this);
  Form.DrawCertified->setToolTip(
      QStringLiteral("Draw this curve again with interval arithmetic, only where it is defined"));
  Form.DrawCertified->hide();
  Form.CertifiedBox = new QCheckBox(QStringLiteral("Certified"), this);
  Form.CertifiedBox->setGeometry(CertifiedPlace);
  Form.CertifiedBox->setToolTip(
      QStringLiteral("Draw the next curves with interval arithmetic: a pixel is drawn only where "
                     "the curve may pass, in full colour where it surely does"));
  Form.Parameters = new TParameterPanel(this);
  Form.CurveScroll = new QScrollArea(this);
  Form.CurveScroll->setFrameShape(QFrame::NoFrame);
  Form.CurveScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Form.CurveList = new TCurveListPanel(Form.CurveScroll);
  Form.CurveScroll->setWidget(Form.CurveList);
  Form.CurveScroll->hide();
  Form.Undo = new QUndoStack(this);
  Form.ShowPoints = new QCheckBox(QStringLiteral("Show points"), this);
  Form.ShowPoints->setGeometry(ShowPointsPlace);
  Form.ShowPoints->setToolTip(
      QStringLiteral("Mark where the curves cross each other and the axes and where their tangent is level or "
                     "upright, each proven; hold Shift over the plane to trace the nearest curve"));
  Form.Points = new TPointsPanel(this);
  Form.Points->hide();

  connect(Form.Button1, &QPushButton::clicked, this, &TControl_Panel::Construction);
  connect(Form.Button2, &QPushButton::clicked, this, &TControl_Panel::Finish);
  connect(Form.Button3, &QPushButton::clicked, this, &TControl_Panel::Clear);
  connect(Form.Button4, &QPushButton::clicked, this, &TControl_Panel::ColorChange);
  connect(Form.DrawCertified, &QPushButton::clicked, this, &TControl_Panel::DrawCurveCertified);
  connect(Form.ComboBoxEq->lineEdit(), &QLineEdit::returnPressed, this, &TControl_Panel::Construction);
  for (QLineEdit* edit : {Form.EditX1, Form.EditX2, Form.EditY1, Form.EditY2})
    connect(edit, &QLineEdit::returnPressed, this, &TControl_Panel::Construction);
  // The bound edit being typed in widens over its neighbours; the others,
  // and it again once left, keep the form's places, showing a long number's
  // start.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
    QLineEdit* bounds[] = {Form.EditX1, Form.EditX2, Form.EditY1, Form.EditY2};
    const auto left = std::ranges::find(bounds, before), entered = std::ranges::find(bounds, now);
    if (left != std::end(bounds)) (*left)->setCursorPosition(0);
    if ((left != std::end(bounds) || entered != std::end(bounds)) && !ClientSize.isEmpty()) PlaceSections(height());
  });
  connect(Form.ComboBoxEq, &QComboBox::editTextChanged, this, &TControl_Panel::ShowParameters);
  connect(Form.ComboBoxEq, &QComboBox::editTextChanged, this, &TControl_Panel::ShowEqualsZero);
}

// The labels take no focus; the rest follow the panel from top to bottom,
// left to right, the parameters' rows last.
void TControl_Panel::SetTabOrder() {
  std::vector<QWidget*> order = {Form.Button1,   Form.Button3, Form.Button2,      Form.ComboBoxEq,
                                 Form.EditX1,    Form.EditX2,  Form.EditY1,       Form.EditY2,
                                 Form.CheckBox1, Form.Button4, Form.CertifiedBox, Form.ShowPoints};
  for (const TParameterPanel::TRow& row : Form.Parameters->Rows)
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
  ConnectPoints();
  Prefs = LoadPreferences();
  Files->PointCoordinates = Prefs.PointCoordinates;
  Plotter_->Language = ShownLanguage(Prefs);
  Gestures->SetAspect(Prefs.Aspect);
  Form.CertifiedBox->setChecked(Prefs.NewCurvesCertified);
  if (Prefs.PaletteColours) ShowPaletteColour();
}

void TControl_Panel::ShowPanel() {
  ClientSize = PanelOuterSize;
  show();
  // The outer size includes the frame, which is known only once shown.
  const QSize frame = frameGeometry().size() - size();
  if (!frame.isNull()) ClientSize = PanelOuterSize - frame;
  setMinimumWidth(ClientSize.width());
  resize(ClientSize);
  ShowParameters();
}

// The section of the parameters the equation box and the listed curves use,
// below the described controls (see LayOutSections). While the box holds a
// text that does not read, its rows stay those of its last text that did.
void TControl_Panel::ShowParameters() {
  if (const auto used = UsedParameters(Form.ComboBoxEq->currentText().toStdString())) BoxParameters = *used;
  ShowListParameters();
}

void TControl_Panel::ShowListParameters() {
  std::array<bool, ParameterCount> shown = BoxParameters;
  for (const TPlotter::TListed& listed : Plotter_->Listed())
    if (const auto used = UsedParameters(*listed.Reading))
      for (std::size_t i = 0; i < ParameterCount; ++i) shown[i] = shown[i] || (*used)[i];
  Form.Parameters->SetUsed(shown);
  LayOutSections();
}

// "= 0" would be wrong beside a relation the user typed.
void TControl_Panel::ShowEqualsZero() {
  const TRelation relation = ReadRelation(Form.ComboBoxEq->currentText().toStdString());
  Form.StaticText1->setVisible(relation.Sign == TRelationSign::None);
}

TPanelInputs TControl_Panel::ReadPanel() const {
  TPanelInputs inputs;
  // A decimal comma reads as a point, as in the equation's numbers.
  const auto bound = [](const QLineEdit* edit) { return edit->text().replace(u',', u'.').toStdString(); };
  inputs.EditX1 = bound(Form.EditX1);
  inputs.EditX2 = bound(Form.EditX2);
  inputs.EditY1 = bound(Form.EditY1);
  inputs.EditY2 = bound(Form.EditY2);
  inputs.Equation = Form.ComboBoxEq->currentText().toStdString();
  inputs.ShowAxes = Form.CheckBox1->isChecked();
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
                           QString::fromStdString(ShownMessage(Messages::BadNumber, ShownLanguage(Prefs))));
      PointAtError(Messages::BadNumber, {});
      return;
    }
    EquationText = start->Equation;
    TCurve curve;
    curve.Equation = EquationText;
    curve.Colour = {Draw2D().CurveRed, Draw2D().CurveGreen, Draw2D().CurveBlue};
    curve.ShowAxes = inputs.ShowAxes;
    curve.Params = Form.Parameters->Values();
    curve.Mode = Form.CertifiedBox->isChecked() ? TDrawMode::Certified : TDrawMode::SignChange; // or a region
    curve.AxesStyle = Prefs.Axes;
    const TWindow& typed = start->Window;
    const TWindow window = AspectWindow(Prefs.Aspect, typed, Draw2D().Image1.Width(), Draw2D().Image1.Height());
    Plotter_->Start(curve, window);
    if (Prefs.PaletteColours) {
      ++PaletteNext;
      ShowPaletteColour();
    }
    if (window != typed) ShowView(window); // the edits show the widened window
  });
}

// Equal or reversed bounds end the Start with the scan's fault box, which
// does not say which bounds: the "to" edit of the pair is selected and the
// status line names them.
void TControl_Panel::PointAtBounds(const TWindow& typed) {
  const std::string problem = BoundOrderProblem(typed);
  if (problem.empty()) return;
  QLineEdit* edit = problem[0] == 'x' ? Form.EditX2 : Form.EditY2;
  edit->setFocus();
  edit->selectAll();
  ShowStatus(QString::fromStdString(problem));
}

void TControl_Panel::Finish() {
  Plane->hide();
  EndProgram();
}

// A Clear that forgets curves can be undone; one of an empty list only
// whitens the plane.
void TControl_Panel::Clear() {
  Run([this] {
    if (Prefs.PaletteColours) {
      PaletteNext = 0;
      ShowPaletteColour();
    }
    if (Plotter_->Listed().empty())
      Plotter_->Clear();
    else
      Form.Undo->push(new TClearCommand(*Plotter_));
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
  Form.ColorIndicator->setPixmap(swatch);
}

void TControl_Panel::ConnectPlane() {
  TPlaneWindow* plane = Plane.get();
  TPlotter* plotter = Plotter_.get();
  Gestures = std::make_unique<TPlaneGestures>(*plane, *plotter);
  Files = std::make_unique<TFileCommands>(Dialogs, *plotter, *plane);
  connect(Files.get(), &TFileCommands::Status, this, &TControl_Panel::ShowStatus);
  connect(Files.get(), &TFileCommands::LastCurveOpened, this, &TControl_Panel::ShowOpenedCurve);
  ConnectPlaneMenu();
  connect(plane, &TPlaneWindow::CursorMoved, this, &TControl_Panel::ShowCursor);
  connect(plane, &TPlaneWindow::CursorLeft, this, [this] { Form.StatusLine->setText(LastStatus); });
  connect(plotter, &TPlotter::ViewChanged, this, &TControl_Panel::ShowView);
  connect(plotter, &TPlotter::Status, this, &TControl_Panel::ShowStatus);
  connect(plotter, &TPlotter::StartMessage, this, &TControl_Panel::PointAtError);
  connect(plotter, &TPlotter::StartFault, this, [this] {
    if (const std::optional<TStartText> start = ReadStart(StartInputs)) PointAtBounds(start->Window);
  });
  connect(Form.Parameters, &TParameterPanel::ValuesChanged, plotter, &TPlotter::SetParameters);
  Preview = std::make_unique<TCoarsePreview>(*plotter, Draw2D());
  connect(Form.Parameters, &TParameterPanel::ValuesPreviewed, Preview.get(), &TCoarsePreview::Preview);
  connect(Form.Parameters, &TParameterPanel::Note, this, &TControl_Panel::ShowStatus);
  AddShortcuts(this);
  AddShortcuts(plane);
  auto* copy = new QShortcut(QKeySequence::Copy, plane);
  connect(copy, &QShortcut::activated, this, &TControl_Panel::CopyPicture);
  auto* showPanel = new QShortcut(QKeySequence(ShowPanelKey), plane);
  connect(showPanel, &QShortcut::activated, this, &TControl_Panel::ShowPanelAgain);
}

// The plane's menu and keys that are the panel's commands.
void TControl_Panel::ConnectPlaneMenu() {
  TPlaneWindow* plane = Plane.get();
  connect(plane, &TPlaneWindow::ShortcutsRequested, this,
          [this] { Dialogs.ShowNote(QStringLiteral("Keyboard Shortcuts"), ShortcutListText()); });
  connect(plane, &TPlaneWindow::StopRequested, this, &TControl_Panel::StopDrawing);
  connect(plane, &TPlaneWindow::SaveRequested, this, &TControl_Panel::SavePicture);
  connect(plane, &TPlaneWindow::CopyRequested, this, &TControl_Panel::CopyPicture);
  connect(plane, &TPlaneWindow::SaveSessionRequested, this, &TControl_Panel::SaveSession);
  connect(plane, &TPlaneWindow::OpenSessionRequested, this, [this] { OpenSession(); });
  connect(plane, &TPlaneWindow::ShowPanelRequested, this, &TControl_Panel::ShowPanelAgain);
  connect(plane, &TPlaneWindow::PreferencesRequested, this, &TControl_Panel::EditPreferences);
}

void TControl_Panel::ConnectCurveList() {
  connect(Plotter_.get(), &TPlotter::ListChanged, this, &TControl_Panel::ShowCurves);
  // A session opened is a new list: the old one's changes cannot apply.
  connect(Plotter_.get(), &TPlotter::ListLoaded, Form.Undo, &QUndoStack::clear);
  CurveEdits = std::make_unique<TCurveListEdits>(Dialogs, *Plotter_, *Form.Undo, *Form.CurveList, *this, *Plane);
  connect(CurveEdits.get(), &TCurveListEdits::Status, this, &TControl_Panel::ShowStatus);
}

void TControl_Panel::ShowPanelAgain() {
  show();
  raise();
  activateWindow();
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

void TControl_Panel::StopDrawing() {
  if (!Files->Cancel()) Plotter_->Stop();
}

void TControl_Panel::ShowView(const TWindow& window) {
  Form.EditX1->setText(QString::fromStdString(BoundText(window.XMin)));
  Form.EditX2->setText(QString::fromStdString(BoundText(window.XMax)));
  Form.EditY1->setText(QString::fromStdString(BoundText(window.YMin)));
  Form.EditY2->setText(QString::fromStdString(BoundText(window.YMax)));
}

// Selects the character the message points at, or the bound's text, and
// says where on the status line (columns counted from 1, as editors do).
void TControl_Panel::PointAtError(const std::string& message, const TVariables& at) {
  const TErrorLocation location = LocateError(message, StartInputs, at);
  QString where;
  if (location.Place == TErrorPlace::Bound) {
    QLineEdit* edits[] = {Form.EditX1, Form.EditX2, Form.EditY1, Form.EditY2};
    QLineEdit* edit = edits[location.Bound];
    edit->setFocus();
    edit->selectAll();
    const char* names[] = {"x from", "x to", "y from", "y to"};
    where = QStringLiteral("%1, column %2").arg(QString::fromLatin1(names[location.Bound])).arg(location.Column + 1);
  } else if (location.Place == TErrorPlace::Equation) {
    QLineEdit* edit = Form.ComboBoxEq->lineEdit();
    Form.ComboBoxEq->setFocus();
    const int column = std::min(location.Column, static_cast<int>(edit->text().size()));
    if (column < edit->text().size())
      edit->setSelection(column, 1);
    else
      edit->setCursorPosition(column);
    where = QStringLiteral("column %1").arg(location.Column + 1);
    if (location.AtPoint)
      where += QStringLiteral(" at x = %1, y = %2")
                   .arg(QString::fromStdString(BoundText(at.VarX)), QString::fromStdString(BoundText(at.VarY)));
  }
  if (!location.Hint.empty()) where += QStringLiteral("; hint: ") + QString::fromStdString(location.Hint);
  if (!where.isEmpty())
    ShowStatus(QString::fromStdString(ShownMessage(message, ShownLanguage(Prefs))) + QStringLiteral(": ") + where);
  // A plain curve stopped by a domain message can be drawn where it is
  // defined, unless it is defined nowhere (the hint then says nothing).
  const std::optional<std::size_t> curve = Plotter_->StartMessageCurve();
  if (MessageEntry(MessageCodeOf(message)).CertifiedAvoids && !location.Hint.empty() && curve &&
      Plotter_->Listed()[*curve].Curve.Mode == TDrawMode::SignChange) {
    CertifiedOffer = curve;
    Form.DrawCertified->show();
    LayOutSections();
  }
}

void TControl_Panel::DrawCurveCertified() {
  Run([this] {
    const std::optional<std::size_t> at = std::exchange(CertifiedOffer, std::nullopt);
    Form.DrawCertified->hide();
    LayOutSections();
    if (!at || *at >= Plotter_->Listed().size()) return;
    const TCurve before = Plotter_->Listed()[*at].Curve;
    TCurve after = before;
    after.Mode = TDrawMode::Certified;
    Form.Undo->push(new TChangeCommand(*Plotter_, *at, before, after, QStringLiteral("Draw Certified")));
  });
}

// Every new note ends the offer to draw certified.
void TControl_Panel::ShowStatus(const QString& text) {
  LastStatus = text;
  Form.StatusLine->setText(text);
  Form.StatusLine->setToolTip(PlainToolTip(text));
  if (CertifiedOffer) {
    CertifiedOffer.reset();
    Form.DrawCertified->hide();
  }
  LayOutSections();
}

// The world point of the pixel's upper-left corner, as the drag zoom takes it.
void TControl_Panel::ShowCursor(QPoint at) {
  if (Plotter_->Drawing()) return;
  const TWindow& view = Plotter_->View();
  const TRaster& raster = Draw2D().Image1;
  if (raster.Width() == 0 || raster.Height() == 0) return;
  const double x = view.XMin + (view.XMax - view.XMin) * at.x() / raster.Width();
  const double y = view.YMax - (view.YMax - view.YMin) * at.y() / raster.Height();
  Form.StatusLine->setText(QStringLiteral("x = %1, y = %2").arg(x, 0, 'g', 6).arg(y, 0, 'g', 6));
}

void TControl_Panel::SavePicture() { Files->SavePicture(); }
void TControl_Panel::CopyPicture() { Files->CopyPicture(); }
void TControl_Panel::SaveSession() { Files->SaveSession(); }
void TControl_Panel::OpenSession(const QString& path) { Files->OpenSession(path); }

// A session's last curve is shown as the one to Start again.
void TControl_Panel::ShowOpenedCurve(const TCurve& curve) {
  Form.ComboBoxEq->setEditText(QString::fromStdString(curve.Equation));
  Form.Parameters->SetValues(curve.Params);
}

void TControl_Panel::ShowCurves() {
  TCurveList curves;
  std::vector<bool> stopped;
  for (const TPlotter::TListed& listed : Plotter_->Listed()) {
    curves.push_back(listed.Curve);
    stopped.push_back(listed.Stopped);
  }
  Form.CurveList->SetCurves(curves, stopped);
  ShowListParameters();
}

// Below the described controls: the parameters' rows, then the curve list.
// The panel grows by what they show and keeps its size while both are empty;
// a list taller than the screen leaves scrolls instead.
void TControl_Panel::LayOutSections() {
  if (ClientSize.isEmpty()) return; // not shown yet
  const int natural = PlaceSections(height());
  int most = natural;
  if (const QScreen* shown = screen()) {
    const int frame = frameGeometry().height() - height();
    const int fewest = SectionsTop + TCurveListPanel::TitleHeight + 2 * TCurveListPanel::RowHeight;
    most = std::max(fewest, shown->availableGeometry().bottom() - y() - frame);
  }
  const QSize wanted(std::max(width(), ClientSize.width()), std::min(natural, most));
  if (size() == wanted) return;
  const bool laying = std::exchange(LayingOut, true);
  resize(wanted);
  LayingOut = laying;
  PlaceSections(height());
}

// Places everything for the panel's width and a height; returns the height
// that shows the whole curve list. The box, the bounds, the status line and
// the sections take what the panel is wider than its first width.
int TControl_Panel::PlaceSections(int panelHeight) {
  const int extra = std::max(0, width() - ClientSize.width());
  Form.ComboBoxEq->setGeometry(12, 44, 253 + extra, 24);
  Form.StaticText1->move(271 + extra, 49);
  const int grow = extra / 4;
  const std::pair<QWidget*, int> row[] = {
      {Form.EditX1, 26}, {Form.EditX2, 78}, {Form.StaticText7, 137}, {Form.EditY1, 150}, {Form.EditY2, 202}};
  int shift = 0;
  for (const auto& [widget, left] : row) {
    widget->move(left + shift, widget->y());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      const int width = BoundEditWidth(edit == Form.EditY1 || edit == Form.EditY2) + grow;
      edit->resize(edit->hasFocus() ? std::max(width, TypingWidth(*edit)) : width, edit->height());
      if (edit->hasFocus()) edit->raise();
      shift += grow;
    }
  }
  // The status line as today while its text fits one line; longer ones wrap.
  const int buttonWidth = Form.DrawCertified->isVisible() ? 104 : 0;
  const int statusWidth = StatusPlace.width() + extra - buttonWidth;
  const int statusHeight = std::max(StatusPlace.height(), Form.StatusLine->heightForWidth(statusWidth));
  Form.StatusLine->setGeometry(StatusPlace.left(), StatusPlace.top(), statusWidth, statusHeight);
  Form.DrawCertified->setGeometry(StatusPlace.right() + 1 + extra - 100, StatusPlace.top() - 4, 100, 24);
  SectionsTop = std::max(ClientSize.height(), StatusPlace.top() + std::max(statusHeight, 20) + 6);

  const int inner = width() - 16;
  int bottom = SectionsTop;
  Form.Parameters->setGeometry(8, bottom, inner, Form.Parameters->height());
  Form.Parameters->SetGrowth(extra);
  if (const int rows = Form.Parameters->RowsShown()) bottom += rows * TParameterPanel::RowHeight + 4;
  const bool listed = Form.CurveList->RowCount() > 0;
  Form.CurveScroll->setVisible(listed);
  // The points below the curve list keep their height; the list scrolls first.
  const bool points = Form.ShowPoints->isChecked();
  const int pointsHeight = points ? TPointsPanel::SectionHeight + 4 : 0;
  int natural = bottom;
  if (listed) {
    const int listHeight = Form.CurveList->height();
    const int shown = std::max(TCurveListPanel::TitleHeight + TCurveListPanel::RowHeight,
                               std::min(listHeight, panelHeight - bottom - 4 - pointsHeight));
    Form.CurveScroll->setGeometry(8, bottom, inner, shown);
    const bool scrolls = shown < listHeight;
    const int bar = scrolls ? Form.CurveScroll->verticalScrollBar()->sizeHint().width() : 0;
    Form.CurveList->resize(inner - bar, listHeight);
    natural = bottom + listHeight + 4;
    bottom += shown + 4;
  }
  Form.Points->setVisible(points);
  if (points) Form.Points->setGeometry(8, bottom, inner, TPointsPanel::SectionHeight);
  return natural + pointsHeight;
}

void TControl_Panel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!LayingOut && !ClientSize.isEmpty()) PlaceSections(height());
}

void TControl_Panel::EditPreferences() {
  TPreferencesDialog dialog(Prefs, Plane.get());
  if (dialog.exec() == QDialog::Accepted) ApplyPreferences(dialog.Chosen());
}

void TControl_Panel::ApplyPreferences(const TPreferences& preferences) {
  const bool paletteTurnedOn = preferences.PaletteColours && !Prefs.PaletteColours;
  Prefs = preferences;
  Plotter_->Language = ShownLanguage(Prefs);
  Gestures->SetAspect(Prefs.Aspect);
  Form.CertifiedBox->setChecked(Prefs.NewCurvesCertified);
  Files->PointCoordinates = Prefs.PointCoordinates;
  if (paletteTurnedOn) ShowPaletteColour();
  const QString problem = SavePreferences(Prefs);
  if (!problem.isEmpty())
    ShowStatus(QStringLiteral("Preferences not saved (%1): they hold until you quit.").arg(problem));
}

// The swatch shows the colour the next Start takes.
void TControl_Panel::ShowPaletteColour() {
  const TRgb colour = CurvePalette[PaletteNext % std::size(CurvePalette)];
  Draw2D().CurveRed = colour.Red;
  Draw2D().CurveGreen = colour.Green;
  Draw2D().CurveBlue = colour.Blue;
  PaintSwatch();
}

void TControl_Panel::ConnectPoints() {
  Tracer = std::make_unique<TPointTracer>();
  TPlotter* plotter = Plotter_.get();
  connect(Form.ShowPoints, &QCheckBox::toggled, this, [this](bool shown) {
    Plotter_->ShowPoints(shown);
    ShowPointsSection(shown);
  });
  connect(plotter, &TPlotter::PointsShownChanged, this, [this](bool shown) {
    const QSignalBlocker quiet(Form.ShowPoints);
    Form.ShowPoints->setChecked(shown);
    ShowPointsSection(shown);
  });
  connect(plotter, &TPlotter::PointsChanged, this, &TControl_Panel::ShowFoundPoints);
  connect(Form.Points, &TPointsPanel::PointSelected, this, &TControl_Panel::SelectPoint);
  connect(Plane.get(), &TPlaneWindow::TraceRequested, this, &TControl_Panel::TraceAt);
  connect(Plane.get(), &TPlaneWindow::TraceEnded, this, [this] {
    Tracer->Cancel();
    Form.StatusLine->setText(LastStatus);
  });
  connect(Tracer.get(), &TPointTracer::Traced, this, &TControl_Panel::ShowTraced);
  connect(Tracer.get(), &TPointTracer::Missed, this, [this] {
    Plane->SetTraceMark(std::nullopt);
    Form.StatusLine->setText(QStringLiteral("No curve within %1 pixels.").arg(TraceRadius));
  });
}

void TControl_Panel::ShowPointsSection(bool shown) {
  Form.Points->setVisible(shown);
  LayOutSections();
}

// The markers over the plane and the section's list, from what the plotter
// found for the picture shown.
void TControl_Panel::ShowFoundPoints() {
  const std::optional<TPointsFound>& found = Plotter_->Points();
  std::vector<TPlaneMark> marks;
  PointMarks.clear();
  if (found)
    for (const TFoundPoint& point : found->Points) {
      int column = 0, row = 0;
      const bool inside = MarkerPixel(point.Box, Plotter_->PointsWindow(), column, row);
      PointMarks.push_back(inside ? static_cast<int>(marks.size()) : -1);
      if (inside) marks.push_back({QPoint(column, row), point.Proven});
    }
  Plane->SetMarks(std::move(marks), MarkerRadius * Draw2D().MarkScale);
  if (Plotter_->SearchingPoints())
    Form.Points->ShowSearching();
  else if (found)
    Form.Points->ShowFound(*found);
  else
    Form.Points->ShowNothing();
}

void TControl_Panel::SelectPoint(int point) {
  const bool known = point >= 0 && point < static_cast<int>(PointMarks.size());
  Plane->SelectMark(known ? PointMarks[static_cast<std::size_t>(point)] : -1);
  if (!known || !Plotter_->Points()) return;
  const TFoundPoint& found = Plotter_->Points()->Points[static_cast<std::size_t>(point)];
  ShowStatus(QString::fromStdString(CoordinatesText(found.Box)));
}

// The cursor's pixel centre, over the picture as drawn: a curve Stop ended
// is not traced.
void TControl_Panel::TraceAt(QPoint at) {
  const TRaster& raster = Draw2D().Image1;
  if (Plotter_->Listed().empty() || raster.Width() == 0 || raster.Height() == 0) return;
  TCurveList drawn;
  for (const TPlotter::TListed& listed : Plotter_->Listed()) {
    drawn.push_back(listed.Curve);
    drawn.back().Visible = listed.Curve.Visible && !listed.Stopped;
  }
  const TWindow& view = Plotter_->View();
  TraceWindow = PointWindowOf(view, raster.Width(), raster.Height());
  const double x = view.XMin + (view.XMax - view.XMin) * (at.x() + 0.5) / raster.Width();
  const double y = view.YMax - (view.YMax - view.YMin) * (at.y() + 0.5) / raster.Height();
  const int radius = static_cast<int>(std::lround(TraceRadius * Plane->RasterRatio()));
  Tracer->Trace(drawn, TraceWindow, x, y, radius);
}

void TControl_Panel::ShowTraced(const TTracedPoint& point) {
  int column = 0, row = 0;
  Plane->SetTraceMark(MarkerPixel(point.Box, TraceWindow, column, row) ? std::optional(QPoint(column, row))
                                                                       : std::nullopt);
  const std::size_t curve = static_cast<std::size_t>(point.Curve);
  const QString equation =
      curve < Plotter_->Listed().size() ? QString::fromStdString(Plotter_->Listed()[curve].Curve.Equation) : QString();
  Form.StatusLine->setText(QStringLiteral("Curve %1, %2: %3%4")
                               .arg(point.Curve + 1)
                               .arg(equation, QString::fromStdString(CoordinatesText(point.Box)),
                                    point.Proven ? QString() : QStringLiteral(" (unproven)")));
}
