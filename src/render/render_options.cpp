#include "render_options.h"

#include <charconv>
#include <optional>

namespace {

// "R,G,B" with three whole numbers 0 to 255.
bool ParseColor(const std::string& text, TRenderStart& colour) {
  int parts[3];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return false;
      ++p;
    }
    if (p == end || *p < '0' || *p > '9') return false;
    const auto [next, error] = std::from_chars(p, end, parts[i]);
    if (error != std::errc() || parts[i] > 255) return false;
    p = next;
  }
  if (p != end) return false;
  colour.Red = static_cast<std::uint8_t>(parts[0]);
  colour.Green = static_cast<std::uint8_t>(parts[1]);
  colour.Blue = static_cast<std::uint8_t>(parts[2]);
  return true;
}

class TArgReader {
public:
  explicit TArgReader(const std::vector<std::string>& args) : Args(args) {}
  bool AtEnd() const { return Next >= Args.size(); }

  // Splits "--name=value" so both spellings of an option are read alike.
  std::string TakeOption() {
    std::string arg = Args[Next++];
    Inline.reset();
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
    if (Inline) {
      value = *Inline;
      Inline.reset();
      return true;
    }
    if (AtEnd()) return false;
    value = Args[Next++];
    return true;
  }

  bool HasInlineValue() const { return Inline.has_value(); }

private:
  const std::vector<std::string>& Args;
  std::size_t Next = 0;
  std::optional<std::string> Inline;
};

} // namespace

std::string ParseRenderOptions(const std::vector<std::string>& args, TRenderOptions& options) {
  TArgReader reader(args);
  TRenderStart colour; // the colour for the Starts that follow
  bool haveOutput = false;
  while (!reader.AtEnd()) {
    const std::string option = reader.TakeOption();
    if (option == "--help" || option == "-h") {
      options.Help = true;
      continue;
    }
    if (option == "--version") {
      options.Version = true;
      continue;
    }
    if (option == "--no-axes") {
      if (reader.HasInlineValue()) return "option --no-axes takes no value";
      options.Panel.ShowAxes = false;
      continue;
    }
    std::string value;
    std::string* target = nullptr;
    if (option == "--x1") target = &options.Panel.EditX1;
    else if (option == "--x2") target = &options.Panel.EditX2;
    else if (option == "--y1") target = &options.Panel.EditY1;
    else if (option == "--y2") target = &options.Panel.EditY2;
    else if (option == "-o" || option == "--output") target = &options.Output;
    else if (option != "-e" && option != "--equation" && option != "--color")
      return "unknown option '" + option + "'";

    if (!reader.TakeValue(value)) return "option " + option + " needs a value";
    if (target) {
      *target = value;
      haveOutput = haveOutput || target == &options.Output;
    } else if (option == "--color") {
      if (!ParseColor(value, colour)) return "bad colour '" + value + "': expected R,G,B with each 0 to 255";
    } else {
      options.Starts.push_back({value, colour.Red, colour.Green, colour.Blue});
    }
  }
  if (options.Help || options.Version) return {};
  if (!haveOutput || options.Output.empty()) return "no output file given (-o FILE)";
  if (!ImageFormatFor(options.Output, options.Format))
    return "cannot write '" + options.Output + "': the file name must end in .png or .ppm";
  if (options.Starts.empty()) options.Starts.push_back({PresetEquations[0], colour.Red, colour.Green, colour.Blue});
  return {};
}

std::string RenderUsage() {
  return "Usage: implicurve-render [-e|--equation TEXT]... [--x1 TEXT] [--x2 TEXT] [--y1 TEXT] [--y2 TEXT]\n"
         "                         [--no-axes] [--color R,G,B] -o|--output FILE\n"
         "\n"
         "Plots the implicit curves f(x,y) = 0 on a 500 x 500 plane and writes the picture\n"
         "to FILE (.png or .ppm).\n"
         "\n"
         "  -e, --equation TEXT  left-hand side f in X and Y; one Start per equation, drawn\n"
         "                       over each other (default: the first preset equation)\n"
         "  --x1, --x2 TEXT      left and right end of the x range (default -5 and 5)\n"
         "  --y1, --y2 TEXT      lower and upper end of the y range (default -5 and 5)\n"
         "  --no-axes            do not draw the axes\n"
         "  --color R,G,B        curve colour for the equations after it (default 0,0,200)\n"
         "  -o, --output FILE    the picture to write\n"
         "  -h, --help           show this text\n"
         "      --version        show the version\n"
         "\n"
         "Exit status: 0 when every equation was drawn, 1 when one ended with a message\n"
         "(printed on stderr; the picture is written as it stands), 2 on bad usage.\n";
}
