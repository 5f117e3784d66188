#include "render.h"

#include <optional>
#include <string>

#include "arith_fault.h"
#include "draw2d.h"
#include "error_location.h"
#include "error_report.h"
#include "messages.h"
#include "progress_line.h"
#include "read_inputs.h"
#include "redraw.h"
#include "safe_file.h"
#include "session.h"

namespace {

constexpr const char* ProgramName = "implicurve-render: ";

// The window as a Start reads it from the four bound texts. Returns the text
// the Start's box shows when a bound is not a number or overflows, else empty.
std::string ReadWindow(const TPanelInputs& inputs, TWindow& window) {
  TDraw2D scratch;
  std::string equation;
  try {
    if (!ReadInputs(inputs, scratch, equation)) return Messages::BadNumber;
  } catch (const TArithFault& fault) {
    return std::string(fault.what()) + ".";
  }
  window = {scratch.XMin, scratch.XMax, scratch.YMin, scratch.YMax};
  return {};
}

// Why the session cannot be saved, empty if it can.
std::string Unsavable(const TSession& session) {
  for (std::size_t i = 0; i < session.Curves.size(); ++i) {
    const std::string& text = session.Curves[i].Equation;
    for (std::size_t at = 0; at < text.size();) {
      const unsigned char lead = static_cast<unsigned char>(text[at]);
      const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
      bool valid = length > 0 && at + length <= text.size();
      for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[at + k]) >> 6) == 2;
      if (!valid) return "equation " + std::to_string(i + 1) + " is not UTF-8 text";
      at += length;
    }
  }
  return {};
}

// Runs the Starts in order until one shows a box; returns what is printed:
// the box's text and, under an engine message, where it points.
std::string DrawCurves(TDraw2D& Draw2D, const TSession& session, int threads, TProgressLine* progress) {
  const double curves = static_cast<double>(session.Curves.size());
  for (std::size_t i = 0; i < session.Curves.size(); ++i) {
    const TCurve& curve = session.Curves[i];
    const auto rowDone = [&](int row) {
      if (progress != nullptr) progress->Show((static_cast<double>(i) + (row + 1.0) / session.Height) / curves);
    };
    const TScanResult result = DrawCurve(Draw2D, curve, session.Window, threads, rowDone);
    if (result.End == TScanEnd::Fault) return std::string(TArithFault(result.Fault).what()) + ".\n";
    if (result.End != TScanEnd::Message) continue;
    TPanelInputs inputs;
    inputs.Equation = curve.Equation;
    // After a message the variables hold the point where it arose.
    return result.Message + "\n" + ErrorReport(LocateError(result.Message, inputs, result.Vars), inputs, result.Vars);
  }
  return {};
}

// What the command line asks to draw: the session it names, or its own
// curves over the window its bounds read to. problem: a session that cannot
// be read; shown: the box of a bound that does not read.
TSession PlannedSession(const TRenderOptions& options, std::string& problem, std::string& shown) {
  if (!options.SessionIn.empty()) {
    TSessionRead read = ReadSessionFile(options.SessionIn);
    problem = read.Problem;
    return read.Session;
  }
  TSession session;
  session.Curves = options.Curves;
  session.Width = options.Width;
  session.Height = options.Height;
  shown = ReadWindow(options.Panel, session.Window);
  return session;
}

// Why the run stops before its first Start, empty if it does not. shown is
// the box of a bound that does not read.
std::string Refusal(const TRenderOptions& options, const TSession& session, const std::string& shown) {
  if (options.SessionOut.empty()) return {};
  if (!shown.empty()) return "cannot save the session: a bound does not read (" + shown + ")";
  return Unsavable(session);
}

// Opens the output at path, if one is asked for; returns why it cannot be
// written, empty if it can.
std::string OpenOutput(const std::string& path, std::optional<TSafeFile>& file) {
  if (path.empty()) return {};
  return file.emplace(path).Problem();
}

} // namespace

int RunRender(const TRenderOptions& options, std::ostream& err, bool showProgress) {
  std::string problem, shown;
  const TSession session = PlannedSession(options, problem, shown);
  if (problem.empty()) problem = Refusal(options, session, shown);
  // Both outputs are opened before the first Start; the session needs no
  // Start and is written at once.
  std::optional<TSafeFile> picture, saved;
  if (problem.empty()) problem = OpenOutput(options.SessionOut, saved);
  if (problem.empty()) problem = OpenOutput(options.Output, picture);
  if (problem.empty() && saved && !saved->Commit(WriteSession(session))) problem = saved->Problem();
  if (!problem.empty()) {
    err << ProgramName << problem << '\n';
    return 2;
  }
  if (!picture) return 0;

  TDraw2D Draw2D;
  Draw2D.SetPlaneSize(session.Width, session.Height);
  Draw2D.FillPlane(255, 255, 255);
  // A bound that does not read ends the run before the first Start, with
  // the bound it points at under its message.
  std::optional<TProgressLine> progress;
  if (showProgress) progress.emplace(err);
  std::string printed =
      shown.empty() ? DrawCurves(Draw2D, session, options.Threads, progress ? &*progress : nullptr) : shown + "\n";
  progress.reset();
  if (shown == Messages::BadNumber)
    printed += ErrorReport(LocateError(shown, options.Panel, {}), options.Panel, {});
  int status = 0;
  if (!printed.empty()) {
    err << printed;
    status = 1;
  }
  if (!picture->Commit(EncodeImage(Draw2D.Image1, options.Format))) {
    err << ProgramName << picture->Problem() << '\n';
    return 2;
  }
  return status;
}
