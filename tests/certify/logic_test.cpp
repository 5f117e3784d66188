// Regions of comparisons joined by and, or and not, held against the exact
// geometry of each pixel's closed box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "certify/certify.h"
#include "certify/region_decider.h"
#include "engine/compiler.h"
#include "engine/relation.h"

namespace {

using TClasses = std::vector<TPixelClass>;
using S = TCompareSign;

// A relation written as its comparisons (f and its sign against 0) and its
// steps in postfix: a comparison's index, "&" for and, "|" for or, "!" for not.
TLogicProgram Logic(const std::vector<std::pair<const char*, TCompareSign>>& comparisons, const std::string& steps) {
  TLogicProgram logic;
  for (const auto& [text, sign] : comparisons) {
    std::string message;
    logic.Comparisons.push_back({TCompactProgram(CompilePostfix(text, message)), sign, 0});
    EXPECT_EQ(message, "") << text;
  }
  std::istringstream words(steps);
  for (std::string word; words >> word;) {
    if (word == "&")
      logic.Steps.push_back({TLogicStepKind::And, 0});
    else if (word == "|")
      logic.Steps.push_back({TLogicStepKind::Or, 0});
    else if (word == "!")
      logic.Steps.push_back({TLogicStepKind::Not, 0});
    else
      logic.Steps.push_back({TLogicStepKind::Comparison, static_cast<std::uint32_t>(std::stoul(word))});
  }
  return logic;
}

// The relation as typed, read and compiled as a Start reads it.
TLogicProgram Read(const std::string& typed) {
  std::string message;
  TLogicProgram logic = CompileLogic(ReadRelation(typed), message);
  EXPECT_EQ(message, "") << typed;
  return logic;
}

struct TWindowOf {
  double XMin, XMax, YMin, YMax;
};

TClasses Decide(const TLogicProgram& logic, const TWindowOf& w, int size, TVariables params = {}) {
  TCertifyRequest request{{}, params, w.XMin, w.XMax, w.YMin, w.YMax, size, size};
  request.Logic = std::make_shared<const TLogicProgram>(logic);
  TClasses classes;
  EXPECT_TRUE(CertifyPicture(
      request, [&](int, std::span<const TPixelClass> row) { classes.insert(classes.end(), row.begin(), row.end()); },
      {}));
  return classes;
}

// Pixel (c, r)'s closed box, exactly enough for a margin of 1e-9.
struct TPixelBox {
  long double X0, X1, Y0, Y1;
};
TPixelBox BoxOf(const TWindowOf& w, int size, int c, int r) {
  const long double xs = static_cast<long double>(w.XMax) - w.XMin, ys = static_cast<long double>(w.YMax) - w.YMin;
  return {w.XMin + xs * c / size, w.XMin + xs * (c + 1) / size, w.YMax - ys * (r + 1) / size, w.YMax - ys * r / size};
}

int Count(const TClasses& classes, TPixelClass k) {
  return static_cast<int>(std::count(classes.begin(), classes.end(), k));
}

const char* SignText(TCompareSign sign) {
  switch (sign) {
  case S::Less: return "<";
  case S::LessEqual: return "<=";
  case S::Greater: return ">";
  case S::GreaterEqual: return ">=";
  case S::Equal: break;
  }
  return "=";
}

// The three ways of writing a lone comparison, the request's own sign, a
// one-comparison relation and the typed text, draw the same picture; each row is how many pixels
// end Inside, Proven and Empty on -1..1 at 200 x 200, where the pixel edge
// x = 0 separates columns 99 and 100.
TEST(ComparisonSigns, StrictAndNonStrictDifferWhereFReachesZeroWithoutCrossing) {
  struct TCase {
    const char* Text;
    TCompareSign Sign;
    int Inside, Proven, Empty;
  };
  const TCase cases[] = {
      {"y*0", S::LessEqual, 40000, 0, 0},
      {"y*0", S::GreaterEqual, 40000, 0, 0},
      {"y*0", S::Less, 0, 0, 40000},
      {"y*0", S::Greater, 0, 0, 40000},
      {"y*0", S::Equal, 0, 40000, 0},
      {"x^2", S::Greater, 39600, 400, 0},
      {"x^2", S::GreaterEqual, 40000, 0, 0},
      {"x^2", S::Less, 0, 0, 40000},
      {"x^2", S::LessEqual, 0, 400, 39600},
      {"sin(x)", S::Greater, 19800, 200, 20000},
      {"sin(x)", S::GreaterEqual, 20000, 200, 19800},
      {"sin(x)", S::Less, 19800, 200, 20000},
      {"x^2+y^2-0.25", S::Less, -1, -1, -1},
      {"x^2+y^2-0.25", S::LessEqual, -1, -1, -1},
  };
  const TWindowOf window{-1, 1, -1, 1};
  TClasses disk;
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::string(k.Text) + " sign " + std::to_string(static_cast<int>(k.Sign)));
    const TClasses classes = Decide(Logic({{k.Text, k.Sign}}, "0"), window, 200);
    if (k.Inside < 0) {
      // Across a curve where f changes sign, < and <= draw alike.
      if (disk.empty()) disk = classes;
      EXPECT_EQ(classes, disk);
      continue;
    }
    EXPECT_EQ(Count(classes, TPixelClass::Inside), k.Inside);
    EXPECT_EQ(Count(classes, TPixelClass::Proven), k.Proven);
    EXPECT_EQ(Count(classes, TPixelClass::Empty), k.Empty);
    if (k.Sign == S::Equal) continue;
    EXPECT_EQ(Decide(Read(std::string(k.Text) + " " + SignText(k.Sign) + " 0"), window, 200), classes);
    std::string message;
    TCertifyRequest lone{CompilePostfix(k.Text, message), {}, -1, 1, -1, 1, 200, 200};
    lone.Region = k.Sign == S::Less || k.Sign == S::LessEqual ? -1 : 1;
    lone.OrEqual = k.Sign == S::LessEqual || k.Sign == S::GreaterEqual;
    TClasses same;
    CertifyPicture(lone,
                   [&](int, std::span<const TPixelClass> row) { same.insert(same.end(), row.begin(), row.end()); }, {});
    EXPECT_EQ(same, classes);
  }
}

