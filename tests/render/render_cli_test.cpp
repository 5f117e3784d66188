// Runs the installed-to-be implicurve-render binary end to end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TRun {
  int Status = -1;
  std::string Out, Err;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class RenderCliTest : public ::testing::Test {
protected:
  fs::path Dir;

  void SetUp() override {
    Dir = fs::temp_directory_path() / ("implicurve-render-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  TRun Run(const std::vector<std::string>& args) const {
    std::string command = Quote(IMPLICURVE_RENDER);
    for (const auto& arg : args) command += " " + Quote(arg);
    command += " >" + Quote(Dir / "out.txt") + " 2>" + Quote(Dir / "err.txt") + " </dev/null";
    TRun run;
    const int raw = std::system(command.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadFile(Dir / "out.txt");
    run.Err = ReadFile(Dir / "err.txt");
    return run;
  }
};

// A binary PPM as written by the renderer: header then 500 x 500 RGB.
struct TPpm {
  std::string Bytes;
  static constexpr std::size_t Header = 15; // "P6\n500 500\n255\n"
  std::array<int, 3> At(int column, int row) const {
    const std::size_t i = Header + 3 * (static_cast<std::size_t>(row) * 500 + column);
    return {static_cast<unsigned char>(Bytes[i]), static_cast<unsigned char>(Bytes[i + 1]),
            static_cast<unsigned char>(Bytes[i + 2])};
  }
  int Count(std::array<int, 3> rgb) const {
    int n = 0;
    for (int row = 0; row < 500; ++row)
      for (int column = 0; column < 500; ++column) n += At(column, row) == rgb;
    return n;
  }
};

TEST_F(RenderCliTest, OutcomesOfStarts) {
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  };
  const TCase cases[] = {
      {{}, 0, ""},
      {{"-e", "x^2+y^2-2", "--equation", "y-sin(x)", "--no-axes"}, 0, ""},
      // A message, then the text it points into and a caret under the cause.
      {{"-e", "sinx"}, 1, "Chybny vyraz\n  sinx\n     ^\n"},
      {{"-e", "1..2"}, 1, "Chybne cislo\n  1..2\n    ^\n"},
      {{"-e", "sin(x"}, 1, "Chybny vyraz\n  sin(x\n       ^\n"},
      {{"-e", "x", "-e", "2x"}, 1, "Chybný výraz\n  2x\n   ^\n"},
      {{"--x1", "abc"}, 1, "Chybne cislo\n  --x1 abc\n       ^\n"},
      {{"--y2", "\t5,5"}, 1, "Chybne cislo\n  --y2 \t5,5\n       \t ^\n"},
      // A domain error also names the corner whose evaluation raised it.
      {{"-e", "ln(y)"}, 1, "Nepřípustný argument logaritmu\n  ln(y)\n  ^\n  at x = -5, y = -0.019999999999981966\n"},
      {{"-e", "x-y", "-e", "y/x", "--x1=-1", "--x2=1"}, 1,
       "Dělení nulou\n  y/x\n   ^\n  at x = 8.604228440844963e-16, y = 5.02\n"},
      // A fault has no place.
      {{"--x1", "0", "--x2", "0"}, 1, "Floating point division by zero.\n"},
      {{"--y2", "1e400"}, 1, "Floating point overflow.\n"},
      {{"-e", "exp(710)"}, 1, "Floating point overflow.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"-o", (Dir / "out.png").string()});
    const TRun run = Run(args);
    SCOPED_TRACE(args.size() > 2 ? args[1] : "defaults");
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_EQ(run.Err, c.Err);
    const std::string png = ReadFile(Dir / "out.png");
    ASSERT_GT(png.size(), 8u) << "the picture is written in every case";
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    fs::remove(Dir / "out.png");
  }
}

TEST_F(RenderCliTest, BadUsageWritesNoFile) {
  const std::string out = (Dir / "out.png").string();
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus", "-o", out},
      {"-o", out, "-e"},
      {"-o", out, "--color", "1,2"},
      {"-o", out, "--color", "256,0,0"},
      {"-o", out, "--color", "1,2,3,4"},
      {"-o", out, "--color", "-1,0,0"},
      {"-e", "x"},
      {"-o", (Dir / "out.jpg").string()},
      {"-o", (Dir / "missing" / "out.png").string()},
  };
  for (const auto& args : cases) {
    const TRun run = Run(args);
    SCOPED_TRACE(args[0] + " " + args[1]);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err.find("implicurve-render: "), 0u);
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1);
    for (const char* name : {"out.png", "out.jpg", "missing"})
      EXPECT_FALSE(fs::exists(Dir / name)) << "no file left behind: " << name;
  }
}

TEST_F(RenderCliTest, HelpAndVersion) {
  const TRun help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out.find("Usage: implicurve-render"), 0u);
  const TRun version = Run({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out.find("implicurve-render "), 0u);
}

TEST_F(RenderCliTest, ColourAppliesToTheStartsAfterIt) {
  const fs::path out = Dir / "out.ppm";
  const TRun run = Run({"--no-axes", "-e", "x^2+y^2-4", "--color", "0,255,0", "-e", "x^2+y^2-9", "-o", out});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const TPpm ppm{ReadFile(out)};
  ASSERT_EQ(ppm.Bytes.size(), TPpm::Header + 500u * 500u * 3u);
  EXPECT_EQ(ppm.Bytes.substr(0, TPpm::Header), "P6\n500 500\n255\n");
  EXPECT_EQ(ppm.At(0, 0), (std::array<int, 3>{200, 0, 0})) << "progress mark";
  // Down column 250 (x = 0): first the outer circle in the later colour, then
  // the inner one in the start-up colour.
  int row = 0;
  while (row < 500 && ppm.At(250, row) == std::array<int, 3>{255, 255, 255}) ++row;
  EXPECT_NEAR(row, 100, 2);
  EXPECT_EQ(ppm.At(250, row), (std::array<int, 3>{0, 255, 0}));
  while (row < 500 && ppm.At(250, row) != std::array<int, 3>{0, 0, 200}) ++row;
  EXPECT_NEAR(row, 150, 2);
}

TEST_F(RenderCliTest, NoLaterStartAfterAFailure) {
  const fs::path out = Dir / "out.ppm";
  const TRun run = Run({"--no-axes", "-e", "sinx", "-e", "x-x", "-o", out});
  EXPECT_EQ(run.Status, 1);
  const TPpm ppm{ReadFile(out)};
  EXPECT_EQ(ppm.Count({255, 255, 255}), 500 * 500 - 2) << "only row 0's marks";
}

} // namespace
