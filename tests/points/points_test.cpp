#include "points/point_search.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/compiler.h"
#include "engine/operation_table.h"
#include "engine/relation.h"
#include "points/jet.h"
#include "points/krawczyk.h"
#include "points/point_text.h"

namespace {

// A real number held at 256 bits.
class TReal {
public:
  TReal() { mpfr_init2(Value, 256); }
  explicit TReal(double v) : TReal() { mpfr_set_d(Value, v, MPFR_RNDN); }
  ~TReal() { mpfr_clear(Value); }
  TReal(const TReal&) = delete;
  TReal& operator=(const TReal&) = delete;
  mpfr_t Value;
};

bool Holds(const TInterval& x, const TReal& v) {
  return mpfr_cmp_ld(v.Value, x.Lo) >= 0 && mpfr_cmp_ld(v.Value, x.Hi) <= 0;
}

TPostfixProgram Compile(const std::string& typed) {
  std::string message;
  const TPostfixProgram program = CompileRelation(ReadRelation(typed), message);
  EXPECT_EQ(message, "") << typed;
  return program;
}

TPointsFound Find(const std::vector<std::string>& typed, const TPointWindow& window) {
  std::vector<TCurveForms> curves;
  for (const std::string& text : typed) curves.emplace_back(Compile(text), TVariables{});
  return FindPoints(curves, window);
}

constexpr TPointWindow Standard = {-5, 5, -5, 5, 500, 500};

// An exact solution: its coordinates set at 256 bits.
using TExact = std::function<void(mpfr_t x, mpfr_t y)>;

// 2^(a/3) times m, for the folium's cube roots.
void CubeRootOfTwo(mpfr_t r, long power, long factor) {
  mpfr_set_ui(r, 2, MPFR_RNDN);
  mpfr_rootn_ui(r, r, 3, MPFR_RNDN);
  mpfr_pow_si(r, r, power, MPFR_RNDN);
  mpfr_mul_si(r, r, factor, MPFR_RNDN);
}

void HalfRoot(mpfr_t r, int sign) {
  mpfr_set_d(r, 0.5, MPFR_RNDN);
  mpfr_sqrt(r, r, MPFR_RNDN);
  mpfr_mul_si(r, r, sign, MPFR_RNDN);
}

void Set(mpfr_t r, long value) { mpfr_set_si(r, value, MPFR_RNDN); }

void Reference(const TPostfixProgram& program, const TReal& x, const TReal& y, TReal& result);

// The solution of f = g = 0 nearest (x0, y0) by Newton's method at 256 bits,
// its Jacobian from differences: for a solution with no closed form.
TExact NewtonRoot(const char* f, const char* g, double x0, double y0) {
  return [=](mpfr_t x, mpfr_t y) {
    const TPostfixProgram programs[2] = {Compile(f), Compile(g)};
    TReal px(x0), py(y0), h(1e-30), value[2], moved[2][2], shifted;
    for (int round = 0; round < 40; ++round) {
      for (int i = 0; i < 2; ++i) {
        Reference(programs[i], px, py, value[i]);
        mpfr_add(shifted.Value, px.Value, h.Value, MPFR_RNDN);
        Reference(programs[i], shifted, py, moved[i][0]);
        mpfr_add(shifted.Value, py.Value, h.Value, MPFR_RNDN);
        Reference(programs[i], px, shifted, moved[i][1]);
        for (auto& m : moved[i]) {
          mpfr_sub(m.Value, m.Value, value[i].Value, MPFR_RNDN);
          mpfr_div(m.Value, m.Value, h.Value, MPFR_RNDN);
        }
      }
      // (dx, dy) = J^-1 F by Cramer's rule.
      TReal det, a, b, step;
      mpfr_mul(det.Value, moved[0][0].Value, moved[1][1].Value, MPFR_RNDN);
      mpfr_mul(a.Value, moved[0][1].Value, moved[1][0].Value, MPFR_RNDN);
      mpfr_sub(det.Value, det.Value, a.Value, MPFR_RNDN);
      mpfr_mul(a.Value, value[0].Value, moved[1][1].Value, MPFR_RNDN);
      mpfr_mul(b.Value, value[1].Value, moved[0][1].Value, MPFR_RNDN);
      mpfr_sub(step.Value, a.Value, b.Value, MPFR_RNDN);
      mpfr_div(step.Value, step.Value, det.Value, MPFR_RNDN);
      mpfr_mul(a.Value, value[1].Value, moved[0][0].Value, MPFR_RNDN);
      mpfr_mul(b.Value, value[0].Value, moved[1][0].Value, MPFR_RNDN);
      mpfr_sub(a.Value, a.Value, b.Value, MPFR_RNDN);
      mpfr_div(a.Value, a.Value, det.Value, MPFR_RNDN);
      mpfr_sub(px.Value, px.Value, step.Value, MPFR_RNDN);
      mpfr_sub(py.Value, py.Value, a.Value, MPFR_RNDN);
    }
    mpfr_set(x, px.Value, MPFR_RNDN);
    mpfr_set(y, py.Value, MPFR_RNDN);
  };
}

// The first preset and its derivative by x.
constexpr const char* Quartic = "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2";
constexpr const char* QuarticDx = "(3*(x+y)^2-2*(y-x))*x^2+2*x*((x+y)^3+(y-x)^2)-4*(x+y)";

struct TExactCase {
  const char* Name;
  std::vector<std::string> Curves;
  TPointWindow Window;
  TPointKind Kind;
  TDirection Direction; // of an axis crossing or extreme
  std::vector<TExact> Proven;
  std::vector<TExact> Unproven; // each in its own unproven box, and nothing else unproven
};

const std::vector<TExactCase> ExactCases = {
    {"circle and diagonal",
     {"x^2+y^2=1", "y=x"},
     Standard,
     TPointKind::Intersection,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { HalfRoot(x, 1), HalfRoot(y, 1); },
      [](mpfr_t x, mpfr_t y) { HalfRoot(x, -1), HalfRoot(y, -1); }},
     {}},
    {"a region's boundary",
     {"x^2+y^2<1", "y>=x"},
     Standard,
     TPointKind::Intersection,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { HalfRoot(x, 1), HalfRoot(y, 1); },
      [](mpfr_t x, mpfr_t y) { HalfRoot(x, -1), HalfRoot(y, -1); }},
     {}},
    // Its node at the origin has f = f_x = 0 too, where no box can be proven.
    {"folium's highest point",
     {"x^3+y^3=6*x*y"},
     Standard,
     TPointKind::Extreme,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { CubeRootOfTwo(x, 1, 2), CubeRootOfTwo(y, 2, 2); }},
     {[](mpfr_t x, mpfr_t y) { Set(x, 0), Set(y, 0); }}},
    {"folium's tangent",
     {"x^3+y^3=6*x*y", "x+y=6"},
     Standard,
     TPointKind::Intersection,
     TDirection::Horizontal,
     {},
     {[](mpfr_t x, mpfr_t y) { Set(x, 3), Set(y, 3); }}},
    {"parabola on the x axis",
     {"y=x^2-2"},
     Standard,
     TPointKind::Axis,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { mpfr_sqrt_ui(x, 2, MPFR_RNDN), Set(y, 0); },
      [](mpfr_t x, mpfr_t y) { mpfr_sqrt_ui(x, 2, MPFR_RNDN), mpfr_neg(x, x, MPFR_RNDN), Set(y, 0); }},
     {}},
    {"touching circles",
     {"x^2+y^2=1", "(x-2)^2+y^2=1"},
     Standard,
     TPointKind::Intersection,
     TDirection::Horizontal,
     {},
     {[](mpfr_t x, mpfr_t y) { Set(x, 1), Set(y, 0); }}},
    // Nearly flat between its two tangents on the left, where the curve and
    // f_x = 0 run close together; the origin is a singular point.
    {"the first preset's horizontal tangents",
     {Quartic},
     Standard,
     TPointKind::Extreme,
     TDirection::Horizontal,
     {NewtonRoot(Quartic, QuarticDx, -1.0364, 0.2477), NewtonRoot(Quartic, QuarticDx, -0.7069, 0.2525),
      NewtonRoot(Quartic, QuarticDx, 0.5393, -0.2367)},
     {[](mpfr_t x, mpfr_t y) { Set(x, 0), Set(y, 0); }}},
    {"tanh at one half",
     {"y=tanh(x)", "y=0.5"},
     Standard,
     TPointKind::Intersection,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { mpfr_set_d(y, 0.5, MPFR_RNDN), mpfr_atanh(x, y, MPFR_RNDN); }},
     {}},
    {"cosh on the x axis",
     {"cosh(x)=2"},
     Standard,
     TPointKind::Axis,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { Set(x, 2), mpfr_acosh(x, x, MPFR_RNDN), Set(y, 0); },
      [](mpfr_t x, mpfr_t y) { Set(x, 2), mpfr_acosh(x, x, MPFR_RNDN), mpfr_neg(x, x, MPFR_RNDN), Set(y, 0); }},
     {}},
    {"a logarithm to base 2 on the x axis",
     {"log(2, x)=y"},
     Standard,
     TPointKind::Axis,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { Set(x, 1), Set(y, 0); }},
     {}},
    {"max and a line",
     {"max(x, y)=1", "y=0.5"},
     Standard,
     TPointKind::Intersection,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { Set(x, 1), mpfr_set_d(y, 0.5, MPFR_RNDN); }},
     {}},
    {"an angle and a circle",
     {"atan2(y, x)=1", "x^2+y^2=4"},
     Standard,
     TPointKind::Intersection,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) {
       Set(x, 1), mpfr_cos(x, x, MPFR_RNDN), mpfr_mul_ui(x, x, 2, MPFR_RNDN);
       Set(y, 1), mpfr_sin(y, y, MPFR_RNDN), mpfr_mul_ui(y, y, 2, MPFR_RNDN);
     }},
     {}},
    {"a cube root on the x axis",
     {"y=cbrt(x)-1"},
     Standard,
     TPointKind::Axis,
     TDirection::Horizontal,
     {[](mpfr_t x, mpfr_t y) { Set(x, 1), Set(y, 0); }},
     {}},
    // It jumps from 2 to 0 across y = 0.5 at every even x: no crossing there.
    {"a remainder and a line",
     {"y=mod(x,2)", "y=0.5"},
     Standard,
     TPointKind::Intersection,
     TDirection::Horizontal,
     [] {
       std::vector<TExact> roots;
       for (double at : {-3.5, -1.5, 0.5, 2.5, 4.5})
         roots.push_back([at](mpfr_t x, mpfr_t y) { mpfr_set_d(x, at, MPFR_RNDN), mpfr_set_d(y, 0.5, MPFR_RNDN); });
       return roots;
     }(),
     {}},
    {"hyperbola and its pole", {"y=1/x", "x=0"}, Standard, TPointKind::Intersection, TDirection::Horizontal, {}, {}},
    {"sine on -10..10",
     {"y=sin(x)", "y=0"},
     {-10, 10, -10, 10, 500, 500},
     TPointKind::Intersection,
     TDirection::Horizontal,
     [] {
       std::vector<TExact> roots;
       for (long k = -3; k <= 3; ++k)
         roots.push_back(
             [k](mpfr_t x, mpfr_t y) { mpfr_const_pi(x, MPFR_RNDN), mpfr_mul_si(x, x, k, MPFR_RNDN), Set(y, 0); });
       return roots;
     }(),
     {}},
};

