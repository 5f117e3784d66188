// The points through the renderer: --points, --points-json, --mark-points and
// the usage they refuse.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_support.h"

namespace {

// The renderer's runs in a folder of the test's own, as the other
// command-line tests make them.
class PointsCliTest : public TCliTest {};

struct TLine {
  std::string Kind, Proof;
  double X, Y, XLo, XHi, YLo, YHi;
};

// Every line of --points in its form; x and y inside the box.
std::vector<TLine> Lines(const std::string& out) {
  const std::regex form(
      R"(^(intersection|axis|extreme)\t(\S+)\t(\S+)\t(proven|unproven)\t(\S+)\t(\S+)\t(\S+)\t(\S+)$)");
  std::vector<TLine> lines;
  std::istringstream in(out);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(text, m, form)) << text;
    if (m.empty()) continue;
    const auto number = [&](std::size_t i) { return std::strtod(m[i].str().c_str(), nullptr); };
    const TLine line = {m[1], m[4], number(2), number(3), number(5), number(6), number(7), number(8)};
    EXPECT_TRUE(line.XLo <= line.X && line.X <= line.XHi && line.YLo <= line.Y && line.Y <= line.YHi) << text;
    lines.push_back(line);
  }
  return lines;
}

// The circle meets y = x at ±1/√2, each box holding it; no picture is needed.
TEST_F(PointsCliTest, PrintsEveryPointWithItsBox) {
  const TRun run = Run({"-e", "x^2+y^2=1", "-e", "y=x", "--points"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  int intersections = 0;
  const long double root = std::sqrt(0.5L);
  for (const TLine& line : Lines(run.Out)) {
    if (line.Kind != "intersection") continue;
    ++intersections;
    EXPECT_EQ(line.Proof, "proven");
    const long double x = line.X > 0 ? root : -root;
    EXPECT_TRUE(line.XLo <= x && x <= line.XHi && line.YLo <= x && x <= line.YHi);
  }
  EXPECT_EQ(intersections, 2);
}

TEST_F(PointsCliTest, JsonAndPiecesOnStandardError) {
  const TRun json = Run({"-e", "x^2+y^2=1", "-e", "y=x", "--points-json"});
  ASSERT_EQ(json.Status, 0);
  EXPECT_EQ(json.Out.rfind("{\"points\": [\n  {\"kind\": \"intersection\", \"curves\": [1, 2], ", 0), 0u) << json.Out;
  EXPECT_NE(json.Out.find("], \"pieces\": []}\n"), std::string::npos);

  const TRun along = Run({"-e", "y=0", "--points"});
  ASSERT_EQ(along.Status, 0);
  EXPECT_NE(along.Err.find("curve 1 runs along the x axis"), std::string::npos) << along.Err;
}

// A relation of several comparisons gives a curve for each, named by the
// curve and the comparison; its two comparisons meet at the origin.
TEST_F(PointsCliTest, EachComparisonOfARelation) {
  const TRun json = Run({"-e", "0 < y < x", "--points-json"});
  ASSERT_EQ(json.Status, 0) << json.Err;
  EXPECT_EQ(
      json.Out.rfind("{\"points\": [\n  {\"kind\": \"intersection\", \"curves\": [1, 1], \"comparisons\": [1, 2], "
                     "\"x\": 0, \"y\": 0, \"proven\": true",
                     0),
      0u)
      << json.Out;
  EXPECT_NE(json.Err.find("curve 1 (comparison 1) runs along the x axis"), std::string::npos) << json.Err;
}

// The exit status is the drawing's: a curve that ends with a message gives 1
// with the points printed as well.
TEST_F(PointsCliTest, ExitStatusIsTheDrawings) {
  const std::string picture = (Dir / "p.ppm").string();
  const TRun plain = Run({"-e", "y=sqrt(x)", "-o", picture});
  const TRun points = Run({"-e", "y=sqrt(x)", "-o", picture, "--points"});
  EXPECT_EQ(points.Status, plain.Status);
  EXPECT_FALSE(Lines(points.Out).empty());
}

// Without a picture, a bound that does not read still ends the run with its
// message and status 1, and no point.
TEST_F(PointsCliTest, BadBoundWithoutAPicture) {
  const TRun run = Run({"-e", "y=x", "--x1", "abc", "--points"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_NE(run.Err, "");
}

TEST_F(PointsCliTest, RefusesPointsWithAnotherStandardOutput) {
  const std::vector<std::string> refused[] = {
      {"--points", "-o", "-"},
      {"--points-json", "--save-session", "-"},
      {"--points", "--points-json"},
      {"--points=yes"},
  };
  for (const auto& args : refused) {
    const TRun run = Run(args);
    EXPECT_EQ(run.Status, 2) << args[0];
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("implicurve-render: ", 0), 0u) << run.Err;
  }
}

// A proven point is a filled marker centred on its pixel; without
// --mark-points the picture has none.
TEST_F(PointsCliTest, MarksThePointsInThePicture) {
  const std::string marked = (Dir / "m.ppm").string(), plain = (Dir / "p.ppm").string();
  ASSERT_EQ(Run({"-e", "x^2+y^2=1", "-e", "y=x", "--no-axes", "--mark-points", "-o", marked}).Status, 0);
  ASSERT_EQ(Run({"-e", "x^2+y^2=1", "-e", "y=x", "--no-axes", "-o", plain}).Status, 0);
  const std::string with = ReadFile(marked), without = ReadFile(plain);
  ASSERT_EQ(with.size(), without.size());
  const auto at = [](const std::string& ppm, int column, int row) {
    const std::size_t i = 15 + 3 * static_cast<std::size_t>(row * 500 + column);
    return std::string(ppm, i, 3);
  };
  const std::string orange("\xf0\x78\x00", 3);
  // (1/√2, 1/√2) lies in column 285, row 214 of the 500 x 500 window -5..5.
  EXPECT_EQ(at(with, 285, 214), orange);
  EXPECT_EQ(at(with, 288, 211), orange);
  EXPECT_NE(at(without, 288, 211), orange);
  int markers = 0;
  for (int row = 0; row < 500; ++row)
    for (int column = 0; column < 500; ++column) markers += at(without, column, row) == orange;
  EXPECT_EQ(markers, 0);
}

} // namespace
