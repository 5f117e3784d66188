// The native half of the Python package: pictures, sessions and the
// engine's messages as exceptions. The arguments arrive checked by the
// package's Python half; what is checked here again only keeps a wrong call
// from reaching the engine.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/arith_fault.h"
#include "engine/messages.h"
#include "engine/worker_threads.h"
#include "interruptible.h"
#include "picture.h"
#include "render/error_report.h"
#include "render/image_file.h"
#include "scan/error_location.h"
#include "scan/redraw.h"
#include "session/safe_file.h"
#include "session/session.h"
#include "translation/message_language.h"
#include "vector/vector_format.h"

namespace py = pybind11;

namespace {

// set_language's choice; nothing: the environment's, read at each message.
std::optional<TMessageLanguage> ChosenLanguage;

TMessageLanguage Language() { return ChosenLanguage ? *ChosenLanguage : MessageLanguageFromEnvironment(); }

// Raises the package's exception class `name` made with these keywords.
[[noreturn]] void RaiseError(const char* name, const py::dict& fields) {
  // The exception classes live in the package's Python half, so the class is looked up by name at
  // each raise. This needs the GIL, as does everything below that makes Python objects.
  const py::object type = py::module_::import("implicurve.errors").attr(name);
  const py::object error = type(**fields);
  // The error must be pending in the interpreter before the throw: error_already_set picks up the
  // pending error when it is constructed, and pybind11 hands it back to the caller.
  PyErr_SetObject(type.ptr(), error.ptr());
  throw py::error_already_set();
}

// Raises what a curve that ended with a message or a fault shows: the text in
// the chosen language, where it points, and the renderer's lines under it.
void RaiseEnd(const TScanResult& result, const TCurve& curve) {
  // A fault carries only its kind, so FaultError gets a message alone, with no column, hint or
  // point. The full stop is added after ShownMessage, which is given the bare text.
  if (result.End == TScanEnd::Fault) {
    py::dict fields;
    fields["message"] = ShownMessage(TArithFault(result.Fault).what(), Language()) + ".";
    RaiseError("FaultError", fields);
  }
  // Every other end returns quietly, and the caller goes on with its picture or its time.
  if (result.End != TScanEnd::Message) return;
  TPanelInputs inputs;
  inputs.Equation = curve.Equation;
  const TErrorLocation location = LocateError(result.Message, inputs, result.Vars);
  py::dict fields;
  fields["message"] = ShownMessage(result.Message, Language());
  fields["details"] = ErrorReport(location, inputs, result.Vars);
  // Column 0 is the first character and a real place, so only a negative column becomes None. Both
  // arms are wrapped in py::object because int_ and none share no type that the conditional could
  // take.
  fields["column"] = location.Column >= 0 ? py::object(py::int_(location.Column)) : py::object(py::none());
  fields["hint"] = location.Hint.empty() ? py::object(py::none()) : py::object(py::str(location.Hint));
  // A message tied to a point raises DomainError with its coordinates. RaiseError does not return,
  // so the EquationError below is reached only by messages about the text itself.
  if (location.AtPoint) {
    fields["point"] = py::make_tuple(result.Vars.VarX, result.Vars.VarY);
    RaiseError("DomainError", fields);
  }
  RaiseError("EquationError", fields);
}

// Throws what Python sees as ValueError. The text is built by the caller even when the condition
// holds, so its expression must be valid in both cases.
void Require(bool holds, const std::string& what) {
  if (!holds) throw py::value_error(what);
}

// A file that cannot be read or written.
[[noreturn]] void RaiseOSError(const std::string& problem) {
  PyErr_SetString(PyExc_OSError, problem.c_str());
  throw py::error_already_set();
}

// The module's names of the modes: "plain" beside certified=False, where the
// programs' sessions say "sign-change".
const char* PythonModeName(TDrawMode mode) {
  // Each name given here is one that ModeNamed reads back to the same mode. Keep the two in step,
  // since session dictionaries go both ways.
  return mode == TDrawMode::Certified ? "certified" : mode == TDrawMode::Region ? "region" : "plain";
}

// Throws for an unknown name, so the last return is reached for "plain" alone.
TDrawMode ModeNamed(const std::string& name) {
  if (name == "certified") return TDrawMode::Certified;
  if (name == "region") return TDrawMode::Region;
  Require(name == "plain", "mode must be 'plain', 'certified' or 'region', not '" + name + "'");
  return TDrawMode::SignChange;
}

// Hidden axes are None whatever their style, and CurveOf reads None back as hidden with the
// Described style.
py::object AxesName(const TCurve& curve) {
  if (!curve.ShowAxes) return py::none();
  return py::str(curve.AxesStyle == TAxesStyle::Paper ? "paper" : "described");
}

// A curve as the package's dictionaries hold it.
py::dict CurveDict(const TCurve& curve) {
  py::dict params;
  // The k-th letter of ParameterNames names the k-th value of Params. SessionOf relies on the same
  // order to find the index from the letter.
  for (int k = 0; k < ParameterCount; ++k)
    params[py::str(std::string(1, ParameterNames[k]))] = curve.Params[static_cast<std::size_t>(k)];
  py::dict dict;
  dict["relation"] = curve.Equation;
  dict["color"] = py::make_tuple(curve.Colour.Red, curve.Colour.Green, curve.Colour.Blue);
  dict["mode"] = PythonModeName(curve.Mode);
  dict["params"] = params;
  dict["axes"] = AxesName(curve);
  dict["visible"] = curve.Visible;
  return dict;
}

// Curves from add, scan_seconds and a session's dictionary all come through here, so they obey the
// same checks. A failed check throws before the curve is returned. For StartMode, "certified" and
// "region" are the same true; only "plain" gives false.
TCurve CurveOf(const std::string& relation, const std::array<int, 3>& color, const std::string& mode,
               const std::array<double, ParameterCount>& params, const std::optional<std::string>& axes, bool visible) {
  TCurve curve;
  curve.Equation = relation;
  // Checked while still int: the casts below would wrap silently, turning 256 into 0 and -1 into
  // 255.
  for (const int channel : color) Require(channel >= 0 && channel <= 255, "color: each channel must be 0 to 255");
  curve.Colour = {static_cast<std::uint8_t>(color[0]), static_cast<std::uint8_t>(color[1]),
                  static_cast<std::uint8_t>(color[2])};
  for (const double value : params) Require(std::isfinite(value), "params: each value must be a finite number");
  curve.Params = params;
  curve.ShowAxes = axes.has_value();
  Require(!axes || *axes == "described" || *axes == "paper", "axes must be None, 'described' or 'paper'");
  curve.AxesStyle = axes && *axes == "paper" ? TAxesStyle::Paper : TAxesStyle::Described;
  // A relation with <, <=, >, >= is a region whatever the mode says.
  curve.Mode = StartMode(relation, ModeNamed(mode) != TDrawMode::SignChange);
  curve.Visible = visible;
  return curve;
}

// The keys and the nesting must match what SessionOf reads, because a loaded dictionary can be
// handed back to save_session.
py::dict SessionDict(const TSession& session) {
  py::list curves;
  for (const TCurve& curve : session.Curves) curves.append(CurveDict(curve));
  py::dict dict;
  dict["x"] = py::make_tuple(session.Window.XMin, session.Window.XMax);
  dict["y"] = py::make_tuple(session.Window.YMin, session.Window.YMax);
  dict["size"] = py::make_tuple(session.Width, session.Height);
  dict["aspect"] = session.Aspect == TAspect::Equal ? "equal" : "free";
  dict["curves"] = curves;
  return dict;
}

void CheckPicture(const TWindow& window, int width, int height, const std::string& aspect) {
  // isfinite refuses NaN as well as both infinities.
  Require(std::isfinite(window.XMin) && std::isfinite(window.XMax), "x: the bounds must be finite numbers");
  Require(std::isfinite(window.YMin) && std::isfinite(window.YMax), "y: the bounds must be finite numbers");
  // Stands before any raster is set up, so an impossible size is refused before memory is asked
  // for it.
  Require(width >= 1 && width <= MaxRasterSide && height >= 1 && height <= MaxRasterSide,
          "size: each side must be a whole number from 1 to " + std::to_string(MaxRasterSide));
  Require(aspect == "free" || aspect == "equal", "aspect must be 'free' or 'equal'");
}

void CheckThreads(int threads) {
  Require(threads >= 0 && threads <= MaxWorkerThreads,
          "threads must be 0 (every core) or a whole number up to " + std::to_string(MaxWorkerThreads));
}

// Seconds the renderer takes over the curve's picture before writing it: the
// white raster set up, then the curve with its axes drawn on this thread's
// call, as the benchmark's measure of the engine's own time. An error ends
// it as it ends a picture's add.
double ScanSeconds(const TCurve& curve, const TWindow& window, int width, int height, TAspect aspect, int threads) {
  CheckThreads(threads);
  TScanResult result;
  double seconds = 0;
  // Capturing by reference is sound because RunInterruptibly runs the work on this thread and
  // returns, or throws, only when it has ended. The GIL is released inside, so the work must touch
  // no Python object.
  RunInterruptibly([&](std::stop_token stop) {
    // The clock starts inside the work, leaving out the imports and the wakeup descriptor set up
    // around it. steady_clock is not moved by changes to the system's time.
    const auto start = std::chrono::steady_clock::now();
    TDraw2D draw2D;
    draw2D.SetPlaneSize(width, height);
    draw2D.FillPlane(255, 255, 255);
    result = DrawCurve(draw2D, curve, AspectWindow(aspect, window, width, height), threads, nullptr, std::move(stop));
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  });
  // Outside the work because raising needs the GIL, which RunInterruptibly has taken back by now.
  RaiseEnd(result, curve);
  return seconds;
}

// A picture with the lock that keeps two Python threads from drawing into it
// at once: the interpreter's lock is released while it draws.
class TPyPicture {
public:
  TPyPicture(const TWindow& window, int width, int height, TAspect aspect) : Picture(window, width, height, aspect) {}