// The points of the case's kind each hold exactly one of the exact
// solutions, proven or not as the case says, and no point is left over.
TEST(PointsExact, EveryBoxHoldsItsExactSolution) {
  for (const TExactCase& c : ExactCases) {
    SCOPED_TRACE(c.Name);
    const TPointsFound found = Find(c.Curves, c.Window);
    EXPECT_FALSE(found.Stopped);
    std::vector<TFoundPoint> points;
    for (const TFoundPoint& point : found.Points)
      if (point.Kind == c.Kind && (c.Kind == TPointKind::Intersection || point.Direction == c.Direction))
        points.push_back(point);
    std::vector<bool> matched(points.size(), false);
    for (const bool proven : {true, false})
      for (const TExact& exact : proven ? c.Proven : c.Unproven) {
        TReal x, y;
        exact(x.Value, y.Value);
        int holding = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
          if (points[i].Proven == proven && Holds(points[i].Box.X, x) && Holds(points[i].Box.Y, y)) {
            ++holding;
            matched[i] = true;
          }
        EXPECT_EQ(holding, 1) << (proven ? "proven " : "unproven ") << mpfr_get_d(x.Value, MPFR_RNDN) << ' '
                              << mpfr_get_d(y.Value, MPFR_RNDN);
      }
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(matched[i]) << PointLine(points[i]);
  }
}

