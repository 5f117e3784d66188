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

class RelationCliTest : public TCliTest {};

// The message stays the first line; the hint comes after the caret and the
// point.
TEST_F(RelationCliTest, HintFollowsTheCaretAndThePoint) {
  const std::string out = (Dir / "out.ppm").string();
  const std::pair<std::string, std::string> cases[] = {
      {"x2 + y", "Chybn\xC3\xBD v\xC3\xBDraz\n  x2 + y\n   ^\n  hint: write x^2 or 2*x\n"},
      {"x**2 = y", "Chybny vyraz\n  x**2 = y\n    ^\n  hint: write x^2, not x**2\n"},
      {"y = ln(x)", "Nep\xC5\x99\xC3\xADpustn\xC3\xBD argument logaritmu\n  y = ln(x)\n      ^\n  at x = -5, y = 5\n"
                    "  hint: tick Certified (--certified) to draw only where f is defined\n"},
      {"x = = 2", "Chybny vyraz\n  x = = 2\n      ^\n"},
      {"y = 2 && x",
       "Chybny vyraz\n  y = 2 && x\n        ^\n  hint: and, or and not join comparisons, as in x > 0 and y < 1\n"},
  };
  for (const auto& [equation, expected] : cases) {
    const TRun run = Run({"-e", equation, "-o", out});
    EXPECT_EQ(run.Status, 1) << equation;
    EXPECT_EQ(run.Err, expected);
  }
}

// A region drawn from -e and from the session it saved: the same picture,
// and the session holds the text as typed with mode "region".
TEST_F(RelationCliTest, SessionsDrawRelationsAsTheCommandLineDoes) {
  const std::string session = (Dir / "s.json").string(), direct = (Dir / "a.ppm").string(),
                    again = (Dir / "b.ppm").string();
  const TRun saving = Run({"-e", "x^2 + y^2 < 4", "-e", "y = sin(x)", "--save-session", session, "-o", direct});
  ASSERT_EQ(saving.Status, 0);
  EXPECT_EQ(saving.Err, "");
  const std::string text = ReadFile(session);
  EXPECT_NE(text.find(R"("equation": "x^2 + y^2 < 4")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("mode": "region")"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("mode": "sign-change")"), std::string::npos) << text;
  const TRun drawing = Run({"--session", session, "-o", again});
  ASSERT_EQ(drawing.Status, 0);
  EXPECT_EQ(drawing.Err, "");
  EXPECT_TRUE(ReadFile(direct) == ReadFile(again));
  EXPECT_EQ(ReadFile(direct).size(), 15u + 500u * 500u * 3u);
}

} // namespace