  void Add(const TCurve& curve, int threads) {
    CheckThreads(threads);
    // Held to the end of the method, so the flag is cleared on every way out, including an
    // exception from RunInterruptibly or RaiseEnd.
    const TBusy busy(Busy);
    TScanResult result;
    RunInterruptibly([&](std::stop_token stop) { result = Picture.Add(curve, threads, std::move(stop)); });
    RaiseEnd(result, curve);
  }

  // Rows come first, as NumPy expects of images: a picture 4 wide and 2 high gives the shape (2,
  // 4, 3), 24 bytes. The array is new at each call and does not share the picture's memory.
  py::array_t<std::uint8_t> Pixels() const {
    const TRaster& raster = Picture.Raster();
    py::array_t<std::uint8_t> pixels({raster.Height(), raster.Width(), 3});
    Picture.WriteRgb(pixels.mutable_data());
    return pixels;
  }

  // One byte for each pixel in the shape (height, width). The copy's length comes from Uses, so
  // Uses must hold exactly height times width one-byte entries to fit the array.
  py::array_t<std::uint8_t> Classes() const {
    const TRaster& raster = Picture.Raster();
    py::array_t<std::uint8_t> classes({raster.Height(), raster.Width()});
    std::memcpy(classes.mutable_data(), Picture.Uses().data(), Picture.Uses().size());
    return classes;
  }