TEST(Connectives, CombineSoThatEveryColourStaysAProof) {
  using T = TTruth;
  const T all[] = {T::False, T::True, T::Edge, T::Unknown};
  // Rows: p; columns: q in the order of `all`.
  const T both[4][4] = {{T::False, T::False, T::False, T::False},
                        {T::False, T::True, T::Edge, T::Unknown},
                        {T::False, T::Edge, T::Unknown, T::Unknown},
                        {T::False, T::Unknown, T::Unknown, T::Unknown}};
  const T either[4][4] = {{T::False, T::True, T::Edge, T::Unknown},
                          {T::True, T::True, T::True, T::True},
                          {T::Edge, T::True, T::Edge, T::Unknown},
                          {T::Unknown, T::True, T::Unknown, T::Unknown}};
  const T negation[4] = {T::True, T::False, T::Edge, T::Unknown};
  for (int p = 0; p < 4; ++p) {
    EXPECT_EQ(Negation(all[p]), negation[p]) << p;
    for (int q = 0; q < 4; ++q) {
      EXPECT_EQ(Both(all[p], all[q]), both[p][q]) << p << " and " << q;
      EXPECT_EQ(Either(all[p], all[q]), either[p][q]) << p << " or " << q;
    }
  }
}

// What a relation is exactly on a closed box, with a margin: True where it
// holds at every point, False where at none, Unknown otherwise.
using TExact = std::function<TTruth(const TPixelBox&)>;

constexpr long double Margin = 1e-9L;

// A comparison f < 0 (or the sign given) from f's exact least and most value
// over the box.
TTruth Compare(long double least, long double most, TCompareSign sign) {
  switch (sign) {
  case S::Less:
  case S::LessEqual: return most < -Margin ? TTruth::True : least > Margin ? TTruth::False : TTruth::Unknown;
  case S::Greater:
  case S::GreaterEqual: return least > Margin ? TTruth::True : most < -Margin ? TTruth::False : TTruth::Unknown;
  case S::Equal: break;
  }
  return least > Margin || most < -Margin ? TTruth::False : TTruth::Unknown;
}

// (x - a)^2 + (y - b)^2 - r^2 over the box.
TTruth Circle(const TPixelBox& b, long double a, long double c, long double r, TCompareSign sign) {
  const auto nearest = [](long double lo, long double hi) { return lo > 0 ? lo : hi < 0 ? -hi : 0.0L; };
  const long double x0 = b.X0 - a, x1 = b.X1 - a, y0 = b.Y0 - c, y1 = b.Y1 - c;
  const long double nx = nearest(x0, x1), ny = nearest(y0, y1);
  const long double fx = std::max(std::fabs(x0), std::fabs(x1)), fy = std::max(std::fabs(y0), std::fabs(y1));
  return Compare(nx * nx + ny * ny - r * r, fx * fx + fy * fy - r * r, sign);
}

