#include "points/point_search.h"

#include <gtest/gtest.h>

#include "engine/compiler.h"
#include "engine/relation.h"
#include "points/point_text.h"

namespace {

TCurveForms Forms(const std::string& typed) {
  std::string message;
  const TRelation relation = ReadRelation(typed);
  const TPostfixProgram program = CompileRelation(relation, message);
  EXPECT_EQ(message, "") << typed;
  return TCurveForms(program, {});
}

TPointsFound Find(const std::vector<std::string>& typed, TPointWindow window = {-5, 5, -5, 5, 500, 500}) {
  std::vector<TCurveForms> curves;
  for (const std::string& text : typed) curves.push_back(Forms(text));
  return FindPoints(curves, window);
}

TEST(Points, Smoke) {
  const TPointsFound found = Find({"x^2+y^2=1", "y=x"});
  for (const TFoundPoint& p : found.Points) std::cout << PointLine(p) << "  " << CoordinatesText(p.Box) << '\n';
  for (const TFoundPiece& p : found.Pieces) std::cout << PieceLine(p) << '\n';
}

} // namespace
