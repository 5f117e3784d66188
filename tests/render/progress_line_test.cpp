#include "render/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Nothing for the first half second, then at most a line every tenth of a
// second, each written over the one before; erased at the end, and only if
// it was shown.
TEST(ProgressLine, AppearsLateRarelyAndGoesAway) {
  double now = 100.0;
  std::ostringstream out;
  {
    TProgressLine line(out, [&] { return now; });
    now += 0.49;
    line.Show(0.3);
    EXPECT_EQ(out.str(), "");
    now += 0.02;
    line.Show(0.375);
    EXPECT_EQ(out.str(), "\r\x1b[Kimplicurve-render: 37% of the pixels decided, 0.5 s");
    out.str("");
    now += 0.05;
    line.Show(0.5);
    EXPECT_EQ(out.str(), "");
    now += 12.0;
    line.Show(1.0);
    EXPECT_EQ(out.str(), "\r\x1b[Kimplicurve-render: 100% of the pixels decided, 12.5 s");
    out.str("");
  }
  EXPECT_EQ(out.str(), "\r\x1b[K");

  std::ostringstream quiet;
  {
    TProgressLine line(quiet, [&] { return now; });
    line.Show(0.5);
    line.Erase();
  }
  EXPECT_EQ(quiet.str(), "");
}

} // namespace
