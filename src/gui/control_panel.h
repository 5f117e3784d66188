#pragma once
// The control panel window: the equation box, the window's bounds, Show Axes,
// the curve colour swatch and the commands Start, Clear, Curve Color and Exit,
// with a status line below them; below those, the parameters' rows, the
// curve list and, with Show points ticked, the points grow the panel
// downward. Creating it creates and shows the plotting
// plane. Closing the panel only hides it (Qt's default for a window); the
// program goes on with the plane, whose menu and Ctrl+P show it again. The
// end of every command sets the status line.
//
// The panel is the form and its commands; the plane's gestures and view
// history (TPlaneGestures), the picture and session files (TFileCommands) and
// the curve list's edits (TCurveListEdits) are its helpers.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QWidget>

#include "engine/variables.h"
#include "gui/plane_window.h"
#include "gui/preferences.h"
#include "points/point_search.h"
#include "scan/panel_inputs.h"
#include "scan/parameters.h"

class QCheckBox;
class QComboBox;
class QUndoStack;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TCoarsePreview;
class TCurveListEdits;
class TCurveListPanel;
class TDialogs;
class TFileCommands;
class TParameterPanel;
class TPlaneGestures;
class TPlotter;
class TPointTracer;
class TPointsPanel;
struct TCurve;
struct TTracedPoint;
struct TWindow;

// Ends the program's event loop with code 0, also while a scan runs: the
// program then returns from RunProgram and leaves in order.
void EndProgram();

// The form's controls, named as the form names them. Only the panel and
// TPanelProbe (gui/panel_probe.h) reach them.
struct TPanelForm {
  QPushButton* Button1; // Start
  QPushButton* Button2; // Exit
  QLabel* StaticText5;  // "Scale"
  QLineEdit* EditX1;
  QLineEdit* EditX2;
  QLabel* StaticText2; // "x"
  QLabel* StaticText7; // "y"
  QLineEdit* EditY1;
  QLineEdit* EditY2;
  QCheckBox* CheckBox1;   // Show Axes
  QLabel* StaticText1;    // "= 0"
  QPushButton* Button3;   // Clear
  QLabel* ColorIndicator; // the curve colour swatch
  QPushButton* Button4;   // Curve Color
  QComboBox* ComboBoxEq;
  QLabel* StatusLine;          // cursor position, progress, time taken, notes
  QCheckBox* CertifiedBox;     // the next Start draws certified
  QPushButton* DrawCertified;  // beside the status line after a domain message: that curve, certified
  TParameterPanel* Parameters; // below the described controls: T, R, S, Z, K, N
  TCurveListPanel* CurveList;  // below the parameters: a row per remembered curve
  QScrollArea* CurveScroll;    // holds CurveList, which scrolls when the screen is too short for it
  QUndoStack* Undo;            // the curve list's changes, Clear included
  QCheckBox* ShowPoints;       // beside Show Axes: mark and list the points of the drawn curves
  TPointsPanel* Points;        // below the curve list while ShowPoints is ticked
};

class TControl_Panel : public QWidget {
  Q_OBJECT
public:
  // Builds the controls with their defaults and runs SetDraw2D. The panel
  // itself is not shown yet (see ShowPanel).
  explicit TControl_Panel(TDialogs& dialogs);
  ~TControl_Panel() override;

  // Shows the panel at its place with its outer size.
  void ShowPanel();

  // What the controls hold, as the Start command reads them. Texts are UTF-8,
  // so every character outside plain ASCII reaches the engine as bytes above
  // 0x7F.
  TPanelInputs ReadPanel() const;

  TPlaneWindow& PlaneWindow() { return *Plane; }
  TDraw2D& Draw2D() { return Plane->Draw2D; }
  TPlotter& Plotter() { return *Plotter_; }
  QColor CurveColour();
  const TPreferences& Preferences() const { return Prefs; }
  // Stores the preferences and uses them from the next Start on; a redraw
  // keeps each curve's axes as its Start drew them.
  void ApplyPreferences(const TPreferences& preferences);

public slots:
  // Start. A drawing still running is stopped first, so presses never nest.
  void Construction();
  void Finish();
  void Clear();
  void ColorChange();
  // Esc: stops the file command under way if any, else the drawing.
  void StopDrawing();
  void SavePicture();
  void CopyPicture();
  void SaveSession();
  // Opens a session file: the one given, or the one the dialog chooses (see
  // TFileCommands::OpenSession).
  void OpenSession(const QString& path = {});
  // Shows the panel again, in front, also after it was closed.
  void ShowPanelAgain();
  // The Preferences dialog; OK applies its choices.
  void EditPreferences();

private:
  friend class TPanelProbe;

  void CreateControls();
  void SetTabOrder();
  void SetDraw2D();
  void ConnectPlane();
  void ConnectPlaneMenu();
  void ConnectCurveList();
  void AddShortcuts(QWidget* window);
  void PaintSwatch();
  void ShowPaletteColour();
  void ShowView(const TWindow& window);
  void ShowStatus(const QString& text);
  void DrawCurveCertified();
  void ShowCursor(QPoint at);
  void PointAtError(const std::string& message, const TVariables& at);
  void PointAtBounds(const TWindow& typed);
  void ShowOpenedCurve(const TCurve& curve);
  // Runs a command through RunCommand; a fault's text goes to the status
  // line too.
  void Run(const std::function<void()>& command);
  void ShowParameters();
  // The same for the box's text as last read: the list changed, not the box.
  void ShowListParameters();
  void ShowEqualsZero();
  void ShowCurves();
  void ConnectPoints();
  void ShowPointsSection(bool shown);
  void ShowFoundPoints();
  void SelectPoint(int point);
  void TraceAt(QPoint at);
  void ShowTraced(const TTracedPoint& point);
  void LayOutSections();
  int PlaceSections(int panelHeight);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  TDialogs& Dialogs;
  TPanelForm Form;
  std::string EquationText; // the equation text of the last Start
  std::unique_ptr<TPlaneWindow> Plane;
  std::unique_ptr<TPlotter> Plotter_;
  // Declared after the plane and the plotter, which they use: gone first.
  std::unique_ptr<TPlaneGestures> Gestures;
  std::unique_ptr<TFileCommands> Files;
  std::unique_ptr<TCurveListEdits> CurveEdits;
  std::unique_ptr<TCoarsePreview> Preview;
  std::unique_ptr<TPointTracer> Tracer;
  std::vector<int> PointMarks;                      // the plane's marker of each found point, -1 none
  TPointWindow TraceWindow{};                       // the one the last trace was asked over
  QString LastStatus;                               // shown again when the cursor leaves the plane
  TPanelInputs StartInputs;                         // what the last Start read
  QSize ClientSize;                                 // without the parameters' section
  TPreferences Prefs;                               // loaded at start-up
  int SectionsTop = 0;                              // where the parameters' rows begin
  bool LayingOut = false;                           // the panel resizes itself
  std::optional<std::size_t> CertifiedOffer;        // the curve DrawCertified would change
  std::array<bool, ParameterCount> BoxParameters{}; // those of the box's last text that read
  std::size_t PaletteNext = 0;                      // with palette colours: the next Start's, counted since Clear
};
