// The renderer's files under what the system and the shell do to a process:
// a memory or file-size limit, a signal, a file system without unnamed
// temporary files, a full or closed standard output, two outputs on one file.
// Each run is started without a shell, so the test sets the limits and the
// signals' dispositions itself and the renderer has to cope alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli_support.h"
#include "scan/panel_inputs.h"

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

const std::string Old = "old picture";

struct TLaunch {
  std::vector<std::string> Args;
  bool WithoutTmpfile = false;   // the file system refuses O_TMPFILE (the shim is preloaded)
  std::string In = "/dev/null";  // standard input's file
  std::string Out = "/dev/null"; // standard output's file; empty: closed
  rlim_t FileSize = RLIM_INFINITY;
  rlim_t AddressSpace = RLIM_INFINITY;
  std::optional<rlim_t> Stack; // the main thread's stack; else as the test's
};

void Redirect(int fd, const std::string& path, int flags) {
  const int opened = open(path.c_str(), flags, 0644);
  if (opened < 0 || dup2(opened, fd) < 0) _exit(127);
  close(opened);
}

class RenderFilesTest : public ::testing::Test {
protected:
  fs::path Dir;

  void SetUp() override {
    Dir = fs::temp_directory_path() / ("implicurve-files-test-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  std::string At(const char* name) const { return (Dir / name).string(); }
  std::string Err() const { return ReadFile(Dir / ".err"); }

  // The folder's files but the run's standard error.
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir)) names.insert(entry.path().filename().string());
    names.erase(".err");
    return names;
  }

  pid_t Launch(const TLaunch& launch) const {
    std::vector<std::string> full = {IMPLICURVE_RENDER};
    full.insert(full.end(), launch.Args.begin(), launch.Args.end());
    std::vector<char*> argv;
    for (std::string& arg : full) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string err = At(".err");
    fs::remove(err); // nothing of an earlier run is read for this one
    const pid_t child = fork();
    if (child != 0) return child;
    // The dispositions and limits a fresh process has, but the run's own.
    for (int each : {SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) signal(each, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const rlimit size{launch.FileSize, launch.FileSize}, space{launch.AddressSpace, launch.AddressSpace};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0 || setrlimit(RLIMIT_AS, &space) != 0) _exit(127);
    const rlimit stack{launch.Stack.value_or(0), launch.Stack.value_or(0)};
    if (launch.Stack && setrlimit(RLIMIT_STACK, &stack) != 0) _exit(127);
    if (launch.WithoutTmpfile) {
      setenv("LD_PRELOAD", NO_TMPFILE_SHIM, 1);
      // A sanitized build's runtime must otherwise come first.
      const char* asan = std::getenv("ASAN_OPTIONS");
      setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(), 1);
    }
    Redirect(STDIN_FILENO, launch.In, O_RDONLY);
    if (launch.Out.empty())
      close(STDOUT_FILENO);
    else
      Redirect(STDOUT_FILENO, launch.Out, O_WRONLY | O_CREAT | O_TRUNC);
    Redirect(STDERR_FILENO, err, O_WRONLY | O_CREAT | O_TRUNC);
    execv(argv[0], argv.data());
    _exit(127);
  }

  // The exit status; minus the signal's number for a run a signal killed.
  static int Wait(pid_t child) {
    int raw = 0;
    waitpid(child, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? -WTERMSIG(raw) : -1000;
  }

  int Run(const TLaunch& launch) const { return Wait(Launch(launch)); }

  // Waits, without a limit, until the condition holds or the child ends;
  // returns whether the child still runs.
  static bool RunningWhen(pid_t child, const std::function<bool()>& condition) {
    const auto ended = [child] {
      siginfo_t info{};
      return waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
    };
    for (;;) {
      if (condition()) return !ended();
      if (ended()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

// Memory runs out at the raster: one line, the old picture kept, also when
// certified. (The sanitizers reserve more address space than any limit.)
TEST_F(RenderFilesTest, OutOfMemoryEndsWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
#endif
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--certified"}, {"-e", "x-y"}}) {
    SCOPED_TRACE(extra.empty() ? "sign change" : extra[0]);
    WriteFile(Dir / "out.png", Old);
    TLaunch launch;
    launch.Args = {"--size", "16384x16384", "-o", At("out.png")};
    launch.Args.insert(launch.Args.end(), extra.begin(), extra.end());
    launch.AddressSpace = 600000 * 1024;
    EXPECT_EQ(Run(launch), 2);
    EXPECT_EQ(Err(), "implicurve-render: not enough memory for the raster (805306368 bytes)\n");
    EXPECT_EQ(ReadFile(Dir / "out.png"), Old);
    EXPECT_EQ(Files(), std::set<std::string>{"out.png"});
  }
}

// The renderer's working storage lives on the heap where it is large, and
// its threads get stacks of their own size: a stack limit of 256 KB (ulimit
// -s 256) draws every picture, the longest equation and the deepest
// parentheses included.
TEST_F(RenderFilesTest, DrawsUnderASmallStackLimit) {
  std::string longest = "-x", deepest = "x-y";
  for (int i = 1; i < 5000; ++i) longest += "+x"; // 10,000 entries, the most a program holds
  for (int i = 0; i < 9000; ++i) deepest = "(" + deepest + ")";
  std::vector<std::string> presets;
  for (const char* preset : PresetEquations)
    if (*preset) presets.insert(presets.end(), {"-e", preset});
  std::vector<std::string> certified = presets;
  certified.push_back("--certified");
  const std::vector<std::string> cases[] = {
      presets,
      certified,
      {"-e", "x^2 + y^2 < 4", "-e", "y > sin(x)"},
      {"-e", longest},
      {"-e", deepest},
      {"-e", longest, "--certified"},
      {"-e", deepest, "-o", At("p.svg")},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[1].substr(0, 20) + (args.back() == "--certified" ? " certified" : ""));
    TLaunch launch;
    launch.Args = args;
    launch.Args.insert(launch.Args.end(), {"--threads", "3"});
    if (std::find(args.begin(), args.end(), "-o") == args.end())
      launch.Args.insert(launch.Args.end(), {"-o", At("p.png")});
    launch.Stack = 256 * 1024;
    EXPECT_EQ(Run(launch), 0) << Err();
    EXPECT_EQ(Err(), "");
  }
}

// A relation's memory grows with its text, not with a whole program per
// comparison: thousands of comparisons draw in an address space of 512 MB,
// the same picture as a few of them that mean the same.
TEST_F(RenderFilesTest, ManyComparisonsDrawInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address-space limit does not work under the sanitizers";
#endif
  const auto repeated = [](const std::string& first, const std::string& each, int times) {
    std::string text = first;
    for (int i = 0; i < times; ++i) text += each;
    return text;
  };
  struct TCase {
    std::string Many, Few;
  };
  const TCase cases[] = {
      {repeated("0", "<=x", 2000), repeated("0", "<=x", 5)},
      {repeated("x>0", "||x>0", 999), repeated("x>0", "||x>0", 4)},
      {repeated("y<=1", "&&x^2+y^2<=4", 300), repeated("y<=1", "&&x^2+y^2<=4", 4)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Few);
    for (const auto& [text, file] : {std::pair{c.Many, "many.png"}, std::pair{c.Few, "few.png"}}) {
      TLaunch launch;
      launch.Args = {"-e", text, "--size", "200x200", "--threads", "2", "-o", At(file)};
      launch.AddressSpace = rlim_t{512} << 20;
      EXPECT_EQ(Run(launch), 0) << Err();
    }
    EXPECT_EQ(ReadFile(Dir / "many.png"), ReadFile(Dir / "few.png"));
  }
}

// A file-size limit fails the write (EFBIG) instead of killing the renderer
// (SIGXFSZ), with a named temporary file or an unnamed one.
TEST_F(RenderFilesTest, FileSizeLimitEndsWithFileTooLarge) {
  for (const bool withoutTmpfile : {false, true}) {
    SCOPED_TRACE(withoutTmpfile ? "without O_TMPFILE" : "with O_TMPFILE");
    WriteFile(Dir / "old.ppm", Old);
    TLaunch launch;
    launch.Args = {"-o", At("old.ppm")};
    launch.WithoutTmpfile = withoutTmpfile;
    launch.FileSize = 64 * 1024;
    EXPECT_EQ(Run(launch), 2);
    EXPECT_EQ(Err(), "implicurve-render: cannot write '" + At("old.ppm") + "': File too large\n");
    EXPECT_EQ(ReadFile(Dir / "old.ppm"), Old);
    EXPECT_EQ(Files(), std::set<std::string>{"old.ppm"}) << "no temporary file left";
  }
}

// Without O_TMPFILE the temporary file is named: it exists only once the
// picture is drawn, and a signal at any time leaves nothing behind and ends
// with 128 + its number.
TEST_F(RenderFilesTest, SignalsLeaveNoTemporaryFile) {
  const std::string slow = "sin(x*y)+sin(x*y*2)+sin(x*y*3)+sin(x*y*4)+sin(x*y*5)+sin(x*y*6)";
  const auto curve = [](const std::string& equation) {
    return R"({"equation": ")" + equation + R"(", "colour": [0, 0, 200], "axes": true, "mode": "sign-change"})";
  };
  // The first curve stops at once with a message: after it the second is
  // being drawn.
  WriteFile(Dir / "s.json", R"({"format": "implicurve-session", "version": 1,
    "window": {"xmin": -5, "xmax": 5, "ymin": -5, "ymax": 5}, "raster": {"width": 3000, "height": 3000},
    "curves": [)" + curve("ln(y)") +
                                ", " + curve(slow) + "]}");
  ASSERT_EQ(mkfifo(At("pipe").c_str(), 0600), 0);
  const auto temporaries = [&] {
    std::vector<std::string> found;
    for (const std::string& name : Files())
      if (name.rfind(".out.png.", 0) == 0) found.push_back(name);
    return found;
  };
  struct TCase {
    int Signal;
    bool WhileWriting; // else while drawing
  };
  for (const TCase c :
       {TCase{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, true}, {SIGTERM, true}, {SIGHUP, true}}) {
    SCOPED_TRACE(std::string(strsignal(c.Signal)) + (c.WhileWriting ? " while writing" : " while drawing"));
    WriteFile(Dir / "out.png", Old);
    for (const std::string& left : temporaries()) fs::remove(Dir / left); // a failure of the case before
    TLaunch launch;
    launch.WithoutTmpfile = true;
    // The session to the pipe is written after the picture's temporary file
    // and, longer than the pipe holds, waits there while nobody reads.
    const int reader = c.WhileWriting ? open(At("pipe").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    launch.Args =
        c.WhileWriting
            ? std::vector<std::string>{"-e",         std::string(120000, 'x'), "--save-session", At("pipe"), "-o",
                                       At("out.png")}
            : std::vector<std::string>{"--session", At("s.json"), "-o", At("out.png")};
    const pid_t child = Launch(launch);
    const bool running = RunningWhen(
        child, [&] { return c.WhileWriting ? !temporaries().empty() : Err().find("at x = ") != std::string::npos; });
    ASSERT_TRUE(running) << "the run ended too early: " << Err();
    if (!c.WhileWriting) { EXPECT_TRUE(temporaries().empty()) << "a temporary file during the scan"; }
    kill(child, c.Signal);
    EXPECT_EQ(Wait(child), 128 + c.Signal);
    if (reader >= 0) close(reader);
    EXPECT_TRUE(temporaries().empty());
    EXPECT_EQ(ReadFile(Dir / "out.png"), Old);
  }
}

// Outputs that name one file are bad usage, and touch nothing.
TEST_F(RenderFilesTest, TwoOutputsOnOneFileAreRefused) {
  WriteFile(Dir / "old.png", Old);
  fs::create_symlink("old.png", Dir / "link.json");
  fs::create_directory(Dir / "sub");
  const std::vector<std::vector<std::string>> cases = {
      {"-o", At("new.png"), "--save-session", At("new.png")},
      {"-o", At("old.png"), "--save-session", At("old.png")},
      {"-o", At("old.png"), "--save-session", At("link.json")},
      {"-o", At("new.png"), "--save-session", At("sub") + "/../new.png"},
      {"-o", At("sub") + "/../old.png", "--save-session", At("old.png")},
      {"-o", "-", "--save-session", "/dev/stdout"},
      {"-o", "/dev/stdout", "--save-session", At("out.txt")},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[1] + " " + args[3]);
    TLaunch launch;
    launch.Args = args;
    launch.Out = At("out.txt");
    EXPECT_EQ(Run(launch), 2);
    EXPECT_EQ(Err(), "implicurve-render: the picture (-o " + args[1] + ") and the session (--save-session " + args[3] +
                         ") name the same file (try --help)\n");
    EXPECT_EQ(ReadFile(Dir / "old.png"), Old);
    EXPECT_EQ(ReadFile(Dir / "out.txt"), "");
    EXPECT_EQ(Files(), (std::set<std::string>{"link.json", "old.png", "out.txt", "sub"}));
  }
}

// Both outputs are written before either replaces its file: a picture that
// cannot be written keeps the old session too.
TEST_F(RenderFilesTest, FailedPictureKeepsTheOldSession) {
  for (const bool withoutTmpfile : {false, true}) {
    SCOPED_TRACE(withoutTmpfile ? "without O_TMPFILE" : "with O_TMPFILE");
    WriteFile(Dir / "s.json", "old session");
    TLaunch launch;
    launch.Args = {"-e", "x-y", "--save-session", At("s.json"), "-o", At("big.ppm")};
    launch.WithoutTmpfile = withoutTmpfile;
    launch.FileSize = 64 * 1024;
    EXPECT_EQ(Run(launch), 2);
    EXPECT_EQ(Err(), "implicurve-render: cannot write '" + At("big.ppm") + "': File too large\n");
    EXPECT_EQ(ReadFile(Dir / "s.json"), "old session");
    EXPECT_EQ(Files(), std::set<std::string>{"s.json"});
  }
}

// --help and --version report a standard output that cannot be written.
TEST_F(RenderFilesTest, HelpAndVersionNeedTheirOutput) {
  struct TCase {
    const char* Option;
    std::string Out;
    std::string Reason;
  };
  for (const TCase& c : {TCase{"--help", "/dev/full", "No space left on device"},
                         {"--version", "/dev/full", "No space left on device"},
                         {"--help", "", "Bad file descriptor"},
                         {"--version", "", "Bad file descriptor"}}) {
    SCOPED_TRACE(std::string(c.Option) + " " + c.Out);
    TLaunch launch;
    launch.Args = {c.Option};
    launch.Out = c.Out;
    EXPECT_EQ(Run(launch), 2);
    EXPECT_EQ(Err(), "implicurve-render: cannot write standard output: " + c.Reason + "\n");
  }
}

// "--session -" reads standard input, as "--save-session -" writes standard
// output.
TEST_F(RenderFilesTest, SessionFromStandardInput) {
  TLaunch save;
  save.Args = {"-e", "x^2+y^2-4", "--color", "0,140,0", "-e", "y-sin(x)", "--save-session", "-"};
  save.Out = At("s.json");
  ASSERT_EQ(Run(save), 0) << Err();
  TLaunch fromFile;
  fromFile.Args = {"--session", At("s.json"), "-o", At("file.ppm")};
  ASSERT_EQ(Run(fromFile), 0) << Err();
  TLaunch fromInput;
  fromInput.Args = {"--session", "-", "-o", At("input.ppm")};
  fromInput.In = At("s.json");
  EXPECT_EQ(Run(fromInput), 0) << Err();
  EXPECT_EQ(ReadFile(Dir / "input.ppm").size(), 15u + 500u * 500u * 3u);
  EXPECT_TRUE(ReadFile(Dir / "input.ppm") == ReadFile(Dir / "file.ppm"));
  fromInput.In = "/dev/null";
  EXPECT_EQ(Run(fromInput), 2);
  EXPECT_EQ(Err(), "implicurve-render: session '-': line 1, column 1: syntax error while parsing value - unexpected "
                   "end of input; expected '[', '{', or a literal\n");
}

} // namespace
