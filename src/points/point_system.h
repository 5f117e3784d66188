#pragma once
// Two equations in x and y whose common zeros are points: two curves f = 0
// and g = 0, a curve and an axis, or a curve and one of its partial
// derivatives (f = 0, f_x = 0 where its tangent is horizontal).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "interval/interval.h"
#include "interval/interval_program.h"
#include "points/jet.h"

struct TPointBox {
  TInterval X;
  TInterval Y;
};

// One function of the list over boxes, in the two forms the search uses: the
// plain enclosure, which keeps a pole's two branches apart, and the jet.
struct TCurveForms {
  TCurveForms(const TPostfixProgram& program, const TVariables& params)
      : Values(program, params), Jets(program, params) {}
  TIntervalProgram Values;
  TJetProgram Jets;
};

// One comparison's curve A = B of a relation, as its forms of A - B.
struct TComparisonForms {
  int Comparison; // its index among the relation's comparisons
  TCurveForms Forms;
};

// The curves of a typed relation: one for each of its comparisons (A = B and
// a region's A < B give A - B; "x < y && y < 1" two; a lone f one), in the
// order typed. A comparison whose difference holds value-level logic (if),
// which has no derivatives, has none. Nothing when the relation does not
// compile.
struct TRelationForms {
  std::vector<TComparisonForms> Curves;
  std::size_t Comparisons = 0; // the relation's, with or without forms
};
std::optional<TRelationForms> FormsOf(const std::string& relation, const TVariables& params);

// Which function of a curve an equation of the system is.
enum class TPart : unsigned char { Value, Dx, Dy };

struct TEquation {
  const TCurveForms* Forms;
  TPart Part;
};

using TPair = std::array<TInterval, 2>;
using TMatrix = std::array<TPair, 2>; // by row: row i holds the derivatives of equation i by x and by y

class TPointSystem {
public:
  TPointSystem(TEquation first, TEquation second) : Equations_{first, second} {}

  // False when the box surely holds no common zero: some equation's values
  // over it, where it is defined, leave out 0.
  bool MayVanish(const TPointBox& box) const;
  // The same for equation 0 or 1 alone.
  bool MayVanish(std::size_t equation, const TPointBox& box) const { return MayVanish(Equations_[equation], box); }

  // Whether equation 0 or 1 is 0 everywhere on the box (a curve along an
  // axis, f_x of a horizontal line): the system's zeros are then a whole
  // curve.
  bool VanishesThroughout(std::size_t equation, const TPointBox& box) const;

  // The equations' values and their derivatives over the box. False where
  // some equation is not continuously differentiable on all of it.
  bool Linearize(const TPointBox& box, TPair& values, TMatrix& jacobian) const;

  // Whether equation 0 or 1's curve is defined and continuous on the box.
  bool Continuous(std::size_t equation, const TPointBox& box) const {
    return Equations_[equation].Forms->Values.Evaluate(box.X, box.Y).Continuous;
  }

  // Whether some curve of the system, given by its value, may be singular
  // somewhere in the box: its row of the Jacobian over the box may be 0.
  // Near such a point the Jacobian may be singular on every box, and no test
  // can pass.
  bool CurveMaySingular(const TMatrix& jacobian) const {
    for (std::size_t i = 0; i < 2; ++i)
      if (Equations_[i].Part == TPart::Value && Interval::Contains(jacobian[i][0], 0.0L) &&
          Interval::Contains(jacobian[i][1], 0.0L))
        return true;
    return false;
  }

  // The equations' values at the point (x, y), enclosed. False where some
  // equation is not defined there as one value (or, for a derivative, has
  // none bounded).
  bool ValuesAt(Extended x, Extended y, TPair& values) const;

  // Whether the natural enclosure of some equation over the box leaves out
  // 0. A cheaper first look than MayVanish, which adds the mean value form.
  bool SurelyNonZero(const TPointBox& box) const;

private:
  bool MayVanish(const TEquation& equation, const TPointBox& box) const;
  std::array<TEquation, 2> Equations_;
};
