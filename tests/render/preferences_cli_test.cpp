// The renderer's choices of look: --axes and --aspect, on the command line
// and through sessions.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace {

// A 100 x 100 binary PPM as the renderer writes it.
struct TPpm {
  std::string Bytes;
  // The three lines take 3 + 8 + 4 bytes. The count holds only for a size written as 100 100, so a
  // picture of another size would put every pixel read at the wrong offset.
  static constexpr std::size_t Header = 15; // "P6\n100 100\n255\n"
  // Pixels lie row by row from the top, three bytes each: At(25, 10) starts at 15 + 3 * 1025 =
  // 3090. The casts matter where char is signed, since 220 would otherwise come out as -36 and
  // match no colour. Nothing checks the range, so Bytes must hold the whole picture.
  std::array<int, 3> At(int column, int row) const {
    const std::size_t i = Header + 3 * static_cast<std::size_t>(row * 100 + column);
    return {static_cast<unsigned char>(Bytes[i]), static_cast<unsigned char>(Bytes[i + 1]),
            static_cast<unsigned char>(Bytes[i + 2])};
  }
  // A smaller columns value looks only at the left edge: with 2 it covers 200 pixels, against
  // which the stripe's bound of 190 is set.
  int Count(std::array<int, 3> rgb, int columns = 100) const {
    int n = 0;
    for (int row = 0; row < 100; ++row)
      for (int column = 0; column < columns; ++column) n += At(column, row) == rgb;
    return n;
  }
};

// Colours are compared exactly, so a change of shade in the renderer must be repeated here.
constexpr std::array<int, 3> Grey{220, 220, 220};
constexpr std::array<int, 3> Red{200, 0, 0};

class PreferencesCliTest : public TCliTest {
public:
  // The picture of a run at 100 x 100, with its exit status expected 0.
  TPpm Picture(std::vector<std::string> args, const std::string& name) const {
    const fs::path out = Dir / (name + ".ppm");
    // Only the first argument is looked at, so --session must lead. Such a run gets no --size; its
    // session has to be saved at 100x100 for TPpm to read the result.
    if (args.empty() || args[0] != "--session") args.insert(args.end(), {"--size", "100x100"});
    args.insert(args.end(), {"-o", out.string()});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_EQ(Run(args).Status, 0) << name;
    return {ReadFile(out)};
  }
};

TEST_F(PreferencesCliTest, OptionsAndTheirExitStatus) {
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  };
  const std::string out = (Dir / "p.ppm").string();
  const std::string session = (Dir / "s.json").string();
  const TCase cases[] = {
      {{"--axes", "paper", "-o", out}, 0, ""},
      {{"--axes=described", "-o", out}, 0, ""},
      {{"--aspect", "equal", "-o", out}, 0, ""},
      {{"--aspect=free", "-o", out}, 0, ""},
      {{"--axes", "grid", "-o", out},
       2,
       "implicurve-render: bad axes style 'grid': expected described or paper (try --help)\n"},
      {{"--aspect", "square", "-o", out},
       2,
       "implicurve-render: bad aspect 'square': expected free or equal (try --help)\n"},
      {{"-o", out, "--axes"}, 2, "implicurve-render: option --axes needs a value (try --help)\n"},
      {{"--lang", "de", "-o", out}, 2, "implicurve-render: bad language 'de': expected cs or en (try --help)\n"},
      {{"--session", session, "--aspect", "equal", "-o", out},
       2,
       "implicurve-render: --session cannot be combined with --aspect: the session holds the curves and the "
       "window (try --help)\n"},
  };
  for (const TCase& c : cases) {
    // All cases share one output path; a picture left by an earlier case would make a refused run
    // look as if it had drawn.
    fs::remove(out);
    std::string shown;
    for (const auto& arg : c.Args) shown += arg + " ";
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.Status, c.Status) << shown;
    EXPECT_EQ(run.Err, c.Err) << shown;
    // A refused command line must leave no picture behind, and an accepted one must write it.
    EXPECT_EQ(fs::exists(out), c.Status == 0) << shown;
  }
}

TEST_F(PreferencesCliTest, DescribedAxesAndFreeAspectAreTheDefaults) {
  const TPpm plain = Picture({}, "plain");
  EXPECT_EQ(Picture({"--axes", "described", "--aspect", "free"}, "named").Bytes, plain.Bytes);
  // No grey by default is what lets the graph paper test take grey pixels as its grid.
  EXPECT_EQ(plain.Count(Grey), 0);
}

TEST_F(PreferencesCliTest, GraphPaperHasAGridAndNoProgressStripe) {
  // 62.5 pixels a unit: a tick at every unit, the grid at 1 clear of the axes.
  const TPpm paper =
      Picture({"--axes", "paper", "--x1", "-0.4", "--x2", "1.2", "--y1", "-0.4", "--y2", "1.2"}, "paper");
  EXPECT_GT(paper.Count(Grey), 0);
  // x = 0 falls at 0.4 * 62.5 = column 25, and row 10 is near y = 1.04, a little above the grid
  // line at 1.
  EXPECT_EQ(paper.At(25, 10), Red); // the y axis through the origin
  // Without axes the described picture has its progress stripe at columns
  // 0 and 1; graph paper has none, with or without axes.
  EXPECT_GT(Picture({"--no-axes"}, "bare").Count(Red, 2), 190);
  const TPpm bare = Picture({"--no-axes", "--axes", "paper"}, "bare-paper");
  EXPECT_EQ(bare.Count(Red, 2), 0);
  EXPECT_EQ(bare.Count(Grey), 0);
  // Rulers where the origin is outside the window: the bottom row, the left column.
  const TPpm far = Picture({"--axes", "paper", "--x1", "10", "--x2", "20", "--y1", "10", "--y2", "20"}, "far");
  // Row 99 is the bottom one and column 0 the left one; each ruler is sampled halfway along.
  EXPECT_EQ(far.At(50, 99), Red);
  EXPECT_EQ(far.At(0, 50), Red);
}

