#include "certify/certify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/compiler.h"

namespace {

// The test pictures: window -5..5, 500 x 500, so pixel edges lie at whole
// multiples of 1/50. A pixel's box in those units is exact.
constexpr int Size = 500;
struct TUnitBox {
  long long X0, X1, Y0, Y1;
};
TUnitBox BoxOf(int c, int r) { return {c - 250, c - 249, 249 - r, 250 - r}; }

using TMeets = std::function<bool(const TUnitBox&)>;

struct TPicture {
  std::vector<TPixelClass> Classes;
  TPixelClass At(int c, int r) const { return Classes[static_cast<std::size_t>(r * Size + c)]; }
};

TCertifyRequest Request(const std::string& equation, double x1, double x2, double y1, double y2, int size) {
  std::string message;
  const TCertifyRequest request{CompilePostfix(equation, message), {}, x1, x2, y1, y2, size, size};
  EXPECT_EQ(message, "");
  return request;
}

std::vector<TPixelClass> Classes(const TCertifyRequest& request, const TThreadStarter& start = StartThread) {
  TWorkerPool workers(ThreadsFor(request.Threads, MaxWorkerThreads) - 1, start);
  std::vector<TPixelClass> classes;
  int expectedRow = 0;
  const bool finished = CertifyPicture(
      request,
      [&](int row, std::span<const TPixelClass> pixels) {
        EXPECT_EQ(row, expectedRow++);
        EXPECT_EQ(pixels.size(), static_cast<std::size_t>(request.Width));
        classes.insert(classes.end(), pixels.begin(), pixels.end());
      },
      {}, workers);
  EXPECT_TRUE(finished);
  EXPECT_EQ(expectedRow, request.Height);
  return classes;
}

TPicture Certify(const std::string& equation, int threads = 1, const TThreadStarter& start = StartThread) {
  TCertifyRequest request = Request(equation, -5.0, 5.0, -5.0, 5.0, Size);
  request.Threads = threads;
  return {Classes(request, start)};
}

bool Drawn(TPixelClass c) { return c != TPixelClass::Empty; }

// Every pixel whose box meets the curve is drawn, every proven one meets it,
// and the possible pixels that do not meet it are under 2 % of those that do.
void ExpectFaithful(const TPicture& picture, const TMeets& meets) {
  int meeting = 0, missed = 0, wronglyProven = 0, possibleBeyond = 0;
  std::string firstFault;
  for (int r = 0; r < Size; ++r) {
    for (int c = 0; c < Size; ++c) {
      const bool meetsBox = meets(BoxOf(c, r));
      const TPixelClass k = picture.At(c, r);
      meeting += meetsBox;
      const bool missedHere = meetsBox && !Drawn(k);
      const bool provenWrongly = !meetsBox && k == TPixelClass::Proven;
      missed += missedHere;
      wronglyProven += provenWrongly;
      possibleBeyond += !meetsBox && k == TPixelClass::Possible;
      if ((missedHere || provenWrongly) && firstFault.empty())
        firstFault = "pixel " + std::to_string(c) + "," + std::to_string(r);
    }
  }
  EXPECT_GT(meeting, 0);
  EXPECT_EQ(missed, 0) << firstFault;
  EXPECT_EQ(wronglyProven, 0) << firstFault;
  EXPECT_LT(possibleBeyond, 0.02 * meeting);
}

// Squared distances from the origin to the nearest and farthest point of
// [a, b], in units.
long long NearestSquare(long long a, long long b) { return a > 0 ? a * a : b < 0 ? b * b : 0; }
long long FarthestSquare(long long a, long long b) { return std::max(a * a, b * b); }

TMeets Circle(long double radiusSquaredInUnits) {
  return [radiusSquaredInUnits](const TUnitBox& b) {
    const long long nearest = NearestSquare(b.X0, b.X1) + NearestSquare(b.Y0, b.Y1);
    const long long farthest = FarthestSquare(b.X0, b.X1) + FarthestSquare(b.Y0, b.Y1);
    return nearest <= radiusSquaredInUnits && radiusSquaredInUnits <= farthest;
  };
}

// y = x - shift, shift in units.
TMeets Line(long double shift) {
  return [shift](const TUnitBox& b) {
    return std::max<long double>(b.X0 - shift, b.Y0) <= std::min<long double>(b.X1 - shift, b.Y1);
  };
}

// y = 1/x, that is x y = 2500 in units, on both branches.
bool MeetsHyperbola(const TUnitBox& b) {
  const auto quadrant = [](long long x0, long long x1, long long y0, long long y1) {
    return x1 > 0 && y1 > 0 && std::max(x0, 0LL) * std::max(y0, 0LL) <= 2500 && 2500 <= x1 * y1;
  };
  return quadrant(b.X0, b.X1, b.Y0, b.Y1) || quadrant(-b.X1, -b.X0, -b.Y1, -b.Y0);
}

// y = ln x where x > 10^-15.
bool MeetsLogarithm(const TUnitBox& b) {
  if (b.X1 <= 0) return false;
  const long double lo = std::log(std::max(b.X0 / 50.0L, 1e-15L)), hi = std::log(b.X1 / 50.0L);
  return std::max(lo, b.Y0 / 50.0L) <= std::min(hi, b.Y1 / 50.0L);
}

TEST(CertifiedPicture, CurvesAreDrawnWhereTheyAreAndNowhereElse) {
  const struct {
    const char* Equation;
    TMeets Meets;
  } cases[] = {
      {"x^2+y^2-4", Circle(10000)},
      {"x-y", Line(0)},
      {"(x-y-0.001)^2", Line(0.001L * 50)},
      {"x^2+y^2-0.0001", Circle(0.0001L * 2500)},
      {"y-1/x", MeetsHyperbola},
      {"y-ln(x)", MeetsLogarithm},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Equation);
    ExpectFaithful(Certify(c.Equation), c.Meets);
  }
}