// A relation gives the curve A = B of each of its comparisons, in the order
// typed; one whose difference holds if has none, and a refused one nothing.
TEST(PointsRelations, EachComparisonIsACurve) {
  struct TRelationCase {
    const char* Typed;
    std::size_t Comparisons;
    std::vector<int> Formed; // the comparisons given forms
  };
  const TRelationCase cases[] = {
      {"x^2+y^2=1", 1, {0}},
      {"x^2+y^2<4 && y>x", 2, {0, 1}},
      {"0 < y < x", 2, {0, 1}},
      {"y = x || !(y = -x)", 2, {0, 1}},
      {"y = if(x>0, x, 1) && y < 1", 2, {1}},
  };
  for (const TRelationCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    const std::optional<TRelationForms> forms = FormsOf(c.Typed, {});
    ASSERT_TRUE(forms);
    EXPECT_EQ(forms->Comparisons, c.Comparisons);
    std::vector<int> formed;
    for (const TComparisonForms& curve : forms->Curves) formed.push_back(curve.Comparison);
    EXPECT_EQ(formed, c.Formed);
  }
  EXPECT_FALSE(FormsOf("x^2+", {}));

  // The circle's boundary and the half plane's meet at ±(√2, √2).
  std::optional<TRelationForms> region = FormsOf("x^2+y^2<4 && y>x", {});
  ASSERT_TRUE(region);
  std::vector<TCurveForms> curves;
  for (TComparisonForms& curve : region->Curves) curves.push_back(std::move(curve.Forms));
  int crossings = 0;
  for (const TFoundPoint& point : FindPoints(curves, Standard).Points) {
    if (point.Kind != TPointKind::Intersection) continue;
    ++crossings;
    const Extended root = point.Box.X.Lo > 0 ? std::sqrt(2.0L) : -std::sqrt(2.0L);
    EXPECT_TRUE(point.Proven && Interval::Contains(point.Box.X, root) && Interval::Contains(point.Box.Y, root))
        << PointLine(point);
  }
  EXPECT_EQ(crossings, 2);
}

