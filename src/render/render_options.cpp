/*
 * Turns the command line's arguments into a TRenderOptions, or into one line telling what is
 * wrong. ParseRenderOptions walks the arguments with a TArgReader and hands each option to
 * TakeOption, which stores it in options or in a running curve; an equation copies that curve into
 * the list. Checks that need the whole line, such as two outputs that clash, wait until the loop
 * has ended, and settings common to the curves are copied into them last. The first problem found
 * ends the parsing, with options filled as far as it had come.
 */
#include "render/render_options.h"

#include <sys/stat.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/arith_fault.h"
#include "engine/extended.h"
#include "engine/worker_threads.h"
#include "render/points_output.h"
#include "scan/read_inputs.h"
#include "session/safe_file.h"

namespace {

// "R,G,B" with three whole numbers 0 to 255.
bool ParseColor(const std::string& text, TRgb& colour) {
  // The numbers are gathered here first, so colour changes only when the whole text is good:
  // "0,0,256" leaves it as it was.
  int parts[3];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return false;
      ++p;
    }
    // from_chars would accept a minus sign; asking for a digit first refuses "-1", and an empty
    // part as in "1,,3".
    if (p == end || *p < '0' || *p > '9') return false;
    const auto [next, error] = std::from_chars(p, end, parts[i]);
    // A number too large for an int comes back as an error, and parts[i] is then not set, so the
    // error is tested first.
    if (error != std::errc() || parts[i] > 255) return false;
    p = next;
  }
  // Text left after the third number, as in "1,2,3,4" or a trailing space, spoils the whole.
  if (p != end) return false;
  colour.Red = static_cast<std::uint8_t>(parts[0]);
  colour.Green = static_cast<std::uint8_t>(parts[1]);
  colour.Blue = static_cast<std::uint8_t>(parts[2]);
  return true;
}

// A cursor over the arguments. TakeOption comes first and settles whether the value is part of the
// same argument; TakeValue then finds it there or in the next one. It holds a reference, so the
// vector must outlive the reader.
class TArgReader {
public:
  explicit TArgReader(const std::vector<std::string>& args) : Args(args) {}
  bool AtEnd() const { return Next >= Args.size(); }

  // Splits "--name=value" so both spellings of an option are read alike.
  std::string TakeOption() {
    // Reads without a bounds check: the caller makes sure that AtEnd() is false.
    std::string arg = Args[Next++];
    // Drops a value the option before left untaken, as "--help=x" does, so that it cannot pass to
    // this one.
    Inline.reset();
    // Only long options are split, and at the first '=': "--param=T=2" gives "--param" and "T=2",
    // while "-e=x" stays whole and ends up as an unknown option.
    if (arg.rfind("--", 0) == 0) {
      const auto equals = arg.find('=');
      if (equals != std::string::npos) {
        Inline = arg.substr(equals + 1);
        arg.resize(equals);
      }
    }
    return arg;
  }

  bool TakeValue(std::string& value) {
    // An inline value may be empty: "--x1=" yields an empty text and does not reach for the next
    // argument.
    if (Inline) {
      value = *Inline;
      Inline.reset();
      return true;
    }
    if (AtEnd()) return false;
    // Taken whatever it looks like, so "--x1 -5" reads -5 as the bound and not as an option.
    value = Args[Next++];
    return true;
  }

  bool HasInlineValue() const { return Inline.has_value(); }
  // The index of the argument TakeOption would read next, which lets the caller look at it
  // beforehand.
  std::size_t Position() const { return Next; }

private:
  const std::vector<std::string>& Args;
  std::size_t Next = 0;
  std::optional<std::string> Inline;
};

} // namespace