// Lines through pixel corners leave pixels that meet them at a corner only;
// the exact value there proves them. Near-misses are excluded by the mean
// value form, so almost nothing stays possible.
TEST(CertifiedPicture, PolynomialCurvesAreProvenAlmostEverywhere) {
  for (const char* equation :
       {"((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2", "x^3+y^3-6*x*y", "x^2+y^2-2", "x^2-y^2-2", "x^2-y^2"}) {
    SCOPED_TRACE(equation);
    const TPicture picture = Certify(equation);
    const auto proven = std::count(picture.Classes.begin(), picture.Classes.end(), TPixelClass::Proven);
    const auto possible = std::count(picture.Classes.begin(), picture.Classes.end(), TPixelClass::Possible);
    EXPECT_GT(proven, 500);
    EXPECT_LT(possible, 0.02 * static_cast<double>(proven));
  }
  const TPicture cross = Certify("x^2-y^2");
  for (int r = 0; r < Size; ++r)
    for (int c = 0; c < Size; ++c) {
      const TUnitBox b = BoxOf(c, r);
      const bool meets = std::max(b.X0, b.Y0) <= std::min(b.X1, b.Y1) || std::max(b.X0, -b.Y1) <= std::min(b.X1, -b.Y0);
      EXPECT_EQ(cross.At(c, r), meets ? TPixelClass::Proven : TPixelClass::Empty) << c << "," << r;
    }
}

// Where the truth is plain it is drawn as proven: a curve that runs along a
// pixel edge, a line through pixel corners where f is exactly 0 (FA is no
// polynomial), and a sine beyond 10^18, whose argument is reduced exactly.
TEST(CertifiedPicture, PlainTruthIsProven) {
  // x = 1 is the edge between columns 99 and 100; the circle stays within
  // 2 * 10^-21 left of it and touches it at y = 0, the corner of rows 99 and
  // 100. Column 100 meets it only there.
  const std::vector<TPixelClass> edge =
      Classes(Request("x^2+y^2-1", 0.99999999995, 1.00000000005, -0.00000000005, 0.00000000005, 200));
  for (int r = 0; r < 200; ++r) {
    for (int c = 0; c < 200; ++c) {
      const TPixelClass k = edge[static_cast<std::size_t>(r * 200 + c)];
      const bool meets = c == 99 || (c == 100 && (r == 99 || r == 100));
      if (meets) {
        EXPECT_EQ(k, TPixelClass::Proven) << c << "," << r;
      } else {
        EXPECT_NE(k, TPixelClass::Proven) << c << "," << r;
      }
      if (c != 99 && c != 100) { EXPECT_EQ(k, TPixelClass::Empty) << c << "," << r; }
    }
  }
  // Pixel (c, r) spans [c - 100, c - 99] x [99 - r, 100 - r] in units of
  // 1/20, where y = 6 x is Y = 6 X.
  for (const char* equation : {"fa(3)*x-y", "x/fa(3)-y/36"}) {
    SCOPED_TRACE(equation);
    const std::vector<TPixelClass> line = Classes(Request(equation, -5, 5, -5, 5, 200));
    for (int r = 0; r < 200; ++r)
      for (int c = 0; c < 200; ++c) {
        const bool meets = std::max(6 * (c - 100), 99 - r) <= std::min(6 * (c - 99), 100 - r);
        EXPECT_EQ(line[static_cast<std::size_t>(r * 200 + c)], meets ? TPixelClass::Proven : TPixelClass::Empty)
            << c << "," << r;
      }
  }
  // Pixels 0.512 wide and 0.016 high: the sine is proven in most pixels it
  // meets (the interval tests hold the reduction against MPFR).
  const std::vector<TPixelClass> far = Classes(Request("y-sin(x)", 1e18, 1.000000000000000256e18, -2, 2, 250));
  const auto proven = std::count(far.begin(), far.end(), TPixelClass::Proven);
  const auto possible = std::count(far.begin(), far.end(), TPixelClass::Possible);
  EXPECT_GT(proven, 2 * possible);
}