// Proven boxes are narrowed to a trillionth of the window.
TEST(PointsExact, ProvenBoxesAreNarrow) {
  const TPointsFound found = Find({"x^2+y^2=1", "y=x", "y=x^2-2"}, Standard);
  int proven = 0;
  for (const TFoundPoint& point : found.Points) {
    if (!point.Proven) continue;
    ++proven;
    EXPECT_LE(point.Box.X.Hi - point.Box.X.Lo, 1e-11L) << PointLine(point);
    EXPECT_LE(point.Box.Y.Hi - point.Box.Y.Lo, 1e-11L) << PointLine(point);
  }
  EXPECT_GT(proven, 10);
}

// Where solutions are not isolated the piece is told once, and no point of
// that kind is listed along it.
TEST(PointsPieces, SolutionsAlongACurveAreOnePiece) {
  struct TPieceCase {
    std::vector<std::string> Curves;
    TPointKind Kind;
    TDirection Direction;
  };
  const TPieceCase cases[] = {
      {{"y=x", "2*y=2*x"}, TPointKind::Intersection, TDirection::Horizontal},
      {{"y=0"}, TPointKind::Axis, TDirection::Horizontal},
      {{"x=0"}, TPointKind::Axis, TDirection::Vertical},
      {{"y=2"}, TPointKind::Extreme, TDirection::Horizontal},
      {{"x=0"}, TPointKind::Extreme, TDirection::Vertical},
  };
  for (const TPieceCase& c : cases) {
    SCOPED_TRACE(c.Curves[0] + " " + std::to_string(static_cast<int>(c.Kind)));
    const TPointsFound found = Find(c.Curves, Standard);
    int pieces = 0;
    for (const TFoundPiece& piece : found.Pieces)
      pieces += piece.Kind == c.Kind && (c.Kind == TPointKind::Intersection || piece.Direction == c.Direction);
    EXPECT_EQ(pieces, 1);
    for (const TFoundPoint& point : found.Points) {
      if (point.Kind == c.Kind && (c.Kind == TPointKind::Intersection || point.Direction == c.Direction))
        ADD_FAILURE() << PointLine(point);
    }
  }
}

// A jump is no crossing: y = floor(x) meets y = 0.5 nowhere. Nor is it a
// vertical tangent: the steps are horizontal pieces, and the jumps give
// neither extremes nor pieces.
TEST(PointsExact, NoCrossingOnAJump) {
  if (!OperationTable::FunctionByName("FLOOR", 1)) GTEST_SKIP() << "no floor in the language yet";
  const TPointsFound found = Find({"y=floor(x)", "y=0.5"}, Standard);
  for (const TFoundPoint& point : found.Points) {
    EXPECT_FALSE(point.Kind == TPointKind::Intersection && point.Proven) << PointLine(point);
    EXPECT_NE(point.Kind, TPointKind::Extreme) << PointLine(point);
  }
  int steps = 0;
  for (const TFoundPiece& piece : found.Pieces) {
    EXPECT_FALSE(piece.Kind == TPointKind::Extreme && piece.Direction == TDirection::Vertical) << PieceLine(piece);
    steps += piece.Kind == TPointKind::Extreme && piece.Curve == 0;
  }
  EXPECT_EQ(steps, 10); // one for each whole step in -5..5
}

// Nothing of the first curve is listed at a jump or a pole: y = floor(x)
// meets the y axis at the origin, where floor(0) = 0, and not at (0, -1),
// the end of the step that stops short of it.
TEST(PointsExact, NothingAtJumpsAndPoles) {
  struct TJumpCase {
    std::vector<std::string> Curves;
    std::vector<std::pair<double, double>> Points; // the first curve's, each held by one box
  };
  const TJumpCase cases[] = {
      {{"y=floor(x)", "y=0.5"}, {{0, 0}}},
      {{"y=1/x", "x=0"}, {}},
      {{"y=ceil(x)", "x=0.5"}, {{0, 0}, {0.5, 1}}},
  };
  for (const TJumpCase& c : cases) {
    SCOPED_TRACE(c.Curves[0]);
    std::size_t held = 0;
    for (const TFoundPoint& point : Find(c.Curves, Standard).Points) {
      if (point.Curve != 0) continue;
      const bool known = std::any_of(c.Points.begin(), c.Points.end(), [&](const auto& at) {
        return Interval::Contains(point.Box.X, at.first) && Interval::Contains(point.Box.Y, at.second);
      });
      EXPECT_TRUE(known) << PointLine(point);
      held += known;
    }
    EXPECT_EQ(held, c.Points.size());
  }
}