// p x + q y - k over the box: linear, so its extremes lie at corners.
TTruth Line(const TPixelBox& b, long double p, long double q, long double k, TCompareSign sign) {
  const long double px0 = p * b.X0, px1 = p * b.X1, qy0 = q * b.Y0, qy1 = q * b.Y1;
  return Compare(std::min(px0, px1) + std::min(qy0, qy1) - k, std::max(px0, px1) + std::max(qy0, qy1) - k, sign);
}

// y < sqrt(±x): fails where the root is undefined.
TTruth BelowRoot(const TPixelBox& b, long double side) {
  const long double u0 = std::min(side * b.X0, side * b.X1), u1 = std::max(side * b.X0, side * b.X1);
  if (u1 < 0) return TTruth::False;
  if (b.Y0 > std::sqrt(std::max(u1, 0.0L)) + Margin) return TTruth::False;
  if (u0 > Margin && b.Y1 < std::sqrt(u0) - Margin) return TTruth::True;
  return TTruth::Unknown;
}

struct TPicture {
  const char* Name;
  TLogicProgram Relation;
  TExact Exact;
  // A pixel this holds for must show the edge (Proven), and Proven only
  // where it holds; null where the picture has no edge to show.
  std::function<bool(const TPixelBox&)> Edge;
  bool NoInside; // no pixel of it may be Inside
  int LeastInside, LeastEmpty;
  // Pixels that may show neither the region nor the edge; null for none.
  std::function<bool(const TPixelBox&)> Never = nullptr;
};

// The pixels of each picture on two windows, one with pixel edges on the
// axes and one without: True boxes are Inside, False ones Empty, and Proven
// pixels lie on the edge the picture names.
TEST(Connectives, PicturesFollowTheExactGeometry) {
  const auto nearLine = [](const TPixelBox& b, long double slope) {
    const long double at0 = slope * b.X0, at1 = slope * b.X1;
    return std::min(at0, at1) < b.Y1 - Margin && std::max(at0, at1) > b.Y0 + Margin;
  };
  const TPicture pictures[] = {
      {"half disk", Read("x^2 + y^2 < 4 && y > 0"),
       [](const TPixelBox& b) { return Both(Circle(b, 0, 0, 2, S::Less), Line(b, 0, 1, 0, S::Greater)); }, nullptr,
       false, 2000, 20000},
      {"wedge", Read("0 < y < x"),
       [](const TPixelBox& b) { return Both(Line(b, 0, 1, 0, S::Greater), Line(b, -1, 1, 0, S::Less)); }, nullptr,
       false, 4000, 20000},
      {"half line", Read("y = x \xE2\x88\xA7 x > 0"),
       [](const TPixelBox& b) { return Both(Line(b, -1, 1, 0, S::Equal), Line(b, 1, 0, 0, S::Greater)); },
       [&](const TPixelBox& b) { return nearLine(b, 1) && b.X0 > Margin; }, true, 0, 30000},
      {"two lines", Read("y = x \xE2\x88\xA8 y = -x"),
       [](const TPixelBox& b) { return Either(Line(b, -1, 1, 0, S::Equal), Line(b, 1, 1, 0, S::Equal)); },
       [&](const TPixelBox& b) { return nearLine(b, 1) || nearLine(b, -1); }, true, 0, 30000},
      {"roots", Read("y < sqrt(x) \xE2\x88\xA8 y < sqrt(-x)"),
       [](const TPixelBox& b) { return Either(BelowRoot(b, 1), BelowRoot(b, -1)); }, nullptr, false, 10000, 3000},
      {"outside the disk", Read("\xC2\xAC(x^2 + y^2 < 1)"),
       [](const TPixelBox& b) { return Negation(Circle(b, 0, 0, 1, S::Less)); },
       [](const TPixelBox& b) { return Circle(b, 0, 0, 1, S::Equal) == TTruth::Unknown; }, false, 20000, 500},
      {"steps", Read("if(x < 0, -1, 1) = y"),
       [](const TPixelBox& b) {
         if (b.X1 < -Margin) return Line(b, 0, 1, -1, S::Equal);
         if (b.X0 > Margin) return Line(b, 0, 1, 1, S::Equal);
         return TTruth::Unknown;
       },
       [](const TPixelBox& b) {
         return (b.X1 < -Margin && Line(b, 0, 1, -1, S::Equal) == TTruth::Unknown) ||
                (b.X0 > Margin && Line(b, 0, 1, 1, S::Equal) == TTruth::Unknown);
       },
       true, 0, 30000,
       // The riser at the jump is no part of the curve.
       [](const TPixelBox& b) { return b.X0 <= 0 && b.X1 >= 0 && b.Y0 > -1 + Margin && b.Y1 < 1 - Margin; }},
  };
  const TWindowOf windows[] = {{-3, 3, -3, 3}, {-3.1, 2.9, -2.7, 3.3}};
  constexpr int Size = 200;
  for (const TPicture& picture : pictures)
    for (const TWindowOf& window : windows) {
      SCOPED_TRACE(std::string(picture.Name) + " over x from " + std::to_string(window.XMin));
      const TClasses classes = Decide(picture.Relation, window, Size);
      int proven = 0, edges = 0;
      for (int r = 0; r < Size; ++r)
        for (int c = 0; c < Size; ++c) {
          const TPixelBox box = BoxOf(window, Size, c, r);
          const TPixelClass k = classes[static_cast<std::size_t>(r * Size + c)];
          const TTruth exact = picture.Exact(box);
          if (exact == TTruth::True) { ASSERT_EQ(k, TPixelClass::Inside) << c << ", " << r; }
          if (exact == TTruth::False) { ASSERT_EQ(k, TPixelClass::Empty) << c << ", " << r; }
          if (picture.NoInside) { ASSERT_NE(k, TPixelClass::Inside) << c << ", " << r; }
          if (picture.Never && picture.Never(box)) {
            ASSERT_TRUE(k == TPixelClass::Empty || k == TPixelClass::Possible) << c << ", " << r;
          }
          if (!picture.Edge) continue;
          const bool edge = picture.Edge(box);
          edges += edge;
          proven += edge && k == TPixelClass::Proven;
          if (k == TPixelClass::Proven) { ASSERT_NE(exact, TTruth::False) << c << ", " << r; }
        }
      EXPECT_GE(Count(classes, TPixelClass::Inside), picture.LeastInside);
      EXPECT_GE(Count(classes, TPixelClass::Empty), picture.LeastEmpty);
      if (picture.Edge) { EXPECT_GE(proven, edges * 9 / 10) << "of " << edges; }
    }
}

