// The panel's side of the plane window and of the keys: the plane's gestures
// turned into windows for the plotter, the shortcuts of both windows, and the
// status line with the cursor's place, progress and where an error points.
#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include "gui/coarse_preview.h"
#include "gui/control_panel.h"
#include "gui/dialogs.h"
#include "gui/parameter_panel.h"
#include "gui/plotter.h"
#include "gui/shortcut_list.h"
#include "scan/error_location.h"
#include "scan/view.h"

// Call it once, after the plane, the plotter and the panel's controls exist: the lambdas keep raw
// pointers to the first two, fit uses both at once, and a second call would connect every signal
// twice.
void TControl_Panel::ConnectPlane() {
  TPlaneWindow* plane = Plane.get();
  TPlotter* plotter = Plotter_.get();
  // Asked anew at each gesture, because fit changes the raster's size whenever the plane is
  // resized.
  auto sized = [plane] { return QSize(plane->Draw2D.Image1.Width(), plane->Draw2D.Image1.Height()); };
  // One raster pixel per device pixel of the plane's screen. Done before the
  // plotter's signals are connected: the first sizing says nothing.
  auto fit = [plane, plotter](QSize size) {
    // The ratio is read back from the plotter after Resize, so the plane shows the raster by the
    // ratio the plotter holds and not by the one asked for.
    plotter->Resize(size.width(), size.height(), plane->devicePixelRatioF());
    plane->SetRasterRatio(plotter->PixelRatio());
  };
  fit(plane->size());
  // A zoomed window is drawn, and shown, with its bounds rounded to short
  // decimals; a pan moves the exact window.
  connect(plane, &TPlaneWindow::DragZoomRequested, this, [=, this](QPoint from, QPoint to) {
    const QSize size = sized();
    // A drag that gives no window changes nothing. The aspect is applied after the rounding, as
    // rounding the bounds last could upset the proportions again.
    if (const auto window = DragZoom(plotter->View(), size.width(), size.height(), from.x(), from.y(), to.x(), to.y()))
      plotter->ShowWindow(
          AspectWindow(Prefs.Aspect, RoundWindow(*window, size.width(), size.height()), size.width(), size.height()));
  });
  connect(plane, &TPlaneWindow::WheelZoomRequested, this, [=](QPointF at, double notches) {
    const QSize size = sized();
    // The factor is raised to the notches: 2 notches square it, -2 give the reciprocal of that,
    // and half a notch its square root. Equal turns in and out therefore cancel, apart from the
    // rounding of the bounds.
    const TWindow zoomed =
        ZoomAbout(plotter->View(), size.width(), size.height(), at.x(), at.y(), std::pow(WheelZoomFactor, notches));
    plotter->ShowWindow(RoundWindow(zoomed, size.width(), size.height()));
  });
  connect(plane, &TPlaneWindow::CentreZoomRequested, this, [=](double factor) {
    const QSize size = sized();
    // Divided by 2.0 to keep the half pixel: a raster 401 pixels wide has its centre at 200.5, not
    // 200.
    const TWindow zoomed =
        ZoomAbout(plotter->View(), size.width(), size.height(), size.width() / 2.0, size.height() / 2.0, factor);
    plotter->ShowWindow(RoundWindow(zoomed, size.width(), size.height()));
  });
  connect(plane, &TPlaneWindow::ShortcutsRequested, this,
          [this] { Dialogs.ShowNote(QStringLiteral("Keyboard Shortcuts"), ShortcutListText()); });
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
  // A lambda, because a pointer to the member would not supply the default empty path that brings
  // up the dialog.
  connect(plane, &TPlaneWindow::OpenSessionRequested, this, [this] { OpenSession(); });
  connect(plane, &TPlaneWindow::ShowPanelRequested, this, &TControl_Panel::ShowPanelAgain);
  connect(plane, &TPlaneWindow::PreferencesRequested, this, &TControl_Panel::EditPreferences);
  connect(plane, &TPlaneWindow::CursorMoved, this, &TControl_Panel::ShowCursor);
  // Cursor positions are written to the label without touching LastStatus, so the last message can
  // come back here.
  connect(plane, &TPlaneWindow::CursorLeft, this, [this] { StatusLine->setText(LastStatus); });
  connect(plane, &TPlaneWindow::Resized, this, fit);
  connect(plotter, &TPlotter::ViewChanged, this, &TControl_Panel::ShowView);
  connect(plotter, &TPlotter::Status, this, &TControl_Panel::ShowStatus);
  connect(plotter, &TPlotter::StartMessage, this, &TControl_Panel::PointAtError);
  connect(Parameters, &TParameterPanel::ValuesChanged, plotter, &TPlotter::SetParameters);
  // Previewed values go to the coarse preview alone; the plotter's SetParameters gets them only
  // through ValuesChanged above.
  connect(Parameters, &TParameterPanel::ValuesPreviewed, this,
          [this](const TParameters& values) { PreviewParameters(Plotter(), Draw2D(), values); });
  connect(Parameters, &TParameterPanel::Note, this, &TControl_Panel::ShowStatus);
  AddShortcuts(this);
  AddShortcuts(plane);
  // Bound to the plane only: the panel's edit boxes use the same key to copy their own text.
  auto* copy = new QShortcut(QKeySequence::Copy, plane);
  connect(copy, &QShortcut::activated, this, &TControl_Panel::CopyPicture);
  auto* showPanel = new QShortcut(QKeySequence(ShowPanelKey), plane);
  connect(showPanel, &QShortcut::activated, this, &TControl_Panel::ShowPanelAgain);
}

