#pragma once
// What the renderer's command-line tests share: a folder of their own for
// each test, runs of the renderer (or any command) through the shell, reading
// a file whole, and quoting an argument for that shell.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The argument in single quotes, each quote inside written as '\''.
inline std::string Quote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct TRun {
  int Status = -1; // the exit status; -1 when a signal ended the run
  std::string Out, Err;
};

// Each test works in a fresh folder, removed after it.
class TCliTest : public ::testing::Test {
public:
  std::filesystem::path Dir;

  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    Dir = std::filesystem::temp_directory_path() / ("implicurve-" + std::string(test->test_suite_name()) + "-" +
                                                    std::to_string(::getpid()) + "-" + test->name());
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }

  std::string Path(const std::string& name) const { return (Dir / name).string(); }

  // Any shell command, its standard output and error kept, its input empty.
  TRun Shell(const std::string& command) const {
    const std::string full = command + " >" + Quote(Path("out.txt")) + " 2>" + Quote(Path("err.txt")) + " </dev/null";
    TRun run;
    const int raw = std::system(full.c_str());
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.Out = ReadFile(Dir / "out.txt");
    run.Err = ReadFile(Dir / "err.txt");
    return run;
  }

  // The renderer with the arguments. prefix: shell commands run first in the
  // same shell (limits, say). environment: the variables the renderer sees
  // set, by default a bare locale, so that messages come as written.
  TRun Run(const std::vector<std::string>& args, const std::string& prefix = "",
           const std::string& environment = "LC_ALL=C") const {
    std::string command = prefix + environment + ' ' + Quote(IMPLICURVE_RENDER);
    for (const auto& arg : args) command += ' ' + Quote(arg);
    return Shell(command);
  }
};
