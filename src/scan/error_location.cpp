#include "scan/error_location.h"

#include "engine/hints.h"
#include "engine/messages.h"
#include "engine/relation.h"
#include "scan/read_inputs.h"

namespace {

bool IsTextMessage(const std::string& message) {
  return message == Messages::BadExpression || message == Messages::BadNumber || message == Messages::EvalBadExpression;
}

bool IsDomainMessage(const std::string& message) {
  for (const char* domain : {Messages::DivisionByZero, Messages::BadPowerBase, Messages::BadLogArgument,
                             Messages::UndefinedTangent, Messages::NegativeSqrtArgument, Messages::BadArcsinArgument,
                             Messages::BadArccosArgument, Messages::BadFactorialArgument})
    if (message == domain) return true;
  return false;
}

} // namespace

TErrorLocation LocateError(const std::string& message, const TPanelInputs& inputs, const TVariables& at) {
  TErrorLocation location;
  if (message == Messages::BadNumber) location.Bound = FirstBadBound(inputs);
  if (location.Bound >= 0) {
    location.Place = TErrorPlace::Bound;
    location.Column = BoundErrorColumn(BoundEditText(inputs, location.Bound));
  } else if (IsTextMessage(message)) {
    location.Place = TErrorPlace::Equation;
    location.Column = TypedCompileErrorColumn(inputs.Equation);
  } else if (IsDomainMessage(message)) {
    location.Place = TErrorPlace::Equation;
    location.Column = TypedEvaluationErrorColumn(inputs.Equation, at);
    location.AtPoint = true;
  }
  if (location.Place == TErrorPlace::Equation) location.Hint = HintFor(inputs.Equation, message, location.Column);
  return location;
}

const std::string& BoundEditText(const TPanelInputs& inputs, int bound) {
  const std::string* texts[] = {&inputs.EditX1, &inputs.EditX2, &inputs.EditY1, &inputs.EditY2};
  return *texts[bound];
}
