#include "render/render.h"

#include <unistd.h>

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "certify/worker_pool.h"
#include "engine/arith_fault.h"
#include "engine/hints.h"
#include "engine/messages.h"
#include "plane/allocation.h"
#include "plane/draw2d.h"
#include "render/error_report.h"
#include "render/points_output.h"
#include "render/progress_line.h"
#include "scan/error_location.h"
#include "scan/read_inputs.h"
#include "scan/redraw.h"
#include "scan/view.h"
#include "session/safe_file.h"
#include "session/session.h"
#include "translation/message_language.h"
#include "vector/picture_recorder.h"
#include "vector/vector_writer.h"

namespace {

constexpr const char* ProgramName = "implicurve-render: ";

// The window as a Start reads it from the four bound texts. Returns the text
// the Start's box shows when a bound is not a number or overflows, else empty.
std::string ReadWindow(const TPanelInputs& inputs, TWindow& window) {
  try {
    const std::optional<TStartText> start = ReadStart(inputs);
    if (!start) return Messages::BadNumber;
    window = start->Window;
  } catch (const TArithFault& fault) { return std::string(fault.what()) + "."; }
  return {};
}

// Prints what a Start's box shows for a curve that ended with a message or a
// fault, with ErrorReport under a message; returns whether it so ended. A
// finished curve whose pixels the doubles could not tell apart gets a line
// saying so, and counts as drawn.
bool ReportEnd(const TCurve& curve, const TScanResult& result, TMessageLanguage language, std::ostream& err) {
  if (result.End == TScanEnd::Fault) {
    err << TArithFault(result.Fault).what() << ".\n";
  } else if (result.End == TScanEnd::Message) {
    TPanelInputs inputs;
    inputs.Equation = curve.Equation;
    // After a message the variables hold the point where it arose.
    // The message is shown in the chosen language; it is located by its own text.
    err << ShownMessage(result.Message, language) << '\n'
        << ErrorReport(LocateError(result.Message, inputs, result.Vars), inputs, result.Vars);
  } else {
    if (result.End == TScanEnd::Finished && result.Indistinct)
      err << ProgramName << Printable(curve.Equation) << ": " << IndistinctPixels
          << "; tick Certified (--certified) to draw it\n";
    if (result.End == TScanEnd::Finished && curve.Mode == TDrawMode::SignChange)
      if (const std::string note = PlainJumpNote(curve.Equation); !note.empty())
        err << ProgramName << Printable(curve.Equation) << ": " << note
            << "; Certified (--certified) proves only real crossings\n";
    return false;
  }
  err.flush();
  return true;
}

// Tells the progress line of each complete row of curve `index` of `count`.
class TProgressSink : public TRowSink {
public:
  TProgressSink(TProgressLine& line, std::size_t index, std::size_t count, int height)
      : Line(line), Index(static_cast<double>(index)), Count(static_cast<double>(count)), Height(height) {}
  void Row(const TRowMarks& marks) override {
    if (marks.Complete) Line.Show((Index + (marks.Row + 1.0) / Height) / Count);
  }

private:
  TProgressLine& Line;
  double Index, Count;
  int Height;
};

// Draws the curves in order as the desktop program redraws its list: a
// curve that ends with a message ends only itself, and its message is
// printed as it ends. Returns whether any so ended. The command line's
// curves are drawn so too, so that the session they save draws the same
// picture. A recorder keeps the picture as shapes too; without one, a
// progress line may tell how far the rows are.
bool DrawCurves(TDraw2D& Draw2D, const TSession& session, const TRenderOptions& options, TPictureRecorder* recorder,
                TProgressLine* progress, std::ostream& err) {
  const int threads = options.Threads;
  bool ended = false;
  const TWindow window = AspectWindow(session.Aspect, session.Window, session.Width, session.Height);
  for (std::size_t i = 0; i < session.Curves.size(); ++i) {
    const TCurve& curve = session.Curves[i];
    if (!curve.Visible) continue;
    std::optional<TProgressSink> rows;
    if (progress) rows.emplace(*progress, i, session.Curves.size(), session.Height);
    const TScanResult result = recorder ? recorder->Draw(Draw2D, curve, window, threads)
                                        : DrawCurve(Draw2D, curve, window, threads, rows ? &*rows : nullptr);
    if (progress && result.End != TScanEnd::Finished && result.End != TScanEnd::Stopped) progress->Erase();
    if (!ReportEnd(curve, result, options.Language, err)) continue;
    // The fault's own text does not say which bounds it comes from.
    if (const std::string order = BoundOrderProblem(window); result.End == TScanEnd::Fault && !order.empty())
      err << order << '\n';
    ended = true;
  }
  return ended;
}

// What the command line asks to draw: the session it names, or its own
// curves over the window its bounds read to. problem: a session that cannot
// be read; shown: the box of a bound that does not read.
TSession PlannedSession(const TRenderOptions& options, std::string& problem, std::string& shown) {
  if (!options.SessionIn.empty()) {
    TSessionRead read =
        options.SessionIn == "-" ? ReadSessionFrom(STDIN_FILENO, "-") : ReadSessionFile(options.SessionIn);
    problem = read.Problem;
    return read.Session;
  }
  TSession session;
  session.Curves = options.Curves;
  session.Width = options.Width;
  session.Height = options.Height;
  session.Aspect = options.Aspect;
  shown = ReadWindow(options.Panel, session.Window);
  return session;
}

// Why the run stops before its first Start, empty if it does not. shown is
// the box of a bound that does not read.
std::string Refusal(const TRenderOptions& options, const TSession& session, const std::string& shown) {
  if (options.SessionOut.empty()) return {};
  if (!shown.empty()) return "cannot save the session: a bound does not read (" + shown + ")";
  return UnsavableReason(session);
}

// Checks the output at path, if one is asked for; returns why it cannot be
// written, empty if it can.
std::string OpenOutput(const std::string& path, std::optional<TSafeFile>& file) {
  if (path.empty()) return {};
  return file.emplace(path).Problem();
}

// Why the picture's format cannot be written (its library cannot be
// loaded), empty when it can.
std::string WriterProblem(const TRenderOptions& options) {
  const std::string problem = options.Vector ? VectorWriterProblem() : ImageFormatProblem(options.Format);
  return problem.empty() ? problem : "cannot write '" + options.Output + "': " + problem;
}

// Writes the outputs' bytes: every temporary file first, then what is
// written in place, then the renames, the picture's before the session's. So
// a failure before the renames replaces nothing. Returns the problem, empty
// when all is written.
std::string WriteOutputs(std::optional<TSafeFile>& picture, std::string_view image, std::optional<TSafeFile>& saved,
                         std::string_view sessionText) {
  const std::pair<TSafeFile*, std::string_view> outputs[] = {{picture ? &*picture : nullptr, image},
                                                             {saved ? &*saved : nullptr, sessionText}};
  for (const bool inPlace : {false, true})
    for (const auto& [file, bytes] : outputs)
      if (file && file->InPlace() == inPlace && !file->Write(bytes)) return file->Problem();
  for (const auto& [file, bytes] : outputs)
    if (file && !file->Publish()) return file->Problem();
  return {};
}

// Draws the picture, if one is asked for, and writes the outputs. Returns the
// exit status, with problem set for 2.
int DrawAndWrite(const TRenderOptions& options, const TSession& session, const std::string& shown,
                 std::optional<TSafeFile>& picture, std::optional<TSafeFile>& saved, std::ostream& err,
                 bool showProgress, std::string& problem) {
  // Points are found on the window the bounds read to, and only then.
  std::optional<TPointsFound> points;
  if (shown.empty() && (WantsPoints(options) || (options.MarkPoints && picture))) points = SessionPoints(session);
  const std::string sessionText = saved ? WriteSession(session) : std::string();
  int status = 0;
  std::string image;
  if (picture) {
    TDraw2D Draw2D;
    Draw2D.SetPlaneSize(session.Width * options.Scale, session.Height * options.Scale);
    Draw2D.MarkScale = options.Scale;
    Draw2D.FillPlane(255, 255, 255);
    std::optional<TPictureRecorder> recorder;
    if (options.Vector) recorder.emplace();
    // --threads is honoured past the cores: the pool has a worker for each
    // thread but the one that waits on it.
    if (options.Threads > 0) SharedWorkers().Grow(options.Threads - 1);
    if (shown.empty()) {
      std::optional<TProgressLine> progress;
      if (showProgress && !recorder) progress.emplace(err);
      status =
          DrawCurves(Draw2D, session, options, recorder ? &*recorder : nullptr, progress ? &*progress : nullptr, err)
              ? 1
              : 0;
    } else {
      // A bound that does not read ends the run before the first Start, with
      // the bound it points at under its message.
      err << ShownMessage(shown, options.Language) << '\n';
      if (MessageCodeOf(shown) == TMessageCode::BadNumber)
        err << ErrorReport(LocateError(shown, options.Panel, {}), options.Panel, {});
      status = 1;
    }
    const bool mark = points && options.MarkPoints;
    if (mark && !recorder) MarkPoints(*points, session, options.Scale, Draw2D);
    image = recorder
                ? EncodeVectorPicture(mark ? MarkedPicture(*points, session, recorder->Picture()) : recorder->Picture(),
                                      *options.Vector)
                : EncodeImage(Draw2D.Image1, options.Format);
    if (image.empty()) {
      problem = "cannot write '" + options.Output + "': the picture could not be encoded";
      return 2;
    }
  }
  problem = WriteOutputs(picture, image, saved, sessionText);
  if (problem.empty() && points && WantsPoints(options)) {
    ReportPieces(*points, err);
    if (!PrintPoints(*points, options)) problem = "cannot write standard output";
  } else if (WantsPoints(options) && !picture && !shown.empty()) {
    // Points alone over a bound that does not read: its message, as a Start's.
    err << ShownMessage(shown, options.Language) << '\n';
    status = 1;
  }
  return problem.empty() ? status : 2;
}

} // namespace

int RunRender(const TRenderOptions& options, std::ostream& err, bool showProgress) {
  std::string problem, shown;
  const TSession session = PlannedSession(options, problem, shown);
  if (problem.empty() && !options.Output.empty()) problem = ScaleProblem(session.Width, session.Height, options.Scale);
  if (problem.empty()) problem = Refusal(options, session, shown);
  std::optional<TSafeFile> picture, saved;
  if (problem.empty()) problem = OpenOutput(options.SessionOut, saved);
  if (problem.empty()) problem = OpenOutput(options.Output, picture);
  if (problem.empty() && picture) problem = WriterProblem(options);
  if (problem.empty()) {
    try {
      const int status = DrawAndWrite(options, session, shown, picture, saved, err, showProgress, problem);
      if (status != 2) return status;
    } catch (const std::bad_alloc& error) {
      const auto* known = dynamic_cast<const TOutOfMemory*>(&error);
      problem = known ? known->what() : "not enough memory";
    }
  }
  err << ProgramName << Printable(problem) << '\n';
  return 2;
}