  // The file's bytes for the extension of name (see TPicture::Encode).
  py::bytes Encode(const std::string& name, int threads) {
    CheckThreads(threads);
    const TBusy busy(Busy);
    std::string bytes, problem;
    RunInterruptibly([&](std::stop_token stop) { bytes = Picture.Encode(name, threads, std::move(stop), problem); });
    Require(problem.empty(), problem);
    return py::bytes(bytes);
  }

  // Writes the file at path through the safe writer: checked before the
  // drawing that an SVG or PDF file needs, replaced only once written whole.
  void Save(const std::string& path, int threads) {
    // Filled in by ImageFormatFor but not read here: only its yes or no counts, since Encode
    // chooses the format from the path again.
    TImageFormat format;
    Require(VectorFormatOf(path) || ImageFormatFor(path, format),
            "cannot write '" + path + "': the file name must end in .png, .ppm, .svg or .pdf");
    TSafeFile file(path);
    if (!file.Ready()) RaiseOSError(file.Problem());
    // Encode takes Busy itself. Save must not hold it as well, because a second TBusy on the same
    // thread would throw. If Encode throws, Commit is not reached.
    const std::string bytes = Encode(path, threads);
    if (!file.Commit(bytes)) RaiseOSError(file.Problem());
  }

  py::dict Session() const { return SessionDict(Picture.Session()); }

private:
  // Held while the picture is drawn or encoded.
  struct TBusy {
    // Refuses instead of waiting. A plain bool is enough because it is tested and set with the GIL
    // held. When the constructor throws, its destructor does not run, so a refused call leaves the
    // drawing thread's flag set.
    explicit TBusy(bool& busy) : Flag(busy) {
      if (Flag) throw std::runtime_error("the picture is being drawn by another thread");
      Flag = true;
    }
    // Runs with the GIL held again, after RunInterruptibly has returned or thrown.
    ~TBusy() { Flag = false; }
    bool& Flag;
  };

