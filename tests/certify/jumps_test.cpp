// Certified pictures of functions that jump, and of zeros that are exact.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../engine/program_notation.h"
#include "certify/certify.h"
#include "engine/compiler.h"
#include "engine/relation.h"

namespace {

// Pictures of -3..3 at 96 x 96: pixel edges at whole sixteenths, so a
// pixel's box in sixteenths is exact.
constexpr int Size = 96;
constexpr long double Unit = 1.0L / 16;
struct TBoxIn {
  long double X0, X1, Y0, Y1;
};
TBoxIn BoxOf(int c, int r) { return {(c - 48) * Unit, (c - 47) * Unit, (47 - r) * Unit, (48 - r) * Unit}; }

using TClasses = std::vector<TPixelClass>;

TClasses Certified(const TPostfixProgram& program, int region = 0, double from = -3, double to = 3, int size = Size) {
  TCertifyRequest request{program, {}, from, to, from, to, size, size};
  request.Region = region;
  TWorkerPool workers(0, StartThread);
  TClasses classes;
  EXPECT_TRUE(CertifyPicture(
      request, [&](int, std::span<const TPixelClass> row) { classes.insert(classes.end(), row.begin(), row.end()); },
      {}, workers));
  return classes;
}

TPostfixProgram Compiled(const std::string& text) {
  std::string message;
  const TPostfixProgram program = CompilePostfix(text, message);
  EXPECT_EQ(message, "");
  return program;
}

// The program of a typed text, checked against the program it should read to.
TPostfixProgram Typed(const std::string& text, const std::string& notation) {
  std::string message;
  const TPostfixProgram program = CompileRelation(ReadRelation(text), message), expected = ProgramOf(notation);
  EXPECT_EQ(message, "") << text;
  for (std::size_t slot = 0; slot < program.size() && expected[slot].Tag != Token::End; ++slot)
    EXPECT_EQ(program[slot], expected[slot]) << text << " at slot " << slot;
  return program;
}

// Whether the curve meets a pixel's closed box.
using TMeets = std::function<bool(const TBoxIn&)>;

// A graph's pixels: every one it meets is drawn, none it misses is proven,
// and the proven ones are at least `share` of those it meets.
void ExpectGraph(const TClasses& classes, const TMeets& meets, double share) {
  int meeting = 0, proven = 0, missed = 0, wronglyProven = 0;
  std::string first;
  for (int r = 0; r < Size; ++r)
    for (int c = 0; c < Size; ++c) {
      const TPixelClass k = classes[static_cast<std::size_t>(r * Size + c)];
      const bool m = meets(BoxOf(c, r));
      meeting += m;
      proven += m && k == TPixelClass::Proven;
      missed += m && k == TPixelClass::Empty;
      wronglyProven += !m && k == TPixelClass::Proven;
      if (first.empty() && ((m && k == TPixelClass::Empty) || (!m && k == TPixelClass::Proven)))
        first = "pixel " + std::to_string(c) + "," + std::to_string(r);
    }
  EXPECT_EQ(missed, 0) << first;
  EXPECT_EQ(wronglyProven, 0) << first;
  EXPECT_GE(proven, share * meeting) << proven << " of " << meeting;
}

// The values of a step function on each whole stretch [k, k + 1) that the
// box's x range reaches, closed at the box's ends.
bool MeetsSteps(const TBoxIn& b, const std::function<bool(long double k, long double lo, long double hi, bool open,
                                                          long double y0, long double y1)>& piece) {
  for (long double k = std::floor(b.X0); k <= b.X1; ++k) {
    const long double lo = std::max(b.X0, k), hi = std::min(b.X1, k + 1);
    const bool open = b.X1 >= k + 1; // the stretch's end k + 1 itself belongs to the next
    if (lo < k + 1 && piece(k, lo - k, hi - k, open, b.Y0, b.Y1)) return true;
  }
  return false;
}

// y = floor(x) proves its steps; a riser's pixels, where y lies strictly
// between two steps, are never proven. Likewise mod, sgn and atan2. Drawn
// from the texts as typed.
TEST(CertifiedJumps, StepsAreProvenAndRisersNever) {
  const TMeets floorMeets = [](const TBoxIn& b) {
    return MeetsSteps(b, [](long double k, long double, long double, bool, long double y0, long double y1) {
      return y0 <= k && k <= y1;
    });
  };
  const TMeets modMeets = [](const TBoxIn& b) {
    return MeetsSteps(b, [](long double, long double lo, long double hi, bool open, long double y0, long double y1) {
      return lo <= y1 && (open ? y0 < 1 : y0 <= hi);
    });
  };
  const TMeets signMeets = [](const TBoxIn& b) {
    const auto holds = [&b](long double v) { return b.Y0 <= v && v <= b.Y1; };
    return (b.X0 < 0 && holds(-1)) || (b.X0 <= 0 && 0 <= b.X1 && holds(0)) || (b.X1 > 0 && holds(1));
  };
  // atan2(1, x) is continuous: all of it is proven but its ends' few pixels.
  const TMeets angleMeets = [](const TBoxIn& b) {
    const long double lo = std::atan2(1.0L, b.X1), hi = std::atan2(1.0L, b.X0);
    return std::max(lo, b.Y0) <= std::min(hi, b.Y1);
  };
  {
    SCOPED_TRACE("floor");
    ExpectGraph(Certified(Typed("y = floor(x)", "Y X FLOOR -")), floorMeets, 0.9);
  }
  {
    SCOPED_TRACE("mod");
    ExpectGraph(Certified(Typed("y = mod(x, 1)", "Y X 1 MOD -")), modMeets, 0.9);
  }
  {
    SCOPED_TRACE("sgn");
    ExpectGraph(Certified(Typed("y = sgn(x)", "Y X SGN -")), signMeets, 0.9);
  }
  {
    SCOPED_TRACE("atan2");
    ExpectGraph(Certified(Typed("y = atan2(1, x)", "Y 1 X ATAN2 -")), angleMeets, 0.95);
  }
}

// atan2(y, x) = 3 is a ray just above the negative x axis, where atan2 jumps
// from pi to near -pi: the plain sign change along the axis is no zero, so
// the axis is proven only near the origin, where the ray meets it.
TEST(CertifiedJumps, AcrossTheCutOfAtan2NothingIsProven) {
  const TClasses classes = Certified(ProgramOf("Y X ATAN2 3 -"));
  int proven = 0;
  for (int r = 0; r < Size; ++r)
    for (int c = 0; c < Size; ++c) {
      if (classes[static_cast<std::size_t>(r * Size + c)] != TPixelClass::Proven) continue;
      ++proven;
      // The ray t (cos 3, sin 3), t >= 0, meets the box: cos 3 < 0 < sin 3.
      const TBoxIn b = BoxOf(c, r);
      const long double cosine = std::cos(3.0L), sine = std::sin(3.0L);
      const long double from = std::max({0.0L, b.X1 / cosine, b.Y0 / sine});
      const long double to = std::min(b.X0 / cosine, b.Y1 / sine);
      const bool meets = from <= to;
      EXPECT_TRUE(meets) << c << "," << r;
    }
  EXPECT_GT(proven, 30);
}

// y < floor(x) shades below each step: whole pixels under a step are inside,
// those under a riser too, and no line is proven up a riser.
TEST(CertifiedJumps, TheRegionUnderAStaircaseHasNoRisers) {
  const TClasses classes = Certified(Typed("y < \u230Ax\u230B", "Y X FLOOR -"), -1);
  int inside = 0;
  for (int r = 0; r < Size; ++r)
    for (int c = 0; c < Size; ++c) {
      const TBoxIn b = BoxOf(c, r);
      const TPixelClass k = classes[static_cast<std::size_t>(r * Size + c)];
      // A riser at the whole n that the box holds with points left of it,
      // between the steps n - 1 and n.
      const long double n = std::floor(b.X1);
      const bool onRiser = b.X0 < n && b.Y0 > n - 1 && b.Y1 < n;
      if (onRiser) { EXPECT_NE(k, TPixelClass::Proven) << c << "," << r; }
      // Below the lower of the steps the box reaches, across a riser too.
      const bool under = b.Y1 < std::floor(b.X0);
      if (under) {
        EXPECT_EQ(k, TPixelClass::Inside) << c << "," << r;
        ++inside;
      }
    }
  EXPECT_GT(inside, 1000);
}

// Columns 99 and 100 of a 200 x 200 picture of -1..1 hold the line x = 0.
int ProvenOnTheAxis(const TClasses& classes, bool rows) {
  int proven = 0;
  for (int i = 0; i < 200; ++i)
    for (const int j : {99, 100}) {
      const std::size_t at = rows ? static_cast<std::size_t>(j * 200 + i) : static_cast<std::size_t>(i * 200 + j);
      proven += classes[at] == TPixelClass::Proven;
    }
  return proven;
}

// Where f is exactly 0 at a pixel's point, the pixel is proven, whatever
// function gives that 0: all 400 pixels of the line x = 0.
TEST(ExactZeros, ProveEveryPixelOfTheLine) {
  for (const char* text : {"sin(x)", "tan(x)", "arctan(x)", "arcsin(x)", "exp(x)-1", "ln(x+1)", "sin(x*y)"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ProvenOnTheAxis(Certified(Compiled(text), 0, -1, 1, 200), false), 400);
  }
  for (const char* notation : {"X SINH", "X TANH", "X ASINH", "X ATANH", "X CBRT", "X 1 + LOG", "2 X 1 + LOG/2"}) {
    SCOPED_TRACE(notation);
    EXPECT_EQ(ProvenOnTheAxis(Certified(ProgramOf(notation), 0, -1, 1, 200), false), 400);
  }
  // A strict region fails on the column left of x = 0, where f <= 0 all
  // over: only the column right of it holds the proven edge.
  for (const char* text : {"sin(x)", "exp(x)-1"}) {
    SCOPED_TRACE(std::string(text) + " > 0");
    EXPECT_EQ(ProvenOnTheAxis(Certified(Compiled(text), 1, -1, 1, 200), false), 200);
  }
  const TClasses both = Certified(Compiled("sin(x)*sin(y)"), 0, -5, 5, 200);
  EXPECT_EQ(ProvenOnTheAxis(both, false), 400);
  EXPECT_EQ(ProvenOnTheAxis(both, true), 400);
}

// |x| + |y| = 1 is proven wherever it runs, pixel edges through its corners
// included; cosh and log prove as well as exp and ln.
TEST(ExactZeros, SharpCurvesLeaveNothingPossible) {
  const auto count = [](const TClasses& classes, TPixelClass k) {
    return static_cast<int>(std::count(classes.begin(), classes.end(), k));
  };
  const TClasses diamond = Certified(Compiled("abs(x)+abs(y)-1"));
  EXPECT_EQ(count(diamond, TPixelClass::Possible), 0);
  EXPECT_GT(count(diamond, TPixelClass::Proven), 4 * 16);
  const TClasses exp = Certified(Compiled("y-exp(x)")), cosh = Certified(ProgramOf("Y X COSH -"));
  EXPECT_LE(count(cosh, TPixelClass::Possible), count(exp, TPixelClass::Possible) + 2);
  // The same curve through ln, which meets the domain's edge as often.
  const TClasses ln = Certified(Compiled("y-ln(x)/ln(10)")), log = Certified(ProgramOf("Y X LOG -"));
  EXPECT_LE(count(log, TPixelClass::Possible), count(ln, TPixelClass::Possible) + 2);
}

} // namespace