TEST(CertifiedPicture, TinyCircleDrawsExactlyThePixelsItMeets) {
  const TPicture picture = Certify("x^2+y^2-0.0001");
  for (int r = 0; r < Size; ++r)
    for (int c = 0; c < Size; ++c)
      EXPECT_EQ(Drawn(picture.At(c, r)), (c == 249 || c == 250) && (r == 249 || r == 250)) << c << "," << r;
}

// Columns 241..258 lie within 0.18 of x = 0, where the hyperbola has |y| > 5
// and the poles of 1/x and of the logarithm's edge must leave no line.
TEST(CertifiedPicture, PolesAndDomainEdgesDrawNothing) {
  const TPicture hyperbola = Certify("y-1/x");
  const TPicture logarithm = Certify("y-ln(x)");
  for (int r = 0; r < Size; ++r) {
    for (int c = 241; c <= 258; ++c) EXPECT_FALSE(Drawn(hyperbola.At(c, r))) << c << "," << r;
    for (int c = 0; c < 250; ++c) EXPECT_FALSE(Drawn(logarithm.At(c, r))) << c << "," << r;
  }
}

TEST(CertifiedPicture, EquationsWithoutZerosDrawNothing) {
  for (const char* equation : {"1/(x^2+y^2-4)", "sqrt(x-3)*sqrt(1-x)-y", "2x"}) {
    SCOPED_TRACE(equation);
    const TPicture picture = Certify(equation);
    EXPECT_EQ(std::count(picture.Classes.begin(), picture.Classes.end(), TPixelClass::Empty), Size * Size);
  }
}

// What overflows in the engine is a bound here, like any other value: where
// f lies beyond the doubles, far above 0, nothing is drawn, and the curve
// stays where it is. Where the engine finds an invalid operation, f is not
// defined, and no zero.
TEST(CertifiedPicture, ValuesBeyondTheDoublesAreBounds) {
  const struct {
    const char* Equation;
    int Column;    // drawn in rows 0..199 (y from 1 to 5); -1: none
    int EmptyFrom; // every pixel from this column on is Empty
  } cases[] = {
      {"exp(x*1000)-y", 250, 252},   // overflows in the engine from column 286
      {"10^(x*100)-y", 250, 252},    // from column 405
      {"0.5^(-1100*x)-y", 250, 252}, // from column 297
      {"sqr(sqr(sqr(sqr(x*1000000000))))-y", 250, 251},
      {"fa(x*100)-y", -1, 252},    // from column 336
      {"fa(200)-y", -1, 0},        // everywhere
      {"fa(3000000000)-y", -1, 0}, // invalid: the argument leaves 32 bits
      {"x^3000000000-y", -1, 0},   // invalid: the power leaves 32 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Equation);
    const TPicture picture = Certify(c.Equation);
    for (int r = 0; r < Size; ++r) {
      if (c.Column >= 0 && r < 200) { EXPECT_TRUE(Drawn(picture.At(c.Column, r))) << c.Column << "," << r; }
      for (int column = c.EmptyFrom; column < Size; ++column)
        ASSERT_EQ(picture.At(column, r), TPixelClass::Empty) << column << "," << r;
    }
  }
}

TEST(CertifiedPicture, AStopRequestEndsItBeforeTheNextRow) {
  for (const int threads : {1, 3}) {
    std::string message;
    TCertifyRequest request{CompilePostfix("x^2+y^2-4", message), {}, -5.0, 5.0, -5.0, 5.0, Size, Size, threads};
    std::stop_source source;
    int rows = 0;
    const bool finished = CertifyPicture(
        request,
        [&](int, std::span<const TPixelClass>) {
          if (++rows == 20) source.request_stop();
        },
        source.get_token());
    EXPECT_FALSE(finished) << threads;
    EXPECT_EQ(rows, 32) << threads << ": the band under way is handed over whole";
  }
}

// Bands decided on several threads reach the caller in order (Certify checks
// it) and make the same picture; so do fewer threads than asked for, where
// the system refuses some or all of them.
TEST(CertifiedPicture, BandsOnSeveralThreadsMakeTheSamePicture) {
  int started = 0;
  const TThreadStarter refuseAfterOne = [&started](std::function<void()> work) {
    if (started++ > 0) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::jthread(std::move(work));
  };
  const TThreadStarter refuseAll = [](std::function<void()>) -> std::jthread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  for (const char* equation : {"x^2+y^2-4", "y-1/x", "y-sin(x)*x"}) {
    const TPicture one = Certify(equation);
    for (const int threads : {2, 3})
      EXPECT_TRUE(Certify(equation, threads).Classes == one.Classes) << equation << " " << threads;
    started = 0;
    EXPECT_TRUE(Certify(equation, 4, refuseAfterOne).Classes == one.Classes) << equation;
    EXPECT_TRUE(Certify(equation, 4, refuseAll).Classes == one.Classes) << equation;
  }
}

} // namespace
