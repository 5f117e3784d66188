// Relations through the renderer: what -e reads, what a session keeps, and
// the hint line under a message.
#include <gtest/gtest.h>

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

class RelationCliTest : public ::testing::Test {
public:
  fs::path Dir;

  void SetUp() override {
    Dir = fs::temp_directory_path() / ("implicurve-relation-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // The exit status; err receives standard error.
  int Run(const std::vector<std::string>& args, std::string& err) const {
    std::string command = Quote(IMPLICURVE_RENDER);
    for (const auto& arg : args) {
      command += ' ';
      command += Quote(arg);
    }
    command += " 2>";
    command += Quote(Dir / "err.txt");
    command += " </dev/null >/dev/null";
    const int raw = std::system(command.c_str());
    err = ReadFile(Dir / "err.txt");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
};

// The message stays the first line; the hint comes after the caret and the
// point.
TEST_F(RelationCliTest, HintFollowsTheCaretAndThePoint) {
  const std::string out = (Dir / "out.ppm").string();
  const std::pair<std::string, std::string> cases[] = {
      {"x2 + y", "Chybn\xC3\xBD v\xC3\xBDraz\n  x2 + y\n   ^\n  hint: write x^2 or 2*x\n"},
      {"x**2 = y", "Chybny vyraz\n  x**2 = y\n    ^\n  hint: write x^2, not x**2\n"},
      {"y = ln(x)", "Nep\xC5\x99\xC3\xADpustn\xC3\xBD argument logaritmu\n  y = ln(x)\n      ^\n  at x = -5, y = 5\n"
                    "  hint: tick Certified (--certified) to draw only where f is defined\n"},
      {"x = y = 2", "Chybny vyraz\n  x = y = 2\n        ^\n"},
  };
  for (const auto& [equation, expected] : cases) {
    std::string err;
    EXPECT_EQ(Run({"-e", equation, "-o", out}, err), 1) << equation;
    EXPECT_EQ(err, expected);
  }
}

// A region drawn from -e and from the session it saved: the same picture,
// and the session holds the text as typed with mode "region".
TEST_F(RelationCliTest, SessionsDrawRelationsAsTheCommandLineDoes) {
  const std::string session = (Dir / "s.json").string(), direct = (Dir / "a.ppm").string(),
                    again = (Dir / "b.ppm").string();
  std::string err;
  ASSERT_EQ(Run({"-e", "x^2 + y^2 < 4", "-e", "y = sin(x)", "--save-session", session, "-o", direct}, err), 0);
  EXPECT_EQ(err, "");
  const std::string text = ReadFile(session);
  EXPECT_NE(text.find(R"("equation": "x^2 + y^2 < 4")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("mode": "region")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("mode": "sign-change")"), std::string::npos) << text;
  ASSERT_EQ(Run({"--session", session, "-o", again}, err), 0);
  EXPECT_EQ(err, "");
  EXPECT_TRUE(ReadFile(direct) == ReadFile(again));
  EXPECT_EQ(ReadFile(direct).size(), 15u + 500u * 500u * 3u);
}

} // namespace
