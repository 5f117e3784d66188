/*
 * Turns a session into JSON text and back, and carries that text to and from files. Reading parses
 * the text, then walks it through nodes that know their own place, so a mismatch is thrown as a
 * place and a message and becomes the problem text in one function. Saving first looks for values
 * JSON cannot hold, then builds the fields in order and hands the text to the safe file writer.
 * The two directions must change together, since the reader refuses a field it does not list.
 */
#include "session/session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "session/safe_file.h"
#include "session/utf8.h"

namespace {

// Written in the order of the format; read into sorted maps, whose keys are
// found in logarithmic time: an object of many keys reads in time near linear
// in its size.
using TJson = nlohmann::ordered_json;
using TReadJson = nlohmann::json;

constexpr const char* FormatName = "implicurve-session";
// In bytes, 16777216. The error text in ReadSessionFrom spells the size out, so both change
// together.
constexpr std::size_t MaxFileSize = 16u << 20;

// A value that is not what the format says, and the pointer to it.
struct TBadValue {
  std::string Where;
  std::string What;
};

// One JSON value and the pointer that leads to it, for the messages.
class TNode {
public:
  TNode(const TReadJson& value, std::string where) : Value(value), Where(std::move(where)) {}

  // The root's pointer is the empty string, shown as "/" so that the message does not start with a
  // bare colon.
  [[noreturn]] void Bad(const std::string& what) const { throw TBadValue{Where.empty() ? "/" : Where, what}; }

  // An object holding only the given fields (those before a nullptr
  // required, the rest optional).
  void ExpectObject(std::initializer_list<const char*> fields) const {
    if (!Value.is_object()) Bad("expected an object");
    bool required = true;
    for (const char* field : fields) {
      // The nullptr is a marker, not a field: it ends the required names, and the later loop skips
      // it when matching keys.
      if (!field)
        required = false;
      else if (required && !Value.contains(field))
        Bad(std::string("missing field \"") + field + "\"");
    }
    for (const auto& [key, unused] : Value.items()) {
      bool known = false;
      for (const char* field : fields) known = known || (field && key == field);
      // The complaint goes through the stray key's own node, so it names that key, as in
      // "/window/zmin", and not the object around it.
      if (!known) Field(key).Bad("unknown field");
    }
  }
  bool Has(const char* key) const { return Value.contains(key); }
  // A missing key makes at() throw the library's error, which carries no pointer. Call
  // ExpectObject or Has first.
  TNode Field(const std::string& key) const { return {Value.at(key), Where + "/" + key}; }

