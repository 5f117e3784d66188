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
  static constexpr std::size_t Header = 15; // "P6\n100 100\n255\n"
  std::array<int, 3> At(int column, int row) const {
    const std::size_t i = Header + 3 * static_cast<std::size_t>(row * 100 + column);
    return {static_cast<unsigned char>(Bytes[i]), static_cast<unsigned char>(Bytes[i + 1]),
            static_cast<unsigned char>(Bytes[i + 2])};
  }
  int Count(std::array<int, 3> rgb, int columns = 100) const {
    int n = 0;
    for (int row = 0; row < 100; ++row)
      for (int column = 0; column < columns; ++column) n += At(column, row) == rgb;
    return n;
  }
};

constexpr std::array<int, 3> Grey{220, 220, 220};
constexpr std::array<int, 3> Red{200, 0, 0};

class PreferencesCliTest : public ::testing::Test {
public:
  fs::path Dir;

  void SetUp() override {
    Dir = fs::temp_directory_path() / ("implicurve-prefs-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  int Run(const std::vector<std::string>& args, std::string* err = nullptr) const {
    std::string command = Quote(IMPLICURVE_RENDER);
    for (const auto& arg : args) command.append(" ").append(Quote(arg));
    command += " >/dev/null 2>" + Quote(Dir / "err.txt") + " </dev/null";
    const int raw = std::system(command.c_str());
    if (err) *err = ReadFile(Dir / "err.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // The picture of a run at 100 x 100, with its exit status expected 0.
  TPpm Picture(std::vector<std::string> args, const std::string& name) const {
    const fs::path out = Dir / (name + ".ppm");
    if (args.empty() || args[0] != "--session") args.insert(args.end(), {"--size", "100x100"});
    args.insert(args.end(), {"-o", out.string()});
    EXPECT_EQ(Run(args), 0) << name;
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
    fs::remove(out);
    std::string err;
    std::string shown;
    for (const auto& arg : c.Args) shown += arg + " ";
    EXPECT_EQ(Run(c.Args, &err), c.Status) << shown;
    EXPECT_EQ(err, c.Err) << shown;
    EXPECT_EQ(fs::exists(out), c.Status == 0) << shown;
  }
}

TEST_F(PreferencesCliTest, DescribedAxesAndFreeAspectAreTheDefaults) {
  const TPpm plain = Picture({}, "plain");
  EXPECT_EQ(Picture({"--axes", "described", "--aspect", "free"}, "named").Bytes, plain.Bytes);
  EXPECT_EQ(plain.Count(Grey), 0);
}

TEST_F(PreferencesCliTest, GraphPaperHasAGridAndNoProgressStripe) {
  // 62.5 pixels a unit: a tick at every unit, the grid at 1 clear of the axes.
  const TPpm paper =
      Picture({"--axes", "paper", "--x1", "-0.4", "--x2", "1.2", "--y1", "-0.4", "--y2", "1.2"}, "paper");
  EXPECT_GT(paper.Count(Grey), 0);
  EXPECT_EQ(paper.At(25, 10), Red); // the y axis through the origin
  // Without axes the described picture has its progress stripe at columns
  // 0 and 1; graph paper has none, with or without axes.
  EXPECT_GT(Picture({"--no-axes"}, "bare").Count(Red, 2), 190);
  const TPpm bare = Picture({"--no-axes", "--axes", "paper"}, "bare-paper");
  EXPECT_EQ(bare.Count(Red, 2), 0);
  EXPECT_EQ(bare.Count(Grey), 0);
  // Rulers where the origin is outside the window: the bottom row, the left column.
  const TPpm far = Picture({"--axes", "paper", "--x1", "10", "--x2", "20", "--y1", "10", "--y2", "20"}, "far");
  EXPECT_EQ(far.At(50, 99), Red);
  EXPECT_EQ(far.At(0, 50), Red);
}

TEST_F(PreferencesCliTest, EqualAspectDrawsTheWidenedWindow) {
  const std::vector<std::string> curve{"-e", "x^2+y^2-1"};
  std::vector<std::string> equal = curve, widened = curve;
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
    czech.insert(czech.end(), {"-o", out});
    english.insert(english.end(), {"--lang", "en", "-o", out});
    std::string czechErr, englishErr;
    EXPECT_EQ(Run(czech, &czechErr), 1);
    EXPECT_EQ(Run(english, &englishErr), 1);
    ASSERT_EQ(czechErr.rfind(c.Czech + "\n", 0), 0u) << czechErr;
    EXPECT_EQ(englishErr, c.English + czechErr.substr(c.Czech.size()));
  }
}

TEST_F(PreferencesCliTest, SessionsCarryTheLook) {
  const std::string session = (Dir / "look.json").string();
  const std::vector<std::string> look{"--axes", "paper", "--aspect", "equal", "-e", "x^2-y", "--y1", "-1", "--y2", "1"};
  std::vector<std::string> save = look;
  save.insert(save.end(), {"--size", "100x100", "--save-session", session});
  ASSERT_EQ(Run(save), 0);
  const std::string text = ReadFile(session);
  EXPECT_NE(text.find("\"aspect\": \"equal\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"axes_style\": \"paper\""), std::string::npos) << text;
  EXPECT_EQ(Picture({"--session", session}, "from-session").Bytes, Picture(look, "from-options").Bytes);
}

} // namespace
