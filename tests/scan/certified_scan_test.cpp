#include <gtest/gtest.h>

#include "scan/certified_scan.h"
#include "scan/redraw.h"
#include "scan_fixture.h"

namespace {

TCurve Certified(const char* equation, TRgb colour = CurveBlue) {
  TCurve curve{equation, colour, false};
  curve.Mode = TDrawMode::Certified;
  return curve;
}

TEST(CertifiedScanTest, PossibleIsHalfwayToWhiteRoundedDown) {
  EXPECT_EQ(PossibleColour({0, 0, 200}), (TRgb{127, 127, 227}));
  EXPECT_EQ(PossibleColour({255, 1, 254}), (TRgb{255, 128, 254}));
}

// Proven pixels in the curve colour, no progress marks, and the described
// scan's messages and faults gone; a faulty text keeps its message.
TEST_F(ScanTest, CertifiedCurvesDrawWithoutMarksOrMessages) {
  struct TCase {
    const char* Equation;
    std::string Message;
    bool Drawn;
  };
  const TCase cases[] = {
      {"x^2+y^2-4", "", true},
      {"y-ln(x)", "", true}, // the described scan stops at x <= 0
      {"y-1/x", "", true},
      {"1/(x^2+y^2-4)", "", false}, // never 0
      {"x+2^1024", "", false},      // beyond the doubles: no fault
      {"sinx", "Chybny vyraz", false},
      {"1..2", "Chybne cislo", false},
      {"x2", "Chybný výraz", false},
  };
  for (const TCase& c : cases) {
    Draw2D.FillPlane(255, 255, 255);
    const TScanResult result = DrawCurve(Draw2D, Certified(c.Equation), TWindow{});
    EXPECT_EQ(result.End, c.Message.empty() ? TScanEnd::Finished : TScanEnd::Message) << c.Equation;
    EXPECT_EQ(result.Message, c.Message) << c.Equation;
    EXPECT_EQ(Count(CurveBlue) > 0, c.Drawn) << c.Equation;
    EXPECT_EQ(Count(MarkRed), 0) << c.Equation << ": no progress marks";
    EXPECT_EQ(Count(White) + Count(CurveBlue) + Count(PossibleColour(CurveBlue)), 500 * 500) << c.Equation;
  }
}

// The certified picture sits on the pixels' true boxes: x - y meets the
// pixels of the diagonal and their neighbours at a corner only.
TEST_F(ScanTest, CertifiedLineLiesOnTheDiagonal) {
  DrawCurve(Draw2D, Certified("x-y"), TWindow{});
  for (int i = 0; i < 500; i += 37) EXPECT_EQ(Pixel(i, 499 - i), CurveBlue) << i;
  EXPECT_EQ(Pixel(10, 10), White);
}

} // namespace