// The pixels where f changes sign between the corners, as a drawing marks
// them: row * width + column, row 0 at the top.
std::vector<int> SignChanges(const TCurveForms& curve, const TPointWindow& window) {
  const int width = window.Width, height = window.Height;
  std::vector<int> sign(static_cast<std::size_t>((width + 1) * (height + 1)));
  for (int r = 0; r <= height; ++r)
    for (int c = 0; c <= width; ++c) {
      const Extended x = window.XMin + (window.XMax - window.XMin) * c / width;
      const Extended y = window.YMax - (window.YMax - window.YMin) * r / height;
      const TEnclosure value = curve.Values.Evaluate(Interval::Point(x), Interval::Point(y));
      const Extended mid = value.Count == 1 ? value.Pieces[0].Lo / 2 + value.Pieces[0].Hi / 2 : 0;
      sign[static_cast<std::size_t>(r * (width + 1) + c)] = mid > 0 ? 1 : mid < 0 ? -1 : 0;
    }
  std::vector<int> marked;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const auto at = [&](int dr, int dc) { return sign[static_cast<std::size_t>((r + dr) * (width + 1) + c + dc)]; };
      const int lowest = std::min({at(0, 0), at(0, 1), at(1, 0), at(1, 1)});
      const int highest = std::max({at(0, 0), at(0, 1), at(1, 0), at(1, 1)});
      if (lowest <= 0 && highest >= 0 && lowest != highest) marked.push_back(r * width + c);
    }
  return marked;
}

// Started from a drawing's marks, the search finds the points it finds on
// its own: the same kinds, proven or not, each proven box holding the same
// solution. A curve the drawing did not mark has none.
TEST(PointsSearch, FromADrawingsMarks) {
  struct TDrawnCase {
    std::vector<std::string> Curves;
    TPointWindow Window;
  };
  const TDrawnCase cases[] = {
      {{"x^2+y^2=1", "y=x", "y=x^2-2"}, {-3, 3, -3, 3, 240, 200}},
      {{"x^3+y^3=6*x*y", "x+y=6"}, {-5, 5, -5, 5, 200, 200}},
      {{"y=sin(x)", "y=0"}, {-10, 10, -10, 10, 250, 250}},
      {{Quartic, "x^3+y^3-6*x*y", "y-sin(x)"}, {-5, 5, -5, 5, 250, 250}},
  };
  for (const TDrawnCase& c : cases) {
    SCOPED_TRACE(c.Curves[0]);
    std::vector<TCurveForms> curves;
    std::vector<std::vector<int>> drawn;
    for (const std::string& text : c.Curves) {
      curves.emplace_back(Compile(text), TVariables{});
      drawn.push_back(SignChanges(curves.back(), c.Window));
    }
    const TPointsFound alone = FindPoints(curves, c.Window), fromMarks = FindPoints(curves, c.Window, drawn);
    ASSERT_EQ(fromMarks.Points.size(), alone.Points.size());
    for (std::size_t i = 0; i < alone.Points.size(); ++i) {
      const TFoundPoint &a = alone.Points[i], &b = fromMarks.Points[i];
      EXPECT_TRUE(a.Kind == b.Kind && a.Curve == b.Curve && a.Other == b.Other && a.Proven == b.Proven)
          << PointLine(a) << " vs " << PointLine(b);
      // Proven boxes each hold one solution: the same one where they meet.
      const bool meet =
          b.Box.X.Lo <= a.Box.X.Hi && a.Box.X.Lo <= b.Box.X.Hi && b.Box.Y.Lo <= a.Box.Y.Hi && a.Box.Y.Lo <= b.Box.Y.Hi;
      EXPECT_TRUE(!a.Proven || meet) << PointLine(a) << " vs " << PointLine(b);
    }
    drawn[1].clear();
    for (const TFoundPoint& point : FindPoints(curves, c.Window, drawn).Points)
      EXPECT_TRUE(point.Curve != 1 && point.Other != 1) << PointLine(point);
  }
}

TEST(PointsSearch, StopsWhenAsked) {
  std::vector<TCurveForms> curves;
  curves.emplace_back(Compile("x^2+y^2=1"), TVariables{});
  curves.emplace_back(Compile("y=sin(3*x)"), TVariables{});
  std::stop_source source;
  source.request_stop();
  EXPECT_TRUE(FindPoints(curves, Standard, source.get_token()).Stopped);
}

// The cursor snaps to the nearest curve within 8 pixels (0.16 here), solved
// on the lines through it.
TEST(PointsTrace, SnapsToTheNearestCurve) {
  std::vector<TCurveForms> curves;
  curves.emplace_back(Compile("x^2+y^2=1"), TVariables{});
  curves.emplace_back(Compile("x=1.2"), TVariables{});
  struct TTraceCase {
    double X, Y;
    int Curve; // -1: none
    double OnX, OnY;
  };
  const TTraceCase cases[] = {
      {1.01, 0.0, 0, 1.0, 0.0}, // the circle on the horizontal line
      {1.15, 0.0, 1, 1.2, 0.0}, // the line is nearer
      {0.0, 0.95, 0, 0.0, 1.0}, // the circle on the vertical line
      {3.0, 3.0, -1, 0.0, 0.0}, // nothing within reach
  };
  for (const TTraceCase& c : cases) {
    const std::optional<TTracedPoint> traced = TracePoint(curves, Standard, c.X, c.Y);
    ASSERT_EQ(traced.has_value(), c.Curve >= 0) << c.X << ' ' << c.Y;
    if (!traced) continue;
    EXPECT_EQ(traced->Curve, c.Curve);
    EXPECT_TRUE(traced->Proven);
    EXPECT_TRUE(Interval::Contains(traced->Box.X, c.OnX) && Interval::Contains(traced->Box.Y, c.OnY))
        << CoordinatesText(traced->Box);
  }
}

