#pragma once
// The picture as a list of curves over a window. Start adds a curve; a zoom,
// a pan or a resize draws the whole list again over the new window. Each
// curve is prepared on the GUI thread (window, axes, compile) and its rows run
// on the plotter's one render thread (render_thread.h), helped by the
// program's workers; the GUI thread writes the finished rows into the raster
// and repaints, so no row holds up the windows. The GUI thread does evaluate
// in one place: compiling a curve; the slider's quick preview runs on a
// thread of its own (coarse_preview.h).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "engine/relation.h"
#include "engine/variables.h"
#include "gui/view_history.h"
#include "points/point_search.h"
#include "render/points_output.h"
#include "scan/aspect.h"
#include "scan/curve.h"
#include "session/session.h"
#include "translation/message_language.h"

class TDialogs;
class TDraw2D;
class TRenderThread;
struct TScanResult;

// How the plotter reads a curve's text: ReadRelation, or a test's wrapper
// that counts the readings.
using TRelationReader = std::function<TRelation(std::string_view)>;

class TPlotter : public QObject {
  Q_OBJECT
public:
  TPlotter(TDraw2D& plane, TDialogs& dialogs);
  ~TPlotter() override;

  struct TListed {
    TCurve Curve;
    bool Stopped = false; // Stop ended its Start's drawing
    bool Pending = false; // its Start's drawing has not ended: a message goes to a box
    std::uint64_t Id = 0; // a Start's curve while Pending
    // The curve's text, read once as it joined the list: every drawing of
    // it and the parameters it names take this reading.
    std::shared_ptr<const TRelation> Reading;
  };
  // Every curve since Clear, as the curve list shows them.
  const std::vector<TListed>& Listed() const { return List; }

  // Every curve since Clear, the stopped ones included.
  TCurveList Curves() const;
  const TWindow& View() const { return View_; }
  // The list's index of the curve whose Start ended with the last StartMessage.
  std::optional<std::size_t> StartMessageCurve() const { return MessageCurve; }
  TMessageLanguage Language = TMessageLanguage::Czech; // the engine's messages as shown
  bool Drawing() const { return Current.has_value() || !Queue.empty(); }
  // Counts the drawings begun: a picture made beside them is stale once it moves.
  std::uint64_t DrawingsBegun() const { return Begun; }
  // True once no thread of a stopped drawing is still running.
  bool Settled() const;

  // Reads the curve's text once, for everything that follows: an
  // inequality's curve is a region, whatever its mode (StartMode). Draws the
  // curve over the window; its message or fault goes to a box and
  // to the status line. When the window differs from the view, or a running
  // drawing had to be stopped, the list is drawn again over it first. A curve
  // whose equation compiles joins the list at once; it leaves it again when
  // it cannot be drawn at all: a fault before its first row, or an equation
  // the evaluator refuses as no expression.
  void Start(const TCurve& curve, const TWindow& window);
  // A new view: refused with a note on the status line when it cannot be
  // drawn; else it joins the history and the list is drawn again over it.
  bool ShowWindow(const TWindow& window);
  void Back();
  void Forward();
  // The window of the first Start since Clear.
  void Home();
  // Fills the plane white and draws the list again over the view (after a
  // resize of the raster, or a change of the curves' settings). A curve that
  // Stop ended before its Start had drawn it whole is not drawn again.
  void Redraw();
  // Sizes the raster to the window's client area (logical pixels) times the
  // screen's device pixel ratio, with the axes' marks and texts at the
  // ratio rounded, and draws the list again over the same window of the
  // plane. A raster side that would pass 16384 pixels takes ratio 1. Under
  // equal aspect a drawn list has its view widened for a raster of a new
  // size, in the view's place in the history, so that Back does not step
  // through every size of a drag of the window's edge; with nothing drawn
  // the edits hold what the user typed for the next Start, and the view stays.
  void Resize(int width, int height, double ratio = 1.0, TAspect aspect = TAspect::Free);
  // Raster pixels per logical pixel, as the last Resize chose.
  double PixelRatio() const { return Ratio; }
  // Ends the running drawing; what was drawn stays. A Start's curve stopped
  // so, or still waiting its turn, stays in the list, but no redraw draws it
  // again.
  void Stop();
  // Ends the running drawing, fills the plane white and forgets every curve,
  // the running one included, and the history.
  void Clear();
  // The curve list's edits. Each draws the list again, whole, over the view,
  // a Start's curve still waiting in the queue after it; a curve put back or
  // changed so is drawn whole even if Stop had ended it. at counts from 0.
  void InsertCurves(std::size_t at, const TCurveList& curves);
  TCurveList RemoveCurves(std::size_t at, std::size_t count);
  void ReplaceCurve(std::size_t at, const TCurve& curve);
  // Sets the parameters of every curve and redraws.
  void SetParameters(const TParameters& params);
  // The session of the picture: the view, the plane's size in logical
  // pixels, and the curves
  // a redraw draws.
  TSession Session() const;
  // Whether the points of the drawn list are searched after each drawing,
  // on the render thread: a new drawing, Stop or Clear ends the search and
  // forgets what it found. Showing them searches at once when nothing is
  // being drawn.
  void ShowPoints(bool show);
  bool PointsShown() const { return ShowPoints_; }
  bool SearchingPoints() const { return Searching; }
  // The points of the list as drawn over the view, once searched; their
  // curves counted in the list (Listed()).
  const std::optional<TPointsFound>& Points() const { return Found; }
  // The view and the raster the points were searched over.
  const TPointWindow& PointsWindow() const { return FoundWindow; }

