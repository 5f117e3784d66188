// Hostile input through the whole renderer: each run must end with a picture
// and one of the system's outcomes, never a crash or a hang. A hang is caught
// by a limit on CPU time, generous enough for a sanitized build on a loaded
// machine, never by the clock.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli_support.h"

namespace fs = std::filesystem;

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

constexpr rlim_t CpuSeconds = 60;

// Runs the renderer under the CPU-time limit (SIGXCPU ends a run beyond it),
// the arguments handed over without a shell so any byte reaches it unchanged.
// Returns the exit status, -1 for a run a signal ended.
int Render(std::vector<std::string> args, const fs::path& dir, std::string& err) {
  std::vector<std::string> full = {IMPLICURVE_RENDER};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& arg : full) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const std::string errPath = (dir / "err.txt").string();
  const pid_t child = fork();
  if (child == 0) {
    const rlimit cpu{CpuSeconds, CpuSeconds};
    if (setrlimit(RLIMIT_CPU, &cpu) != 0 || !std::freopen(errPath.c_str(), "w", stderr)) _exit(127);
    setenv("LC_ALL", "C", 1); // the messages as written
    execv(argv[0], argv.data());
    _exit(127);
  }
  int raw = 0;
  waitpid(child, &raw, 0);
  err = ReadFile(dir / "err.txt");
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

struct THostileCase {
  const char* Name;
  std::vector<std::string> Args;
  int Status;
  std::string Err;
};

// The message, the text it points into as the renderer prints it, and the
// caret under the character at column.
std::string Pointed(const std::string& message, const std::string& shown, int column) {
  return message + "\n  " + shown + "\n  " + std::string(static_cast<std::size_t>(column), ' ') + "^\n";
}
std::string BadExpression(const std::string& equation, int column) { return Pointed("Chybny vyraz", equation, column); }
std::string BadNumber(const std::string& option, const std::string& text, int column) {
  return Pointed("Chybne cislo", option + " " + text, static_cast<int>(option.size()) + 1 + column);
}
const std::string Overflow = "Floating point overflow.\n", DivisionByZero = "Floating point division by zero.\n",
                  Invalid = "Invalid floating point operation.\n";

TEST(HostileInputTest, EveryRunEndsWithADescribedOutcome) {
  const THostileCase cases[] = {
      {"100 KB equation", {"-e", Repeat("x+", 50000) + "x"}, 1, BadExpression(Repeat("x+", 50000) + "x", 9999)},
      {"10,000 nested parentheses", {"-e", Repeat("(", 10000) + "x" + Repeat(")", 10000)}, 0, ""},
      {"10,001 nested parentheses",
       {"-e", Repeat("(", 10001) + "x" + Repeat(")", 10001)},
       1,
       BadExpression(Repeat("(", 10001) + "x" + Repeat(")", 10001), 10000)},
      {"10,000 entries", {"-e", "-x" + Repeat("+x", 4999)}, 0, ""},
      {"10,001 entries", {"-e", "-x" + Repeat("+x", 5000)}, 1, BadExpression("-x" + Repeat("+x", 5000), 10000)},
      {"token code inside", {"-e", "x\xC7y"}, 1, BadExpression("x\xC7y", 1)},
      {"function code inside", {"-e", "\xC8(x)"}, 1, BadExpression("\xC8(x)", 0)},
      {"code range end", {"-e", "x+\xD3(2)"}, 1, BadExpression("x+\xD3(2)", 2)},
      {"UTF-8 letter", {"-e", "x+\xC5\xBE"}, 1, BadExpression("x+\xC5\xBE", 2)},
      {"bound nan", {"--x1", "nan"}, 1, BadNumber("--x1", "nan", 0)},
      {"bound inf", {"--y2", "inf"}, 1, BadNumber("--y2", "inf", 0)},
      {"bound 1e400", {"--x2", "1e400"}, 1, Overflow},
      {"bound -1e-400", {"--y1", "-1e-400"}, 0, ""},
      {"empty and blank bounds", {"--x1", "", "--x2", "   "}, 1, DivisionByZero + "x from equals x to\n"},
      {"far window with axes", {"--y1", "1e9", "--y2", "1000000001"}, 0, ""}, // the x axis is left out
      {"far window without axes", {"--no-axes", "--y1", "1e9", "--y2", "1000000001"}, 0, ""},
      {"far window both ways",
       {"--x1", "1e9", "--x2", "1000000001", "--y1", "1e9", "--y2", "1000000001", "--no-axes", "-e", "x-y"},
       0,
       ""},
      {"tiny window", {"--x1", "0", "--x2", "1e-300", "-e", "x-y"}, 0, ""},
      {"huge window, overflowing f",
       {"--x1", "-1e300", "--x2", "1e300", "--y1", "-1e300", "--y2", "1e300"},
       1,
       Overflow},
      {"huge window", {"--x1", "-1e300", "--x2", "1e300", "--y1", "-1e300", "--y2", "1e300", "-e", "x-y"}, 0, ""},
      {"largest window", {"--x1", "-1.7e308", "--x2", "1.7e308", "-e", "x-y"}, 0, ""},
      {"reversed with axes", {"--x1", "5", "--x2", "-5"}, 1, DivisionByZero + "x from is greater than x to\n"},
      {"reversed without axes", {"--x1", "5", "--x2", "-5", "--no-axes"}, 0, ""},
      {"equal bounds", {"--y1", "3", "--y2", "3"}, 1, DivisionByZero + "y from equals y to\n"},
      {"fa(170)", {"-e", "fa(170)+x-x"}, 0, ""},
      {"fa(171)", {"-e", "fa(171)+x-x"}, 1, Overflow},
      {"fa(3e9)", {"-e", "fa(3000000000)"}, 1, Invalid},
      {"2^1024", {"-e", "2^1024"}, 1, Overflow},
      {"0.5^(-1100)", {"-e", "0.5^(-1100)"}, 1, DivisionByZero},
      {"exp(710)", {"-e", "exp(710)"}, 1, Overflow},
  };
  const fs::path dir = fs::temp_directory_path() / ("implicurve-hostile-" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = c.Args;
    args.insert(args.end(), {"-o", (dir / "out.ppm").string()});
    std::string err;
    EXPECT_EQ(Render(args, dir, err), c.Status);
    EXPECT_EQ(err, c.Err);
    EXPECT_EQ(fs::file_size(dir / "out.ppm"), 15u + 500u * 500u * 3u);
    fs::remove(dir / "out.ppm");
  }
  fs::remove_all(dir);
}

} // namespace