// The engine's meaning of a program at a point, at 256 bits, for the
// operations the jet test uses.
void Reference(const TPostfixProgram& program, const TReal& x, const TReal& y, TReal& result) {
  std::vector<std::unique_ptr<TReal>> stack;
  for (const TPostfixSlot& slot : program) {
    if (slot.Tag == Token::End) break;
    if (slot.Tag == 'X' || slot.Tag == 'Y' || slot.Tag == Token::Number) {
      stack.push_back(std::make_unique<TReal>());
      mpfr_set(stack.back()->Value, slot.Tag == 'X' ? x.Value : y.Value, MPFR_RNDN);
      if (slot.Tag == Token::Number) mpfr_set_d(stack.back()->Value, slot.Value, MPFR_RNDN);
      continue;
    }
    const TOperation* operation = OperationTable::ByTag(slot.Tag);
    ASSERT_TRUE(operation);
    mpfr_ptr b = stack.back()->Value;
    mpfr_ptr a = operation->Arity == 2 ? stack[stack.size() - 2]->Value : b;
    switch (operation->Op) {
    case TOp::Add: mpfr_add(a, a, b, MPFR_RNDN); break;
    case TOp::Subtract: mpfr_sub(a, a, b, MPFR_RNDN); break;
    case TOp::Multiply: mpfr_mul(a, a, b, MPFR_RNDN); break;
    case TOp::Divide: mpfr_div(a, a, b, MPFR_RNDN); break;
    case TOp::Power: mpfr_pow(a, a, b, MPFR_RNDN); break;
    case TOp::Negate: mpfr_neg(a, a, MPFR_RNDN); break;
    case TOp::Sin: mpfr_sin(a, a, MPFR_RNDN); break;
    case TOp::Cos: mpfr_cos(a, a, MPFR_RNDN); break;
    case TOp::Exp: mpfr_exp(a, a, MPFR_RNDN); break;
    case TOp::Ln: mpfr_log(a, a, MPFR_RNDN); break;
    case TOp::ArcTan: mpfr_atan(a, a, MPFR_RNDN); break;
    case TOp::Tan: mpfr_tan(a, a, MPFR_RNDN); break;
    case TOp::Sqr: mpfr_sqr(a, a, MPFR_RNDN); break;
    case TOp::Sqrt: mpfr_sqrt(a, a, MPFR_RNDN); break;
    case TOp::Abs: mpfr_abs(a, a, MPFR_RNDN); break;
    case TOp::ArcSin: mpfr_asin(a, a, MPFR_RNDN); break;
    case TOp::ArcCos: mpfr_acos(a, a, MPFR_RNDN); break;
    case TOp::Sinh: mpfr_sinh(a, a, MPFR_RNDN); break;
    case TOp::Cosh: mpfr_cosh(a, a, MPFR_RNDN); break;
    case TOp::Tanh: mpfr_tanh(a, a, MPFR_RNDN); break;
    case TOp::ArSinh: mpfr_asinh(a, a, MPFR_RNDN); break;
    case TOp::ArCosh: mpfr_acosh(a, a, MPFR_RNDN); break;
    case TOp::ArTanh: mpfr_atanh(a, a, MPFR_RNDN); break;
    case TOp::Log: mpfr_log10(a, a, MPFR_RNDN); break;
    case TOp::Cbrt: mpfr_cbrt(a, a, MPFR_RNDN); break;
    case TOp::Min: mpfr_min(a, a, b, MPFR_RNDN); break;
    case TOp::Max: mpfr_max(a, a, b, MPFR_RNDN); break;
    case TOp::ArcTan2: mpfr_atan2(a, a, b, MPFR_RNDN); break;
    case TOp::LogBase: { // log(a, b): the logarithm of b to the base a
      TReal lnBase;
      mpfr_log(lnBase.Value, a, MPFR_RNDN);
      mpfr_log(a, b, MPFR_RNDN);
      mpfr_div(a, a, lnBase.Value, MPFR_RNDN);
      break;
    }
    case TOp::Mod: { // a - floor(a / b) b
      TReal quotient;
      mpfr_div(quotient.Value, a, b, MPFR_RNDN);
      mpfr_floor(quotient.Value, quotient.Value);
      mpfr_mul(quotient.Value, quotient.Value, b, MPFR_RNDN);
      mpfr_sub(a, a, quotient.Value, MPFR_RNDN);
      break;
    }
    default: FAIL() << "no reference for " << static_cast<int>(operation->Op);
    }
    if (operation->Arity == 2) stack.pop_back();
  }
  mpfr_set(result.Value, stack.back()->Value, MPFR_RNDN);
}