// Two lines a hundred thousandth apart: no pixel may claim they meet.
TEST(Connectives, TwoCurvesThroughOnePixelNeedNotMeet) {
  const TClasses classes = Decide(Read("y = x \xE2\x88\xA7 y = x + 0.00001"), {-5, 5, -5, 5}, 300);
  EXPECT_EQ(Count(classes, TPixelClass::Inside), 0);
  EXPECT_EQ(Count(classes, TPixelClass::Proven), 0);
  EXPECT_GT(Count(classes, TPixelClass::Possible), 0);
}

// A comparison of parameters alone decides the whole picture, or leaves it to
// the other side.
TEST(Connectives, ParameterComparisonsDecideThePictureOnce) {
  const TLogicProgram relation = Logic({{"t-1", S::Less}, {"x^2+y^2-4", S::Less}}, "0 1 &");
  const TWindowOf window{-3, 3, -3, 3};
  TVariables params;
  params.ParamT = 2;
  EXPECT_EQ(Count(Decide(relation, window, 100, params), TPixelClass::Empty), 10000);
  params.ParamT = 0;
  EXPECT_EQ(Decide(relation, window, 100, params), Decide(Logic({{"x^2+y^2-4", S::Less}}, "0"), window, 100));
  // t = 0 is an edge everywhere: with x > 0 true, so is the relation; the
  // column on x = 0, where x > 0 is neither, stays possible.
  const TClasses edge = Decide(Logic({{"t", S::Equal}, {"x", S::Greater}}, "0 1 &"), window, 100);
  EXPECT_EQ(Count(edge, TPixelClass::Proven), 4900);
  EXPECT_EQ(Count(edge, TPixelClass::Possible), 100);
}

// Steps that make no one relation decide nothing.
TEST(Connectives, MalformedStepsDrawNothing) {
  for (const char* steps : {"0 1", "&", "0 !  1 ! & |", "0 7"}) {
    SCOPED_TRACE(steps);
    EXPECT_EQ(Count(Decide(Logic({{"x", S::Less}, {"y", S::Less}}, steps), {-1, 1, -1, 1}, 20), TPixelClass::Empty),
              400);
  }
}