  TPicture Picture;
  bool Busy = false;
};

// The reverse of SessionDict. A missing key raises Python's KeyError, and the values go through
// the same checks as a picture's arguments.
TSession SessionOf(const py::dict& dict) {
  TSession session;
  const auto x = dict["x"].cast<std::pair<double, double>>();
  const auto y = dict["y"].cast<std::pair<double, double>>();
  const auto size = dict["size"].cast<std::pair<int, int>>();
  session.Window = {x.first, x.second, y.first, y.second};
  session.Width = size.first;
  session.Height = size.second;
  const auto aspect = dict["aspect"].cast<std::string>();
  // Must come before the aspect is turned into its enum, where any text but "equal" would pass for
  // Free.
  CheckPicture(session.Window, session.Width, session.Height, aspect);
  session.Aspect = aspect == "equal" ? TAspect::Equal : TAspect::Free;
  for (const py::handle item : dict["curves"].cast<py::list>()) {
    const auto curve = item.cast<py::dict>();
    // Starts at zeros, so a parameter the dictionary leaves out is 0.
    std::array<double, ParameterCount> params{};
    for (const auto& [name, value] : curve["params"].cast<py::dict>()) {
      const std::string letter = name.cast<std::string>();
      // strchr also finds the terminating zero, so a name made of one zero character would give a
      // pointer past the last letter; the test of *at below refuses it. The length test refuses ""
      // and "ab". The third letter gives the index 2.
      const char* at = letter.size() == 1 ? std::strchr(ParameterNames, letter[0]) : nullptr;
      Require(at != nullptr && *at != '\0', "params: no parameter '" + letter + "'");
      params[static_cast<std::size_t>(at - ParameterNames)] = value.cast<double>();
    }
    session.Curves.push_back(CurveOf(curve["relation"].cast<std::string>(), curve["color"].cast<std::array<int, 3>>(),
                                     curve["mode"].cast<std::string>(), params,
                                     curve["axes"].cast<std::optional<std::string>>(), curve["visible"].cast<bool>()));
  }
  return session;
}

} // namespace