// f at (x0 + i h, y0 + j h).
void Shifted(const TPostfixProgram& program, double x0, double y0, int i, int j, TReal& result) {
  TReal h, x(x0), y(y0);
  mpfr_set_d(h.Value, 1e-20, MPFR_RNDN);
  mpfr_mul_si(h.Value, h.Value, i, MPFR_RNDN);
  mpfr_add(x.Value, x.Value, h.Value, MPFR_RNDN);
  mpfr_set_d(h.Value, 1e-20, MPFR_RNDN);
  mpfr_mul_si(h.Value, h.Value, j, MPFR_RNDN);
  mpfr_add(y.Value, y.Value, h.Value, MPFR_RNDN);
  Reference(program, x, y, result);
}

// The jet's derivatives against central differences at 256 bits with a step
// of 1e-20, which are good to about 1e-37: the jet over the point and over a
// small box around it must hold each.
TEST(PointsJet, HoldsTheDerivativesOfEveryOperation) {
  const char* equations[] = {"x^3*y^2-x/y",
                             "sqrt(x)*ln(x+y)",
                             "exp(sin(x)-cos(y))",
                             "tan(x)*arcsin(y)",
                             "x^y+arctan(x*y)",
                             "sqr(x-y)/(1+abs(x))",
                             "arccos(y/2)-x^(-2)",
                             "-(x*y)^0.5",
                             "sinh(x*y)+cosh(x-y)",
                             "tanh(x/y)*asinh(x+y)",
                             "acosh(x+y+1)-atanh(x*y)",
                             "log(x+y)*cbrt(x-y)",
                             "log(x+1, y+2)+log(y, x)",
                             "mod(x*y, y-1)+mod(x+3, 0.5+y)",
                             "min(x, y)*max(x*x, y)-min(y*y, x)",
                             "atan2(y, x-1)*atan2(x*y, y-x)"};
  const double x0 = 0.7, y0 = 0.3;
  for (const char* equation : equations) {
    SCOPED_TRACE(equation);
    const TPostfixProgram program = Compile(equation);
    const TJetProgram jets(program, {});
    TReal f[3][3];
    for (int i = -1; i <= 1; ++i)
      for (int j = -1; j <= 1; ++j) Shifted(program, x0, y0, i, j, f[i + 1][j + 1]);
    // value, f_x, f_y, f_xx, f_xy, f_yy from the nine values
    TReal want[6], h;
    mpfr_set_d(h.Value, 1e-20, MPFR_RNDN);
    mpfr_set(want[0].Value, f[1][1].Value, MPFR_RNDN);
    mpfr_sub(want[1].Value, f[2][1].Value, f[0][1].Value, MPFR_RNDN);
    mpfr_div_d(want[1].Value, want[1].Value, 2e-20, MPFR_RNDN);
    mpfr_sub(want[2].Value, f[1][2].Value, f[1][0].Value, MPFR_RNDN);
    mpfr_div_d(want[2].Value, want[2].Value, 2e-20, MPFR_RNDN);
    mpfr_sqr(h.Value, h.Value, MPFR_RNDN);
    for (const auto& [index, a, b] : {std::tuple{3, 2, 0}, std::tuple{5, 0, 2}}) {
      const bool alongX = index == 3;
      mpfr_mul_2ui(want[index].Value, f[1][1].Value, 1, MPFR_RNDN);
      mpfr_sub(want[index].Value, alongX ? f[2][1].Value : f[1][2].Value, want[index].Value, MPFR_RNDN);
      mpfr_add(want[index].Value, want[index].Value, alongX ? f[0][1].Value : f[1][0].Value, MPFR_RNDN);
      mpfr_div(want[index].Value, want[index].Value, h.Value, MPFR_RNDN);
      (void)a, (void)b;
    }
    mpfr_sub(want[4].Value, f[2][2].Value, f[2][0].Value, MPFR_RNDN);
    mpfr_sub(want[4].Value, want[4].Value, f[0][2].Value, MPFR_RNDN);
    mpfr_add(want[4].Value, want[4].Value, f[0][0].Value, MPFR_RNDN);
    mpfr_div(want[4].Value, want[4].Value, h.Value, MPFR_RNDN);
    mpfr_div_ui(want[4].Value, want[4].Value, 4, MPFR_RNDN);
    for (const Extended radius : {0.0L, 1e-3L}) {
      TJet jet;
      ASSERT_TRUE(jets.Evaluate({x0 - radius, x0 + radius}, {y0 - radius, y0 + radius}, jet));
      const TInterval got[6] = {jet.V, jet.X, jet.Y, jet.XX, jet.XY, jet.YY};
      for (int k = 0; k < 6; ++k) {
        // The difference quotients' own error, far below the jet's width, is
        // allowed at 256 bits: an exact jet has no width to take it.
        TReal lo, hi;
        mpfr_set_ld(lo.Value, got[k].Lo, MPFR_RNDN);
        mpfr_set_ld(hi.Value, got[k].Hi, MPFR_RNDN);
        mpfr_sub_d(lo.Value, lo.Value, 1e-30 * (1 + std::fabs(static_cast<double>(got[k].Lo))), MPFR_RNDN);
        mpfr_add_d(hi.Value, hi.Value, 1e-30 * (1 + std::fabs(static_cast<double>(got[k].Hi))), MPFR_RNDN);
        EXPECT_TRUE(mpfr_lessequal_p(lo.Value, want[k].Value) && mpfr_lessequal_p(want[k].Value, hi.Value))
            << "part " << k << " radius " << static_cast<double>(radius) << ": " << static_cast<double>(got[k].Lo)
            << " .. " << static_cast<double>(got[k].Hi) << " vs " << mpfr_get_d(want[k].Value, MPFR_RNDN);
      }
    }
  }
}