  // Takes the session's window, size and curves, and draws them. The
  // raster is sized first (the size times the screen's ratio, as Resize): when memory cannot hold it, the allocation's
  // exception (std::bad_alloc or another std::exception) leaves the picture,
  // the curves and the view as they were.
  void Load(const TSession& session);
  // Every curve's text is read through `read` from now on.
  void ReadWith(TRelationReader read) { Read = std::move(read); }

signals:
  void ViewChanged(const TWindow& window);
  void Status(const QString& text);
  // After each row written into the raster: for the progress and the tests.
  void RowCommitted(int rowsOfCurve);
  void Finished();
  // A Start's curve ended with an arithmetic fault, after its box was closed.
  void StartFault();
  // A Start's curve ended with the engine's message, after its box was
  // closed; `at` holds the variables where it stopped.
  void StartMessage(const std::string& message, const TVariables& at);
  // The list gained, lost or changed a curve, or one was stopped.
  void ListChanged();
  // Load replaced the whole list.
  void ListLoaded();
  // Points were found, or forgotten; a search began or ended.
  void PointsChanged();
  // Load changed whether points are shown.
  void PointsShownChanged(bool shown);

private:
  struct TQueued {
    TCurve Curve;
    TWindow Window;
    bool FromStart = false;   // its message goes to a box
    std::uint64_t Listed = 0; // the Id of its pending entry in the list, 0 none
    std::shared_ptr<const TRelation> Reading;
  };

  std::shared_ptr<const TRelation> ReadingOf(const TCurve& curve) const;
  TListed Listing(const TCurve& curve) const { return {curve, false, false, 0, ReadingOf(curve)}; }

  void DrawList(const TWindow& window, std::deque<TQueued> then = {});
  void RedrawEditedList();
  void Begin(std::deque<TQueued> queue);
  void RunNext();
  void TakeRows();
  void EndCurve(const TScanResult& result);
  void Report(const TQueued& item, const QString& text, bool fault);
  void ReportMessage(const TQueued& item, const std::string& message, const TVariables& at);
  void Abandon();
  void ShowProgress(int rows);
  // Marks every pending entry stopped; true if there was one.
  bool StopPending();
  // The pending entry of a Start's curve: it ended, or it leaves the list.
  void EndPending(std::uint64_t id, bool refused);
  // The window drawn from now on, recorded in the history.
  void SetView(const TWindow& window);
  void Restart(const TWindow& window);
  void SearchPoints();
  void TakePoints();
  // Ends a search under way and forgets the points; says so when there were some.
  void ForgetPoints();

  TDraw2D& Plane;
  TDialogs& Dialogs;
  TRelationReader Read = ReadRelation;
  std::vector<TListed> List;
  TWindow View_;
  TViewHistory Views;

  std::deque<TQueued> Queue;
  std::optional<TQueued> Current;
  std::uint64_t LastId = 0;
  std::uint64_t Begun = 0;
  std::optional<std::size_t> MessageCurve;
  std::unique_ptr<TRenderThread> Thread;
  int CurveNumber = 0, CurveCount = 0;
  QString JobNote;       // the first message of a redrawn curve, or the note of a finished one
  bool BoxShown = false; // a Start's box was shown: its note stays on the status line
  QElapsedTimer Clock;
  double ScreenRatio = 1.0; // the screen's device pixels per logical pixel
  double Ratio = 1.0;       // raster pixels per logical pixel: the screen's, or 1 for a raster past the largest
  bool ShowPoints_ = false;
  bool Searching = false; // a search is on the render thread
  TFormNames SearchNames; // what each curve the search counts is in the list
  std::optional<TPointsFound> Found;
  TPointWindow FoundWindow{};
};