// The functions are bound without a call guard that releases the GIL: they enter holding it, as
// RunInterruptibly and the busy flag require, and the long work releases it inside.
PYBIND11_MODULE(_native, module) {
  module.doc() = "The engine behind the implicurve package; use the package, not this module.";

  py::class_<TPyPicture>(module, "Picture")
      .def(py::init([](double x1, double x2, double y1, double y2, int width, int height, const std::string& aspect) {
             const TWindow window{x1, x2, y1, y2};
             CheckPicture(window, width, height, aspect);
             // pybind11 takes ownership of the pointer and deletes the picture with its Python
             // object.
             return new TPyPicture(window, width, height, aspect == "equal" ? TAspect::Equal : TAspect::Free);
           }),
           py::arg("x1"), py::arg("x2"), py::arg("y1"), py::arg("y2"), py::arg("width"), py::arg("height"),
           py::arg("aspect"))
      .def(
          "add",
          [](TPyPicture& picture, const std::string& relation, const std::array<int, 3>& color, const std::string& mode,
             const std::array<double, ParameterCount>& params, const std::optional<std::string>& axes, bool visible,
             int threads) { picture.Add(CurveOf(relation, color, mode, params, axes, visible), threads); },
          py::arg("relation"), py::arg("color"), py::arg("mode"), py::arg("params"), py::arg("axes"),
          py::arg("visible"), py::arg("threads"))
      .def("pixels", &TPyPicture::Pixels)
      .def("classes", &TPyPicture::Classes)
      .def("encode", &TPyPicture::Encode, py::arg("name"), py::arg("threads"))
      .def("save", &TPyPicture::Save, py::arg("path"), py::arg("threads"))
      .def("session", &TPyPicture::Session);

  module.def(
      "load_session",
      [](const std::string& path) {
        const TSessionRead read = ReadSessionFile(path);
        // The reader tells its failures apart only by their text: a problem beginning with "cannot
        // read" becomes OSError, any other ValueError. Changing that wording in the reader would
        // change the exception's type here.
        if (read.Problem.rfind("cannot read", 0) == 0) RaiseOSError(read.Problem);
        Require(read.Problem.empty(), read.Problem);
        return SessionDict(read.Session);
      },
      py::arg("path"));
  module.def(
      "save_session",
      [](const std::string& path, const py::dict& session) {
        const TSession read = SessionOf(session);
        // Asked before the file is touched, so a session that cannot be expressed is a ValueError,
        // while a failure of the writing itself is an OSError.
        Require(UnsavableReason(read).empty(), "cannot save '" + path + "': " + UnsavableReason(read));
        const std::string problem = SaveSession(path, read);
        if (!problem.empty()) RaiseOSError(problem);
      },
      py::arg("path"), py::arg("session"));
  module.def(
      "set_language",
      [](const std::optional<std::string>& name) {
        if (!name) {
          ChosenLanguage.reset();
          return;
        }
        ChosenLanguage = MessageLanguageNamed(*name);
        Require(ChosenLanguage.has_value(), "language must be 'cs', 'en' or None, not '" + *name + "'");
      },
      py::arg("name"));
  // Gives the language in force, the environment's included, so it does not tell whether one was
  // chosen.
  module.def("language", [] { return Language() == TMessageLanguage::Czech ? "cs" : "en"; });
  module.def(
      "scan_seconds",
      [](const std::string& relation, double x1, double x2, double y1, double y2, int width, int height,
         const std::string& aspect, const std::array<int, 3>& color, const std::string& mode,
         const std::array<double, ParameterCount>& params, const std::optional<std::string>& axes, int threads) {
        const TWindow window{x1, x2, y1, y2};
        CheckPicture(window, width, height, aspect);
        // The curve is passed as visible because this function takes no such argument.
        return ScanSeconds(CurveOf(relation, color, mode, params, axes, true), window, width, height,
                           aspect == "equal" ? TAspect::Equal : TAspect::Free, threads);
      },
      py::arg("relation"), py::arg("x1"), py::arg("x2"), py::arg("y1"), py::arg("y2"), py::arg("width"),
      py::arg("height"), py::arg("aspect"), py::arg("color"), py::arg("mode"), py::arg("params"), py::arg("axes"),
      py::arg("threads"));
}