// All three calls are needed: show() brings back a hidden panel, but one that is open behind other
// windows also has to be raised and given the keyboard.
void TControl_Panel::ShowPanelAgain() {
  show();
  raise();
  activateWindow();
}

// The keys that work in both windows.
void TControl_Panel::AddShortcuts(QWidget* window) {
  // A shortcut works by default only in the window of its parent, so each window needs its own
  // set; the parent also deletes them.
  auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  connect(stop, &QShortcut::activated, this, &TControl_Panel::StopDrawing);
  auto* save = new QShortcut(QKeySequence::Save, window);
  connect(save, &QShortcut::activated, this, &TControl_Panel::SavePicture);
  auto* saveSession = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window);
  connect(saveSession, &QShortcut::activated, this, &TControl_Panel::SaveSession);
  auto* open = new QShortcut(QKeySequence::Open, window);
  connect(open, &QShortcut::activated, this, [this] { OpenSession(); });
}

void TControl_Panel::StopDrawing() { Plotter_->Stop(); }

void TControl_Panel::ShowView(const TWindow& window) {
  EditX1->setText(QString::fromStdString(BoundText(window.XMin)));
  EditX2->setText(QString::fromStdString(BoundText(window.XMax)));
  EditY1->setText(QString::fromStdString(BoundText(window.YMin)));
  EditY2->setText(QString::fromStdString(BoundText(window.YMax)));
}

// Selects the character the message points at, or the bound's text, and
// says where on the status line (columns counted from 1, as editors do).
void TControl_Panel::PointAtError(const std::string& message, const TVariables& at) {
  // The message is located in StartInputs, not in what the boxes hold now, so the column found may
  // lie beyond the present text.
  const TErrorLocation location = LocateError(message, StartInputs, at);
  QString where;
  if (location.Place == TErrorPlace::Bound) {
    // Bound indexes both this array and the names below, so the two must keep the same order: x
    // from, x to, y from, y to.
    QLineEdit* edits[] = {EditX1, EditX2, EditY1, EditY2};
    QLineEdit* edit = edits[location.Bound];
    edit->setFocus();
    edit->selectAll();
    const char* names[] = {"x from", "x to", "y from", "y to"};
    where = QStringLiteral("%1, column %2").arg(QString::fromLatin1(names[location.Bound])).arg(location.Column + 1);
  } else if (location.Place == TErrorPlace::Equation) {
    QLineEdit* edit = ComboBoxEq->lineEdit();
    ComboBoxEq->setFocus();
    // Pulled back to the end of the text. In "x+y=" column 1 selects the "+", while column 4 or
    // more only puts the cursor after the "=", as no character is left to select.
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
  // With neither a place nor a hint, the status line is left as it is.
  if (!where.isEmpty())
    ShowStatus(QString::fromStdString(ShownMessage(message, Prefs.Messages)) + QStringLiteral(": ") + where);
}

// Messages that should return after the cursor leaves the plane must come through here, as
// LastStatus is what CursorLeft restores.
void TControl_Panel::ShowStatus(const QString& text) {
  LastStatus = text;
  StatusLine->setText(text);
}

// The world point of the pixel's upper-left corner, as the drag zoom takes it.
void TControl_Panel::ShowCursor(QPoint at) {
  // During a drawing the line is left to the plotter's messages.
  if (Plotter_->Drawing()) return;
  const TWindow& view = Plotter_->View();
  const TRaster& raster = Draw2D().Image1;
  // No raster yet: the divisions below need both sizes above zero.
  if (raster.Width() == 0 || raster.Height() == 0) return;
  // In a view from -10 to 10 on both axes and a raster of 400 x 400, pixel (100, 100) gives x =
  // -10 + 20 * 100 / 400 = -5 and y = 10 - 5 = 5; y is taken from YMax because pixel rows count
  // downwards.
  const double x = view.XMin + (view.XMax - view.XMin) * at.x() / raster.Width();
  const double y = view.YMax - (view.YMax - view.YMin) * at.y() / raster.Height();
  StatusLine->setText(QStringLiteral("x = %1, y = %2").arg(x, 0, 'g', 6).arg(y, 0, 'g', 6));
}