std::string ParseParameter(const std::string& text, TParameters& params) {
  const std::string expected = "expected NAME=VALUE, NAME one of T R S Z K N, VALUE a number";
  // strchr also finds the terminating zero of its string, so a NUL as the name would match just
  // past the last letter; it is refused here.
  if (text.size() < 2 || text[1] != '=' || text[0] == '\0') return expected;
  const char* name = std::strchr(ParameterNames, std::toupper(static_cast<unsigned char>(text[0])));
  if (!name) return expected;
  const auto value = ReadBound(std::string_view(text).substr(2));
  if (!value) return expected;
  try {
    // A letter's position in ParameterNames is its index in params, so the two must keep the same
    // order. When StoreDouble throws, nothing is assigned and the parameter keeps its earlier
    // value.
    params[static_cast<std::size_t>(name - ParameterNames)] = StoreDouble(*value);
  } catch (const TArithFault&) { return "the value overflows: a double holds at most 1.7976931348623157e308"; }
  return {};
}

namespace {

// The longest side in pixels, applied to the size as given and again after scaling. The bad size
// message and the usage text spell the number out, so they must change with it.
constexpr int MostSide = 16384;
constexpr int MostScale = 4;

// A whole number from low to high in plain digits.
bool ParseWhole(const std::string& text, int low, int high, int& value) {
  // Six digits at most keep std::stoi from overflowing, so it cannot throw here. Leading zeros
  // count as digits: "000256" is 256, but "0000256" is refused. An upper limit past 999999 would
  // need a longer text allowed.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  // Stored before the range is tested, so value may be changed even when the result is false.
  value = std::stoi(text);
  return value >= low && value <= high;
}

// A device, a pipe or a descriptor's name (/dev/stdout, a FIFO) takes PNG
// whatever its name.
bool IsStream(const std::string& path) {
  // Decided by the name alone, whether or not the path exists.
  if (path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0) return true;
  struct stat info;
  // stat follows symlinks, so a link to a FIFO counts as one. A path that does not exist, a
  // regular file and a directory all give false.
  return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// What --session holds itself, so the two cannot be mixed.
bool DescribesACurveOrWindow(const std::string& option) {
  // Holds both spellings of the equation option, since the name is compared as typed. Options
  // missing here, such as --scale, --threads and --lang, may accompany --session; a new option
  // that sets a curve or the window belongs in the list.
  for (const char* name : {"-e", "--equation", "--color", "--param", "--x1", "--x2", "--y1", "--y2", "--no-axes",
                           "--size", "--certified", "--axes", "--aspect"})
    if (option == name) return true;
  return false;
}

// Reads one option and its value into options; curve is the colour, axes
// flag and parameters for the equations that follow.
std::string TakeOption(TArgReader& reader, TRenderOptions& options, TCurve& curve, std::string& pending) {
  const std::string option = reader.TakeOption();
  if (option == "--help" || option == "-h") {
    options.Help = true;
    return {};
  }
  if (option == "--version") {
    options.Version = true;
    return {};
  }
  if (option == "--no-axes") {
    // A flag never calls TakeValue, so "--no-axes=1" has to be refused here or its value would be
    // silently dropped.
    if (reader.HasInlineValue()) return "option --no-axes takes no value";
    options.Panel.ShowAxes = false;
    return {};
  }
  if (option == "--certified") {
    if (reader.HasInlineValue()) return "option --certified takes no value";
    options.Certified = true;
    return {};
  }
  // A true result means the option was dealt with there; problem is then returned as it is, empty
  // when all went well.
  if (std::string problem; TakePointsOption(option, reader.HasInlineValue(), options, problem)) return problem;
  // Stays null for options whose value needs parsing. The last branch below refuses unknown names
  // before a value is taken, so a new option with a value must be added to that list as well as to
  // the chain that follows.
  std::string* target = nullptr;
  if (option == "--x1")
    target = &options.Panel.EditX1;
  else if (option == "--x2")
    target = &options.Panel.EditX2;
  else if (option == "--y1")
    target = &options.Panel.EditY1;
  else if (option == "--y2")
    target = &options.Panel.EditY2;
  else if (option == "-o" || option == "--output")
    target = &options.Output;
  else if (option == "--session")
    target = &options.SessionIn;
  else if (option == "--save-session")
    target = &options.SessionOut;
  else if (option != "-e" && option != "--equation" && option != "--color" && option != "--param" &&
           option != "--size" && option != "--threads" && option != "--scale" && option != "--axes" &&
           option != "--aspect" && option != "--lang")
    return "unknown option '" + option + "'";

  std::string value;
  if (!reader.TakeValue(value)) return "option " + option + " needs a value";
  if (target) {
    // Only file names must not be empty; an empty bound is stored as it stands.
    if (value.empty() && (target == &options.Output || target == &options.SessionIn || target == &options.SessionOut))
      return "option " + option + " needs a file name";
    *target = value;
  } else if (option == "--color") {
    if (!ParseColor(value, curve.Colour)) return "bad colour '" + value + "': expected R,G,B with each 0 to 255";
    // Remembered until an equation follows, so that a setting with nothing to apply to can be
    // reported.
    pending = option;
  } else if (option == "--size") {
    if (!ParseSize(value, options.Width, options.Height))
      return "bad size '" + value + "': expected WxH with each side from 1 to 16384";
  } else if (option == "--scale") {
    if (!ParseWhole(value, 1, MostScale, options.Scale))
      return "bad scale '" + value + "': expected a whole number from 1 to " + std::to_string(MostScale);
  } else if (option == "--threads") {
    if (!ParseWhole(value, 1, MaxWorkerThreads, options.Threads))
      return "bad thread count '" + value + "': expected a whole number from 1 to " + std::to_string(MaxWorkerThreads);
  } else if (option == "--axes") {
    if (value == "described")
      options.Axes = TAxesStyle::Described;
    else if (value == "paper")
      options.Axes = TAxesStyle::Paper;
    else
      return "bad axes style '" + value + "': expected described or paper";
  } else if (option == "--aspect") {
    if (value == "free")
      options.Aspect = TAspect::Free;
    else if (value == "equal")
      options.Aspect = TAspect::Equal;
    else
      return "bad aspect '" + value + "': expected free or equal";
  } else if (option == "--lang") {
    const std::optional<TMessageLanguage> language = MessageLanguageNamed(value);
    if (!language) return "bad language '" + value + "': expected cs or en";
    options.Language = *language;
  } else if (option == "--param") {
    if (const std::string reason = ParseParameter(value, curve.Params); !reason.empty())
      return "bad parameter '" + value + "': " + reason;
    pending = option;
  } else {
    curve.Equation = value;
    // Pushes a copy and leaves curve as it is, so settings carry on: after "--param T=1 -e A
    // --param R=2 -e B", A has only T set, while B has both T and R.
    options.Curves.push_back(curve);
    pending.clear();
  }
  return {};
}

} // namespace

std::string ParseRenderOptions(const std::vector<std::string>& args, TRenderOptions& options) {
  // Set before anything can fail, so options holds a language even when bad usage is returned.
  options.Language = MessageLanguageFromEnvironment(); // until a --lang says otherwise
  TArgReader reader(args);
  TCurve curve;
  std::string pending;       // a --color or --param no equation has followed yet
  std::string curveOrWindow; // the first option that --session would contradict
  while (!reader.AtEnd()) {
    // Copied before TakeOption moves the reader on, as it may step over a value too.
    const std::string option = args[reader.Position()];
    if (const std::string problem = TakeOption(reader, options, curve, pending); !problem.empty()) return problem;
    // Cuts "--size=10x10" to "--size"; without a '=' find gives npos and the whole text stays.
    const std::string name = option.substr(0, option.find('='));
    if (curveOrWindow.empty() && DescribesACurveOrWindow(name)) curveOrWindow = name;
  }
  // Skips the checks on the line as a whole, so --help needs no output file. The loop has read
  // every argument by now, so "--help --bogus" is still bad usage.
  if (options.Help || options.Version) return {};
  // With no equation at all the setting is not lost: the preset added below is made from the same
  // curve.
  if (!pending.empty() && !options.Curves.empty())
    return pending + " after the last equation applies to no equation; put it before the -e it is for";
  if (!options.SessionIn.empty() && !curveOrWindow.empty())
    return "--session cannot be combined with " + curveOrWindow + ": the session holds the curves and the window";
  if (options.Output.empty() && options.SessionOut.empty() && !WantsPoints(options))
    return "no output file given (-o FILE)";
  if (const std::string problem = PointsUsageProblem(options); !problem.empty()) return problem;
  if (options.Output == "-" && options.SessionOut == "-")
    return "the picture and the session cannot both go to standard output";
  if (!options.Output.empty() && !options.SessionOut.empty() && SameDestination(options.Output, options.SessionOut))
    return "the picture (-o " + options.Output + ") and the session (--save-session " + options.SessionOut +
           ") name the same file";
  // Vector stays unset for standard output, which therefore gets a raster picture.
  if (options.Output != "-") options.Vector = VectorFormatOf(options.Output);
  // The order matters: a vector name never reaches ImageFormatFor, which sets Format from the
  // name, and IsStream is asked only when the name gives no format.
  if (!options.Output.empty() && !options.Vector && !ImageFormatFor(options.Output, options.Format) &&
      !IsStream(options.Output))
    return "cannot write '" + options.Output +
           "': the file name must end in .png, .ppm, .bmp, .jpg, .jpeg, .svg or .pdf";
  if (options.Scale > 1 && options.Vector)
    return "--scale is for raster pictures (.png, .ppm, .bmp, .jpg): an SVG or PDF picture scales by itself";
  // A session brings its own size, so with --session the width and height here are not the ones to
  // test.
  if (options.SessionIn.empty())
    if (const std::string problem = ScaleProblem(options.Width, options.Height, options.Scale); !problem.empty())
      return problem;
  // This also happens with --session, where Curves is not what is drawn.
  if (options.Curves.empty()) {
    curve.Equation = PresetEquations[0];
    options.Curves.push_back(curve);
  }
  // Done after the loop, so --no-axes, --axes and --certified reach every curve wherever they
  // stand on the line, unlike --color and --param.
  for (TCurve& each : options.Curves) {
    each.ShowAxes = options.Panel.ShowAxes;
    each.AxesStyle = options.Axes;
    each.Mode = StartMode(each.Equation, options.Certified);
  }
  return {};
}

// Splits at the first x, so "800x600x2" leaves "600x2" as the height, which is not all digits and
// fails. Both sides go through locals, so width and height change together or not at all.
bool ParseSize(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  if (!ParseWhole(text.substr(0, x), 1, MostSide, w) || !ParseWhole(text.substr(x + 1), 1, MostSide, h)) return false;
  width = w;
  height = h;
  return true;
}

// The products are formed in 64 bits, so a large side cannot overflow an int. The limit itself is
// allowed: 4096 at scale 4 gives 16384 and passes, 4097 gives 16388 and is reported.
std::string ScaleProblem(int width, int height, int scale) {
  if (std::int64_t{width} * scale <= MostSide && std::int64_t{height} * scale <= MostSide) return {};
  return "--scale " + std::to_string(scale) + " makes the picture " + std::to_string(std::int64_t{width} * scale) +
         "x" + std::to_string(std::int64_t{height} * scale) + " pixels; each side may be at most " +
         std::to_string(MostSide);
}

// The limits and defaults are written out in the text and not taken from MostSide, MostScale,
// MaxWorkerThreads or TRenderOptions, so a change there must be repeated here.
std::string RenderUsage() {
  return "Usage: implicurve-render [OPTION]... [-o FILE] [--save-session FILE]\n"
         "  or:  implicurve-render --session FILE [-o FILE] [--save-session FILE]\n"
         "\n"
         "Plots the implicit curves f(x,y) = 0 on a 500 x 500 plane (or --size) and\n"
         "writes the picture to FILE (.png, .ppm, .bmp, .jpg, .jpeg, .svg or .pdf in any\n"
         "case; PNG for - (standard output) and for a device or pipe of another name).\n"
         "SVG and PDF hold the curves as lines and the axes' numbers as text.\n"
         "\n"
         "  -e, --equation TEXT     an equation or inequality in X and Y: A = B, A < B\n"
         "                          (or <=, >, >=: the region where it holds), or f\n"
         "                          alone for f = 0; one Start per equation, drawn over\n"
         "                          each other (default: the first preset)\n"
         "  --x1, --x2 TEXT         left and right end of the x range (default -5 and 5)\n"
         "  --y1, --y2 TEXT         lower and upper end of the y range (default -5 and 5)\n"
         "  --no-axes               do not draw the axes\n"
         "  --axes STYLE            described (default): the axes through the origin with\n"
         "                          the *10 note; paper: a grid at every tick, each axis\n"
         "                          through the origin or a ruler along the left or bottom\n"
         "                          edge, every tick numbered, no progress marks\n"
         "  --aspect ASPECT         free (default): the window as given; equal: widened\n"
         "                          about its centre so a unit is as long on both axes\n"
         "  --certified             decide every pixel by interval arithmetic: drawn in the\n"
         "                          curve colour where the curve surely passes, halfway to\n"
         "                          white where it may; no message but for a faulty text\n"
         "  --lang LANG             the messages in Czech as written (cs) or in English\n"
         "                          (en); by default from LC_ALL, LC_MESSAGES or LANG,\n"
         "                          the first set: cs, C or POSIX for Czech, else English\n"
         "  --color R,G,B           curve colour for the equations after it (default 0,0,200)\n"
         "  --param NAME=VALUE      parameter T, R, S, Z, K or N (either case) for the\n"
         "                          equations after it; VALUE is read like a bound (default 0)\n"
         "  --size WxH              the raster's width and height, each 1 to 16384\n"
         "                          (default 500x500)\n"
         "  --scale N               draw N times the size (N from 1 to 4), the axes'\n"
         "                          marks and numbers N times theirs, as on a screen of\n"
         "                          N device pixels per pixel; raster pictures only\n"
         "  --threads N             rows evaluated side by side on N threads, 1 to 256,\n"
         "                          however many cores there are (default: every core)\n"
         "  -o, --output FILE       the picture to write\n"
         "  --points                print the points of the curves on standard output, a\n"
         "                          line each: kind (intersection, axis or extreme), x,\n"
         "                          y, proven or unproven, and the box x1 x2 y1 y2 that\n"
         "                          holds the point, separated by tabs; pieces of curve\n"
         "                          that are solutions throughout are told on stderr\n"
         "  --points-json           the same points as one JSON object\n"
         "  --mark-points           draw a marker on each point in the picture: filled\n"
         "                          when proven, hollow when not\n"
         "  --session FILE          draw the window and curves of a session file instead\n"
         "                          (- for standard input); a curve that ends with a\n"
         "                          message ends only itself\n"
         "  --save-session FILE     write the session of this command line (- for standard\n"
         "                          output); with no -o nothing is drawn\n"
         "  -h, --help              show this text\n"
         "      --version           show the version\n"
         "\n"
         "A file is replaced only once it is completely written; symlinks are followed and\n"
         "kept, devices and pipes are written in place. Every output is checked before the\n"
         "first Start; the picture and the session must be two different files. With\n"
         "--points or --points-json no -o is needed, and neither the picture nor the\n"
         "session may go to standard output.\n"
         "\n"
         "An equation that ends with a message ends only itself; the ones after it are\n"
         "drawn, as a session's are.\n"
         "\n"
         "Exit status: 0 when every equation was drawn, 1 when any ended with a message\n"
         "(printed on stderr as it ends; the picture is written), 2 on bad usage, a\n"
         "session that cannot be read, an output that cannot be written, or too little\n"
         "memory. SIGINT, SIGTERM and SIGHUP end it with 130, 143 and 129, leaving no\n"
         "temporary file behind.\n";
}
