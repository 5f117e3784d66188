#include "scan/error_location.h"

#include <optional>

#include "engine/arith_fault.h"
#include "engine/hints.h"
#include "engine/messages.h"
#include "engine/relation.h"
#include "interval/interval_program.h"
#include "scan/read_inputs.h"

namespace {

// Whether f may be defined somewhere in the typed window, by its enclosure
// over the whole window; true where that cannot be told.
bool MayBeDefinedInWindow(const TPanelInputs& inputs, const TVariables& at) {
  try {
    const std::optional<TStartText> start = ReadStart(inputs);
    if (!start) return true;
    std::string message;
    const TPostfixProgram program = CompileRelation(ReadRelation(start->Equation), message);
    const TWindow& window = start->Window;
    return TIntervalProgram(program, at).Evaluate({window.XMin, window.XMax}, {window.YMin, window.YMax}).Count > 0;
  } catch (const TArithFault&) { return true; }
}

} // namespace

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
  // Certified draws only where f is defined: the advice to tick it does not
  // fit a text defined nowhere in the window (log(1, x), sqrt(-1) + x), which
  // it would leave blank.
  if (kind == TMessageKind::Domain && !location.Hint.empty() && !MayBeDefinedInWindow(inputs, at))
    location.Hint.clear();
  return location;
}

TErrorLocation LocateError(const std::string& message, const TPanelInputs& inputs, const TVariables& at) {
  return LocateError(MessageCodeOf(message), inputs, at);
}

const std::string& BoundEditText(const TPanelInputs& inputs, int bound) {
  const std::string* texts[] = {&inputs.EditX1, &inputs.EditX2, &inputs.EditY1, &inputs.EditY2};
  return *texts[bound];
}