// Where an operation is not continuous with bounded derivatives on the box,
// the jet fails, so no Newton test is ever passed across a pole or a kink.
TEST(PointsJet, FailsAcrossPolesAndKinks) {
  for (const char* equation : {"1/x", "abs(x)", "sqrt(x)", "floor(x)", "tan(x*1.5707963267948966)", "ln(x)",
                               "arcsin(x+0.5)", "cbrt(x)", "max(x, 0.25)", "min(y, x)", "mod(x, 0.75)", "atanh(x)",
                               "acosh(x+1)", "log(x+0.5)", "log(y+0.5, 2)", "atan2(y-0.5, x)"}) {
    TJet jet;
    EXPECT_FALSE(TJetProgram(Compile(equation), {}).Evaluate({-0.5L, 1.0L}, {0.0L, 1.0L}, jet)) << equation;
  }
}

TEST(PointsText, DigitsAndRoundTrips) {
  struct TTextCase {
    TInterval Box;
    const char* Guaranteed;
    const char* Shortest;
  };
  const TTextCase cases[] = {
      {{1.4142135623730949L, 1.4142135623730951L}, "1.414213562373095", "1.414213562373095"},
      {{-1e-13L, 1e-13L}, "0", "0"},
      {{2.5L, 2.5L}, "2.5", "2.5"},
      {{0.14999L, 0.15001L}, "0.15", "0.15"},
      {{0.95L, 1.04L}, "1", "1"},
      {{1.23449L, 1.23451L}, "1.2345", "1.2345"},
      {{-3.00002L, -2.99999L}, "-3", "-3"},
      {{-3.0L, 7.0L}, "0", "0"},
      {{123.0L, 177.0L}, "~150", "150"},
      {{0.00119L, 0.00121L}, "0.0012", "0.0012"},
      {{-1.00000000001e9L, -0.99999999999e9L}, "-1000000000", "-1000000000"},
  };
  for (const TTextCase& c : cases) {
    EXPECT_EQ(GuaranteedDigits(c.Box), c.Guaranteed) << static_cast<double>(c.Box.Lo);
    EXPECT_EQ(ShortestInside(c.Box), c.Shortest) << static_cast<double>(c.Box.Lo);
  }
  for (const double value : {0.1, 1.0 / 3, -2.5e-300, 5e-324, 1.7976931348623157e308, 0.0})
    EXPECT_EQ(std::strtod(RoundTrip(value).c_str(), nullptr), value) << RoundTrip(value);
  const Extended above = 1.0L + 0x1p-60L;
  EXPECT_EQ(DoubleBelow(above), 1.0);
  EXPECT_EQ(DoubleAbove(above), 1.0 + 0x1p-52);
  EXPECT_EQ(DoubleBelow(1.5L), 1.5);
  EXPECT_EQ(DoubleAbove(1.5L), 1.5);
}

TEST(PointsText, LinesAndJson) {
  const TFoundPoint point = {TPointKind::Axis, 0, -1, TDirection::Horizontal, true, {{1.25L, 1.5L}, {0.0L, 0.0L}}};
  EXPECT_EQ(PointLine(point), "axis\t1.4\t0\tproven\t1.25\t1.5\t0\t0");
  TPointsFound found;
  found.Points.push_back(point);
  found.Pieces.push_back({TPointKind::Intersection, 0, 2, TDirection::Horizontal, {{-1.0L, 1.0L}, {0.0L, 2.0L}}});
  EXPECT_EQ(
      PointsJson(found),
      "{\"points\": [\n  {\"kind\": \"axis\", \"curves\": [1], \"axis\": \"x\", \"x\": 1.4, \"y\": 0, \"proven\": "
      "true, \"box\": [1.25, 1.5, 0, 0]}\n], \"pieces\": [\n  {\"kind\": \"intersection\", \"curves\": [1, 3], "
      "\"box\": [-1, 1, 0, 2]}\n]}\n");
  EXPECT_EQ(CoordinatesText({{1.4142135623730949L, 1.4142135623730951L}, {-1e-14L, 1e-14L}}),
            "x = 1.414213562373095, y = 0");
}

} // namespace
