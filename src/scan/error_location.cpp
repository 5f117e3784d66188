#include "scan/error_location.h"

#include "engine/hints.h"
#include "engine/messages.h"
#include "engine/relation.h"
#include "scan/read_inputs.h"

TErrorLocation LocateError(TMessageCode code, const TPanelInputs& inputs, const TVariables& at) {
  TErrorLocation location;
  const TMessageKind kind = MessageEntry(code).Kind;
  if (code == TMessageCode::BadNumber) location.Bound = FirstBadBound(inputs);
  if (location.Bound >= 0) {
    location.Place = TErrorPlace::Bound;
    location.Column = BoundErrorColumn(BoundEditText(inputs, location.Bound));
  } else if (kind == TMessageKind::Text) {
    location.Place = TErrorPlace::Equation;
    location.Column = TypedCompileErrorColumn(inputs.Equation);
  } else if (kind == TMessageKind::Domain) {
    location.Place = TErrorPlace::Equation;
    location.Column = TypedEvaluationErrorColumn(inputs.Equation, at);
    location.AtPoint = true;
  }
  if (location.Place == TErrorPlace::Equation)
    location.Hint = HintFor(inputs.Equation, MessageText(code), location.Column);
  return location;
}

TErrorLocation LocateError(const std::string& message, const TPanelInputs& inputs, const TVariables& at) {
  return LocateError(MessageCodeOf(message), inputs, at);
}

const std::string& BoundEditText(const TPanelInputs& inputs, int bound) {
  const std::string* texts[] = {&inputs.EditX1, &inputs.EditX2, &inputs.EditY1, &inputs.EditY2};
  return *texts[bound];
}
