#include "points/point_system.h"

#include "engine/arith_fault.h"
#include "engine/compiler.h"
#include "engine/logic_program.h"
#include "engine/operation_table.h"
#include "engine/relation.h"

namespace {

// The equation's value and gradient taken from its curve's jet.
void Select(TPart part, const TJet& jet, TInterval& value, TPair& gradient) {
  switch (part) {
  case TPart::Value:
    value = jet.V;
    gradient = {jet.X, jet.Y};
    break;
  case TPart::Dx:
    value = jet.X;
    gradient = {jet.XX, jet.XY};
    break;
  case TPart::Dy:
    value = jet.Y;
    gradient = {jet.XY, jet.YY};
    break;
  }
}

} // namespace

namespace {

// The program of a comparison's difference A - B.
TPostfixProgram DifferenceOf(const TComparison& comparison) { return comparison.Program(); }

// Whether the program holds value-level logic, whose rows the jets refuse.
bool HoldsLogic(const TPostfixProgram& program) {
  for (const TPostfixSlot& slot : program) {
    if (slot.Tag == Token::End) break;
    const TOperation* operation = OperationTable::ByTag(slot.Tag);
    if (operation && OperationTable::Has(operation->Op, OpFlag::Logic)) return true;
  }
  return false;
}

} // namespace

std::optional<TRelationForms> FormsOf(const std::string& typed, const TVariables& params) {
  try {
    const TRelation relation = ReadRelation(typed);
    std::string message;
    const TLogicProgram logic = CompileLogic(relation, message);
    if (!message.empty() || relation.Code != TMessageCode::None || logic.Steps.empty()) return std::nullopt;
    TRelationForms forms;
    forms.Comparisons = logic.Comparisons.size();
    for (std::size_t i = 0; i < logic.Comparisons.size(); ++i) {
      const TPostfixProgram program = DifferenceOf(logic.Comparisons[i]);
      if (!HoldsLogic(program)) forms.Curves.push_back({static_cast<int>(i), TCurveForms(program, params)});
    }
    return forms;
  } catch (const TArithFault&) {
    // A number beyond the doubles: the curve's Start shows the fault.
    return std::nullopt;
  }
}

bool TPointSystem::MayVanish(const TEquation& equation, const TPointBox& box) const {
  if (equation.Part == TPart::Value) {
    const TEnclosure values = equation.Forms->Values.Evaluate(box.X, box.Y);
    if (!values.MayBeZero()) return false;
    // The mean value form is the tighter on small boxes.
    TInterval meanValue;
    return !(values.Continuous && equation.Forms->Values.MeanValue(box.X, box.Y, meanValue) &&
             !Interval::Contains(meanValue, 0.0L));
  }
  // Where the derivative cannot be bounded, it may well be 0.
  TJet jet;
  if (!equation.Forms->Jets.Evaluate(box.X, box.Y, jet, false)) return true;
  return Interval::Contains(equation.Part == TPart::Dx ? jet.X : jet.Y, 0.0L);
}

bool TPointSystem::MayVanish(const TPointBox& box) const {
  return MayVanish(Equations_[0], box) && MayVanish(Equations_[1], box);
}

bool TPointSystem::VanishesThroughout(std::size_t equation, const TPointBox& box) const {
  TJet jet;
  if (!Equations_[equation].Forms->Jets.Evaluate(box.X, box.Y, jet, false)) return false;
  TInterval value{};
  TPair gradient{};
  Select(Equations_[equation].Part, jet, value, gradient);
  return value == Interval::Point(0.0L);
}

// An extreme's two equations share their curve's jet; only they need the
// second derivatives.
bool TPointSystem::Linearize(const TPointBox& box, TPair& values, TMatrix& jacobian) const {
  const bool second = Equations_[0].Part != TPart::Value || Equations_[1].Part != TPart::Value;
  TJet jet;
  for (std::size_t i = 0; i < 2; ++i) {
    const bool shared = i == 1 && Equations_[1].Forms == Equations_[0].Forms;
    if (!shared && !Equations_[i].Forms->Jets.Evaluate(box.X, box.Y, jet, second)) return false;
    Select(Equations_[i].Part, jet, values[i], jacobian[i]);
  }
  return true;
}

bool TPointSystem::ValuesAt(Extended x, Extended y, TPair& values) const {
  const TInterval px = Interval::Point(x), py = Interval::Point(y);
  // An extreme's two equations come from one jet of their curve.
  if (Equations_[0].Part == TPart::Value && Equations_[1].Part != TPart::Value &&
      Equations_[0].Forms == Equations_[1].Forms) {
    TJet jet;
    if (!Equations_[0].Forms->Jets.Evaluate(px, py, jet, false)) return false;
    values = {jet.V, Equations_[1].Part == TPart::Dx ? jet.X : jet.Y};
    return true;
  }
  TJet jet;
  for (std::size_t i = 0; i < 2; ++i) {
    const TEquation& equation = Equations_[i];
    if (equation.Part == TPart::Value) {
      // A point needs no derivatives.
      if (equation.Forms->Jets.Value(px, py, values[i])) continue;
      const TEnclosure value = equation.Forms->Values.Evaluate(px, py);
      if (!value.Defined || value.Count != 1) return false;
      values[i] = value.Pieces[0];
      continue;
    }
    if (!equation.Forms->Jets.Evaluate(px, py, jet, false)) return false;
    values[i] = equation.Part == TPart::Dx ? jet.X : jet.Y;
  }
  return true;
}

bool TPointSystem::SurelyNonZero(const TPointBox& box) const {
  for (const TEquation& equation : Equations_) {
    if (equation.Part != TPart::Value) continue;
    // The jet's value where the curve is continuous; the plain program,
    // which keeps a jump's two sides apart, where it is not.
    TInterval value;
    if (equation.Forms->Jets.Value(box.X, box.Y, value) ? !Interval::Contains(value, 0.0L)
                                                        : !equation.Forms->Values.Evaluate(box.X, box.Y).MayBeZero())
      return true;
  }
  return false;
}