// Random relations of up to four circles and half-planes: no Inside pixel
// holds a point where the relation fails, and no Empty pixel a point where it
// holds, at a 5 x 5 grid of points within each pixel, points within a margin
// of some comparison's edge left out.
TEST(Connectives, RandomRelationsOfCirclesAndHalfPlanesAreProofs) {
  std::mt19937 random(2026);
  const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  const TCompareSign signs[] = {S::Less, S::LessEqual, S::Greater, S::GreaterEqual, S::Equal};
  constexpr int Size = 48;
  int insideSeen = 0, emptySeen = 0;
  for (int trial = 0; trial < 40; ++trial) {
    struct TShape {
      bool Circle;
      double A, B, C;
      TCompareSign Sign;
    };
    std::vector<TShape> shapes;
    // The relation as typed: the comparisons in order, each joined to those
    // before by a random connective, some of the joins negated.
    std::ostringstream typed;
    typed.precision(17);
    std::vector<int> ops; // 0: and, 1: or, with 2 added when the join is negated
    const int count = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < count; ++i) {
      TShape s{random() % 2 == 0, uniform(-2, 2), uniform(-2, 2), uniform(0.3, 2), signs[random() % 5]};
      shapes.push_back(s);
      std::ostringstream text;
      text.precision(17);
      if (s.Circle)
        text << "(x-(" << s.A << "))^2+(y-(" << s.B << "))^2 " << SignText(s.Sign) << " (" << s.C << ")^2";
      else
        text << "(" << s.A << ")*x+(" << s.B << ")*y " << SignText(s.Sign) << " " << s.C - 1;
      if (i == 0) {
        typed << text.str();
        continue;
      }
      const int op = static_cast<int>(random() % 4);
      ops.push_back(op);
      const std::string before = typed.str();
      typed.str("");
      typed << (op >= 2 ? "!(" : "(") << "(" << before << (op % 2 == 0 ? ") && (" : ") || (") << text.str() << "))";
    }
    const std::string steps = typed.str();
    const TWindowOf window{uniform(-4, -1), uniform(1, 4), uniform(-4, -1), uniform(1, 4)};
    SCOPED_TRACE(steps);
    const TClasses classes = Decide(Read(steps), window, Size);
    // The relation at a point; false in `clear` when a comparison is within
    // the margin of its edge there.
    const auto holds = [&](long double x, long double y, bool& clear) {
      const auto one = [&](const TShape& s) {
        const long double f = s.Circle
                                  ? (x - s.A) * (x - s.A) + (y - s.B) * (y - s.B) - static_cast<long double>(s.C) * s.C
                                  : s.A * x + s.B * y - (s.C - 1);
        if (std::fabs(f) < 1e-9L) clear = false;
        switch (s.Sign) {
        case S::Less: return f < 0;
        case S::LessEqual: return f <= 0;
        case S::Greater: return f > 0;
        case S::GreaterEqual: return f >= 0;
        case S::Equal: break;
        }
        return f == 0;
      };
      bool value = one(shapes[0]);
      for (std::size_t i = 1; i < shapes.size(); ++i) {
        const int op = ops[i - 1];
        value = op % 2 == 0 ? value && one(shapes[i]) : value || one(shapes[i]);
        if (op >= 2) value = !value;
      }
      return value;
    };
    for (int r = 0; r < Size; ++r)
      for (int c = 0; c < Size; ++c) {
        const TPixelClass k = classes[static_cast<std::size_t>(r * Size + c)];
        if (k != TPixelClass::Inside && k != TPixelClass::Empty) continue;
        (k == TPixelClass::Inside ? insideSeen : emptySeen)++;
        const TPixelBox b = BoxOf(window, Size, c, r);
        for (int i = 0; i <= 4; ++i)
          for (int j = 0; j <= 4; ++j) {
            bool clear = true;
            const bool value = holds(b.X0 + (b.X1 - b.X0) * i / 4, b.Y0 + (b.Y1 - b.Y0) * j / 4, clear);
            if (clear) { ASSERT_EQ(value, k == TPixelClass::Inside) << c << ", " << r << " at " << i << ", " << j; }
          }
      }
  }
  EXPECT_GT(insideSeen, 10000);
  EXPECT_GT(emptySeen, 10000);
}

} // namespace
