#pragma once
// One curve's scan, split where threads meet. The preparation changes the plane
// (its mapping and axes) and runs where the plane lives. The rows need only the plan copied from it, so they run on any thread
// and hand each row's marks to a sink, which writes them into the raster.
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "certify/worker_pool.h"
#include "engine/arith_fault.h"
#include "engine/logic_program.h"
#include "engine/worker_threads.h"
#include "plane/draw2d.h"
#include "scan/curve.h"

// A pixel that a row writes: a progress mark or a curve pixel, which replace
// what is below them, or a region pixel, which lets it show through.
struct TPixelMark {
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  TRgb Colour;
  bool Shade = false; // Colour goes over the pixel below as Shaded does
};

// A region's colour over the pixel below: (c + 3 * below) / 4 per channel,
// rounded down; over white, the region colour.
TRgb Shaded(TRgb colour, TRgb below);

// A curve pixel of the sign-change scan with the values its cell's sign test
// saw, for pictures that draw the curve through the cell instead of the pixel.
struct TMarkedCell {
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  double LowerLeft = 0, UpperLeft = 0, UpperRight = 0;
};

// The marks of one row in the order the scan writes them.
struct TRowMarks {
  int Row = 0;          // the row counter: the progress marks' row
  bool Complete = true; // false for the row that a message or a fault ended
  bool Preview = false; // a certified picture's coarse look at the row: later rows sharpen it
  std::vector<TPixelMark> Pixels;
  std::vector<TMarkedCell> Cells; // with TScanPlan::KeepCells: each curve pixel's cell, in order
};

class TRowSink {
public:
  virtual ~TRowSink() = default;
  // Rows arrive strictly in order; the last may be incomplete.
  virtual void Row(const TRowMarks& marks) = 0;
};

// Everything the rows read, copied once from the plane and the curve.
struct TScanPlan {
  TWorldMapping Mapping;
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0, StepX = 0, StepY = 0;
  int Width = 0, Height = 0;
  TPostfixProgram Program{};
  std::string CompileMessage; // shown by the first evaluation, as the evaluator leaves it in place
  TVariables Start;           // VarY at YMax, and the curve's parameters
  TRgb Colour;
  TDrawMode Mode = TDrawMode::SignChange;
  bool WellFormed = true; // for a certified curve: the program ends with one value
  // For a region: its comparisons and connectives, instead of Program;
  // shared with the certified requests made from the plan.
  std::shared_ptr<const TLogicProgram> Logic;
  int Threads = 0;        // rows evaluated on this many threads (at most 256); 0: one per core, 1: the caller's alone
  bool KeepCells = false; // a sign-change scan hands each curve pixel's corner values over too
  // The raster's colours as the scan finds them (RasterColours), row-major: a
  // certified curve given them shows coarse looks first, and puts these back
  // where a look drew a pixel that the curve turns out not to meet.
  std::shared_ptr<const std::vector<TRgb>> Under;
  bool ProgressMarks = true; // a sign-change row begins with its two progress marks
};

enum class TScanEnd { Finished, Message, Fault, Stopped };

struct TScanResult {
  TScanEnd End = TScanEnd::Finished;
  std::string Message; // with End == Message: the compiler's or evaluator's text
  TFaultKind Fault{};  // with End == Fault
  int RowsBegun = 0;
  TVariables Vars; // VarX and VarY as the scan left them: the failing point after a message
  TWorldPoint CurPoint;
  // A sign-change scan over a window whose pixels the doubles cannot tell
  // apart (PixelsTellApart): whatever it drew, its hosts say IndistinctPixels.
  bool Indistinct = false;
};

// Why a sign-change picture is empty or wrong although it ended well; the
// hosts add how to tick Certified, whose boxes are exact at any window.
inline constexpr const char* IndistinctPixels =
    "the window is too narrow for doubles to tell its pixels apart, so the plain scan cannot draw it";

// Sets the world, draws the axes if the curve has them, and makes the plan:
// the steps, VarY at the window's top, and the compiled equation with its
// message. Raises TArithFault where the Start command does: an empty range
// (before anything is drawn), an axis that cannot be drawn, a number in the
// equation beyond the doubles.
TScanPlan PrepareScan(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window);
// The same from the reading of the curve's text, read by the caller.
TScanPlan PrepareScan(TDraw2D& Draw2D, const TCurve& curve, const TWindow& window, const TRelation& relation);

// The rows from the top: progress marks, three evaluations per cell, a mark
// where the sign changes. Ends after the last row, at the first message or
// fault (the marks of that row up to it are handed over first), or at a stop
// request, checked between rows and within long rows (the unfinished row is
// dropped). With plan.Threads other than 1, rows are evaluated ahead on that
// many threads: the caller's and helpers from `workers`; they still reach
// the sink one by one, in order and on the calling thread, and end exactly
// where the rows one at a time would. Fewer workers leave fewer threads,
// down to none but the caller's. A certified curve's rows are decided by RunCertifiedScan
// (certified_scan.h) instead. Raises nothing but std::bad_alloc.
TScanResult RunScan(const TScanPlan& plan, TRowSink& sink, std::stop_token stop = {},
                    TWorkerPool& workers = SharedWorkers());

// Whether one step of the scan moves VarX and VarY anywhere in the window:
// false when, near an end, a step is less than half the distance to the
// next double, so that the rows or the cells stay on one point (x from
// 1e15 to 1e15 + 1 on 500 pixels).
bool PixelsTellApart(const TScanPlan& plan);

// Every pixel's colour, row-major, for TScanPlan::Under.
std::shared_ptr<const std::vector<TRgb>> RasterColours(const TDraw2D& Draw2D);

// Writes a row's marks into the raster, a shading one over the pixel there
// (no repaint).
void ApplyMarks(TDraw2D& Draw2D, const TRowMarks& marks);