TEST_F(PreferencesCliTest, EqualAspectDrawsTheWidenedWindow) {
  const std::vector<std::string> curve{"-e", "x^2+y^2-1"};
  std::vector<std::string> equal = curve, widened = curve;
  // On a square picture this window has 25 pixels a unit across but 50 down. Equal scales come
  // from doubling the y range about its middle, -1..1 to -2..2, while x stays.
  equal.insert(equal.end(), {"--aspect", "equal", "--x1", "-2", "--x2", "2", "--y1", "-1", "--y2", "1"});
  widened.insert(widened.end(), {"--x1", "-2", "--x2", "2", "--y1", "-2", "--y2", "2"});
  EXPECT_EQ(Picture(equal, "equal").Bytes, Picture(widened, "widened").Bytes);
}

// Only the message's own line changes; the report under it (the caret, the
// point, the hint) is the same in both languages, and so is the exit status.
TEST_F(PreferencesCliTest, EnglishMessages) {
  const std::string out = (Dir / "m.png").string();
  struct TCase {
    std::vector<std::string> Args;
    std::string Czech, English;
  };
  const TCase cases[] = {
      {{"-e", "x^^2"}, "Chybny vyraz", "Malformed expression"},
      {{"-e", "ln(x)"}, "Nepřípustný argument logaritmu", "Invalid argument of logarithm"},
      {{"-e", "y/x", "--x1=-1", "--x2=1"}, "Dělení nulou", "Division by zero"},
      {{"--x1", "1..2"}, "Chybne cislo", "Malformed number"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> czech = c.Args, english = c.Args;
    // No --lang here: Run sets LC_ALL=C by default, and that gives the Czech messages.
    czech.insert(czech.end(), {"-o", out});
    english.insert(english.end(), {"--lang", "en", "-o", out});
    const TRun czechRun = Run(czech), englishRun = Run(english);
    EXPECT_EQ(czechRun.Status, 1);
    EXPECT_EQ(englishRun.Status, 1);
    const std::string &czechErr = czechRun.Err, &englishErr = englishRun.Err;
    // ASSERT, since the next check cuts the Czech message off by its length in bytes and is
    // meaningful only if the output starts with it.
    ASSERT_EQ(czechErr.rfind(c.Czech + "\n", 0), 0u) << czechErr;
    EXPECT_EQ(englishErr, c.English + czechErr.substr(c.Czech.size()));
  }
}

// Without --lang the environment's language decides; --lang overrides it.
TEST_F(PreferencesCliTest, LanguageFromTheEnvironment) {
  const std::vector<std::string> args{"-e", "x^^2", "-o", (Dir / "m.png").string()};
  std::vector<std::string> czech = args, english = args;
  czech.insert(czech.end(), {"--lang", "cs"});
  english.insert(english.end(), {"--lang", "en"});
  struct TCase {
    std::string Environment;
    // A reference to one of the three lists above, which outlive the table.
    const std::vector<std::string>& Args;
    const char* Message;
  };
  // LC_ALL decides before LC_MESSAGES, and that before LANG; an empty value counts as unset. Czech
  // comes with no language set, with C and with cs, English with en and with another language such
  // as de.
  const TCase cases[] = {
      {"env -u LC_ALL -u LC_MESSAGES -u LANG", args, "Chybny vyraz"},
      {"LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8", args, "Malformed expression"},
      {"LC_ALL=C.UTF-8 LANG=en_US.UTF-8", args, "Chybny vyraz"},
      {"LC_ALL= LC_MESSAGES=cs_CZ.UTF-8 LANG=en_US.UTF-8", args, "Chybny vyraz"},
      {"LC_ALL=de_DE.UTF-8", args, "Malformed expression"},
      {"LC_ALL=en_US.UTF-8", czech, "Chybny vyraz"},
      {"LC_ALL=cs_CZ.UTF-8", english, "Malformed expression"},
  };
  for (const TCase& c : cases) {
    // Run puts this text straight before the renderer's path, so both plain assignments and an env
    // command work.
    const TRun run = Run(c.Args, "", c.Environment);
    EXPECT_EQ(run.Status, 1) << c.Environment;
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), c.Message) << c.Environment;
  }
}

TEST_F(PreferencesCliTest, SessionsCarryTheLook) {
  const std::string session = (Dir / "look.json").string();
  const std::vector<std::string> look{"--axes", "paper", "--aspect", "equal", "-e", "x^2-y", "--y1", "-1", "--y2", "1"};
  std::vector<std::string> save = look;
  save.insert(save.end(), {"--size", "100x100", "--save-session", session});
  ASSERT_EQ(Run(save).Status, 0);
  const std::string text = ReadFile(session);
  EXPECT_NE(text.find("\"aspect\": \"equal\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"axes_style\": \"paper\""), std::string::npos) << text;
  // The options run gets its --size from Picture and the session run from the saved file, so equal
  // bytes show that the window, curve, size and look all survived.
  EXPECT_EQ(Picture({"--session", session}, "from-session").Bytes, Picture(look, "from-options").Bytes);
}

} // namespace