  double Number() const {
    if (!Value.is_number()) Bad("expected a number");
    return Value.get<double>();
  }
  int WholeNumber(int low, int high) const {
    // The library keeps a number without a sign as unsigned, any size.
    bool inRange = false;
    if (Value.is_number_unsigned()) {
      // The upper bound is tested first, while the number is still unsigned: a value too big for a
      // signed type is refused before the cast for the lower bound. With 0 to 255, 300 fails here.
      // This needs high to be at least 0.
      const unsigned long long number = Value.get<unsigned long long>();
      inRange = number <= static_cast<unsigned long long>(high) && static_cast<long long>(number) >= low;
    } else if (Value.is_number_integer()) {
      inRange = Value.get<long long>() >= low && Value.get<long long>() <= high;
    }
    // A number written with a fraction or exponent, such as 1.0, enters neither branch and ends
    // here too.
    if (!inRange) Bad("expected a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return static_cast<int>(Value.get<long long>());
  }
  std::string Text() const {
    if (!Value.is_string()) Bad("expected a string");
    return Value.get<std::string>();
  }
  bool Flag() const {
    if (!Value.is_boolean()) Bad("expected true or false");
    return Value.get<bool>();
  }
  const TReadJson& Json() const { return Value; }
  const std::string& Pointer() const { return Where; }

private:
  // Only a reference: the parsed document must outlive every node made from it.
  const TReadJson& Value;
  std::string Where;
};

TRgb ReadColour(const TNode& node) {
  const TReadJson& value = node.Json();
  if (!value.is_array() || value.size() != 3) node.Bad("expected [red, green, blue], each 0 to 255");
  int parts[3];
  // Each part gets a node with its index, so a bad blue in the first curve is reported at
  // "/curves/0/colour/2".
  for (std::size_t i = 0; i < 3; ++i)
    parts[i] = TNode(value[i], node.Pointer() + "/" + std::to_string(i)).WholeNumber(0, 255);
  return {static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
          static_cast<std::uint8_t>(parts[2])};
}

TParameters ReadParameters(const TNode& node) {
  // The leading nullptr makes every parameter optional. A letter added to ParameterNames must be
  // added here as well, or files that hold it are refused as having an unknown field.
  node.ExpectObject({nullptr, "T", "R", "S", "Z", "K", "N"});
  TParameters params{};
  for (std::size_t i = 0; i < ParameterCount; ++i) {
    const std::string name(1, ParameterNames[i]);
    if (node.Has(name.c_str())) params[i] = node.Field(name).Number();
  }
  return params;
}

// Compares with ModeName, which WriteSession also uses, so both directions share one spelling;
// only the error text repeats the names by hand. Bad never returns, hence no return at the end.
TDrawMode ReadMode(const TNode& node) {
  const std::string mode = node.Text();
  if (mode == ModeName(TDrawMode::SignChange)) return TDrawMode::SignChange;
  if (mode == ModeName(TDrawMode::Certified)) return TDrawMode::Certified;
  if (mode == ModeName(TDrawMode::Region)) return TDrawMode::Region;
  node.Bad("unknown mode \"" + mode + "\"; expected \"sign-change\", \"certified\" or \"region\"");
}

// The optional fields of the look, written only where they differ from the
// default, so that a session of the default look reads in any version-1 reader.
TAxesStyle ReadAxesStyle(const TNode& node) {
  const std::string style = node.Text();
  if (style == "described") return TAxesStyle::Described;
  if (style == "paper") return TAxesStyle::Paper;
  node.Bad("unknown axes style \"" + style + "\"; expected \"described\" or \"paper\"");
}

TAspect ReadAspect(const TNode& node) {
  const std::string aspect = node.Text();
  if (aspect == "free") return TAspect::Free;
  if (aspect == "equal") return TAspect::Equal;
  node.Bad("unknown aspect \"" + aspect + "\"; expected \"free\" or \"equal\"");
}

TCurve ReadCurve(const TNode& node) {
  node.ExpectObject({"equation", "colour", "axes", "mode", nullptr, "parameters", "visible", "axes_style"});
  TCurve curve;
  curve.Equation = node.Field("equation").Text();
  curve.Colour = ReadColour(node.Field("colour"));
  curve.ShowAxes = node.Field("axes").Flag();
  curve.Mode = ReadMode(node.Field("mode"));
  // An optional field that is absent leaves the default of TCurve in place. WriteSession relies on
  // this when it leaves out "visible" and "axes_style".
  if (node.Has("parameters")) curve.Params = ReadParameters(node.Field("parameters"));
  if (node.Has("visible")) curve.Visible = node.Field("visible").Flag();
  if (node.Has("axes_style")) curve.AxesStyle = ReadAxesStyle(node.Field("axes_style"));
  return curve;
}

TSession ReadSessionObject(const TNode& root) {
  root.ExpectObject({"format", "version", "window", "raster", "curves", nullptr, "aspect", "points"});
  if (root.Field("format").Text() != FormatName)
    root.Field("format").Bad(std::string("not an implicurve session; expected \"") + FormatName + "\"");
  const TNode version = root.Field("version");
  // The type is tested before the value is fetched, so a version given as a string or as 1.0 gets
  // this message with its pointer instead of a conversion error from the library.
  if (!version.Json().is_number_integer() || version.Json().get<long long>() != SessionVersion)
    version.Bad("unsupported version " + version.Json().dump() + "; this program reads version " +
                std::to_string(SessionVersion));

  TSession session;
  const TNode window = root.Field("window");
  window.ExpectObject({"xmin", "xmax", "ymin", "ymax"});
  // The bounds are taken as they stand: xmin above xmax, or equal to it, is not refused here.
  session.Window = {window.Field("xmin").Number(), window.Field("xmax").Number(), window.Field("ymin").Number(),
                    window.Field("ymax").Number()};
  const TNode raster = root.Field("raster");
  raster.ExpectObject({"width", "height"});
  session.Width = raster.Field("width").WholeNumber(1, MaxRasterSide);
  session.Height = raster.Field("height").WholeNumber(1, MaxRasterSide);
  if (root.Has("aspect")) session.Aspect = ReadAspect(root.Field("aspect"));
  if (root.Has("points")) session.ShowPoints = root.Field("points").Flag();

  const TNode curves = root.Field("curves");
  if (!curves.Json().is_array()) curves.Bad("expected a list of curves");
  // An empty list is valid and gives a session without curves. The first bad curve ends the whole
  // read.
  for (std::size_t i = 0; i < curves.Json().size(); ++i)
    session.Curves.push_back(ReadCurve(TNode(curves.Json()[i], curves.Pointer() + "/" + std::to_string(i))));
  return session;
}

// "line L, column C" of the byte at offset, both counted from 1; a column
// counts characters, not the bytes that continue one.
std::string Position(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The library's message without its own prefix and position.
std::string Reason(const std::exception& error) {
  std::string what = error.what();
  if (const auto bracket = what.find("] "); bracket != std::string::npos) what.erase(0, bracket + 2);
  if (const auto colon = what.find(": "); what.rfind("parse error", 0) == 0 && colon != std::string::npos)
    what.erase(0, colon + 2);
  return what;
}

} // namespace

TSessionRead ReadSession(std::string_view text) {
  TSessionRead read;
  try {
    // The document lives until the session has been built, as the nodes refer into it.
    const TReadJson json = TReadJson::parse(text);
    read.Session = ReadSessionObject(TNode(json, ""));
  } catch (const TReadJson::parse_error& error) {
    // The library counts the byte it stopped at from 1.
    read.Problem = Position(text, error.byte > 0 ? error.byte - 1 : 0) + ": " + Reason(error);
  } catch (const TReadJson::out_of_range& error) {
    // A number beyond the doubles: the library names the number's text.
    const std::string what = Reason(error);
    // The message ends with the number in quotes, and the length drops the closing one: in "number
    // overflow parsing '1e999'" the quote is at 24 of 31 characters, so 5 are taken from 25,
    // "1e999". Searching the input for them gives the position; if they are not found, the message
    // goes without one.
    const auto quote = what.find('\'');
    const auto found = quote == std::string::npos ? std::string_view::npos
                                                  : text.find(what.substr(quote + 1, what.size() - quote - 2));
    read.Problem = (found == std::string_view::npos ? std::string() : Position(text, found) + ": ") + what;
  } catch (const TBadValue& bad) { read.Problem = bad.Where + ": " + bad.What; } catch (const std::exception& error) {
    read.Problem = Reason(error);
  }
  if (!read.Problem.empty()) read.Session = {};
  return read;
}

// JSON has no NaN or infinity: the library would write null, which Number() refuses on the next
// read. Curves are counted from 1 here, unlike the pointers of the reader, which count from 0.
std::string UnsavableReason(const TSession& session) {
  const TWindow& w = session.Window;
  const std::pair<const char*, double> bounds[] = {
      {"xmin", w.XMin}, {"xmax", w.XMax}, {"ymin", w.YMin}, {"ymax", w.YMax}};
  for (const auto& [name, value] : bounds)
    if (!std::isfinite(value)) return std::string("window ") + name + " is not a finite number";
  for (std::size_t i = 0; i < session.Curves.size(); ++i) {
    const TCurve& curve = session.Curves[i];
    for (std::size_t p = 0; p < ParameterCount; ++p)
      if (!std::isfinite(curve.Params[p]))
        return "curve " + std::to_string(i + 1) + ", parameter " + ParameterNames[p] + " is not a finite number";
    // The library's dump() throws on bytes that are not UTF-8, so they are caught here with the
    // equation's number.
    if (!IsUtf8Text(curve.Equation)) return "equation " + std::to_string(i + 1) + " is not UTF-8 text";
  }
  return {};
}

std::string WriteSession(const TSession& session) {
  // Throws on a session that cannot be saved; SaveSession asks for the reason beforehand and
  // returns it as text.
  if (const std::string reason = UnsavableReason(session); !reason.empty()) throw std::invalid_argument(reason);
  // Made an array explicitly, so that no curves are written as [], which the reader accepts, and
  // not as null.
  TJson curves = TJson::array();
  for (const TCurve& curve : session.Curves) {
    TJson params = TJson::object();
    for (std::size_t i = 0; i < ParameterCount; ++i) params[std::string(1, ParameterNames[i])] = curve.Params[i];
    // The library takes a braced list of pairs that each start with a string as an object, and any
    // other list as an array. That is how the colour's three numbers become [red, green, blue].
    TJson written = {{"equation", curve.Equation},
                     {"colour", {curve.Colour.Red, curve.Colour.Green, curve.Colour.Blue}},
                     {"axes", curve.ShowAxes},
                     {"mode", ModeName(curve.Mode)},
                     {"parameters", params}};
    // Only a hidden curve or graph paper says so: a session of the default
    // look stays the text every reader of version 1 takes.
    if (!curve.Visible) written["visible"] = false;
    if (curve.AxesStyle == TAxesStyle::Paper) written["axes_style"] = "paper";
    curves.push_back(std::move(written));
  }
  TJson root = {
      {"format", FormatName},
      {"version", SessionVersion},
      {"window",
       {{"xmin", session.Window.XMin},
        {"xmax", session.Window.XMax},
        {"ymin", session.Window.YMin},
        {"ymax", session.Window.YMax}}},
      {"raster", {{"width", session.Width}, {"height", session.Height}}},
      {"curves", curves},
  };
  if (session.Aspect == TAspect::Equal) root["aspect"] = "equal";
  if (session.ShowPoints) root["points"] = true;
  return root.dump(2) + "\n";
}

// Reads until the end of input, so a pipe works as well as a file. The descriptor stays open for
// the caller to close.
TSessionRead ReadSessionFrom(int fd, const std::string& path) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return {{}, "cannot read '" + path + "': " + std::strerror(errno)};
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // Checked after each chunk and not from a file size, which a pipe does not have; the text
    // never outgrows the limit by more than one buffer.
    if (text.size() > MaxFileSize) return {{}, "cannot read '" + path + "': larger than a session can be (16 MiB)"};
  }
  // From here on this variable hides the system call read(), so it must stay below the loop.
  TSessionRead read = ReadSession(text);
  if (!read.Problem.empty()) read.Problem = "session '" + path + "': " + read.Problem;
  return read;
}

TSessionRead ReadSessionFile(const std::string& path) {
  // O_NOCTTY keeps a terminal given as the path from becoming the controlling one.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {{}, "cannot read '" + path + "': " + std::strerror(errno)};
  TSessionRead read = ReadSessionFrom(fd, path);
  close(fd);
  return read;
}

std::string SaveSession(const std::string& path, const TSession& session) {
  if (const std::string reason = UnsavableReason(session); !reason.empty())
    return "cannot save '" + path + "': " + reason;
  // The text is complete before the file writer is called, so an exception while building it
  // leaves the old file alone.
  return WriteFileSafely(path, WriteSession(session));
}
