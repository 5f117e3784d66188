// Arbitrary bytes as a typed equation: the front end against the described
// normalizer and compiler (described_reading.h), and the reading's own
// promises: a caret within the text, a program that runs to one value for a
// text that draws, and a domain message that points at a typed character.
// A compound relation (and, or, not, chains, if) instead gives comparisons
// whose differences run to one value over a box, joined by steps that leave
// one truth.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "described_reading.h"
#include "engine/evaluator.h"
#include "engine/logic_program.h"
#include "interval/interval_program.h"

namespace {

void Check(bool condition, const std::string& text, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "'%s': %s\n", text.c_str(), what.c_str());
  std::abort();
}

void CheckCompound(const TRelation& relation, const std::string& text) {
  std::string message;
  TLogicProgram logic;
  try {
    logic = CompileLogic(relation, message);
  } catch (const TArithFault&) { return; }
  Check(message.empty() && !logic.Steps.empty(), text, "a compound text that draws has no comparisons");
  for (const TComparison& comparison : logic.Comparisons) {
    const TWalk walk = WalkProgram<true>(
        comparison.Difference, [](std::size_t, std::size_t, int) { return true; },
        [](std::size_t, const TOperation&, std::size_t) { return true; });
    Check(walk.How == TWalkEnd::End && walk.Depth == 1, text, "a comparison runs to more or less than one value");
    TIntervalProgram(comparison.Difference, {}).Evaluate({-1, 2}, {-0.5, 0.5});
  }
  int truths = 0;
  for (const TLogicStep& step : logic.Steps) {
    if (step.Kind == TLogicStepKind::Comparison) {
      Check(step.Comparison < logic.Comparisons.size(), text, "a step names no comparison");
      ++truths;
    } else if (step.Kind != TLogicStepKind::Not) {
      --truths;
    }
    Check(truths >= 1, text, "a connective short of relations");
  }
  Check(truths == 1, text, "the steps leave more or less than one truth");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string difference = DescribedReading::Difference(text);
  Check(difference.empty(), text, difference);

  const TRelation relation = ReadRelation(text);
  Check(relation.Column >= -1 && relation.Column <= static_cast<int>(size), text, "caret outside the text");
  Check((relation.Column == -1) == (relation.Code == TMessageCode::None), text, "a caret without a message");
  if (relation.Code != TMessageCode::None) return 0;
  if (relation.IsCompound()) {
    CheckCompound(relation, text);
    return 0;
  }
  std::string message;
  TPostfixProgram program{};
  try {
    program = CompileRelation(relation, message);
  } catch (const TArithFault&) { return 0; }
  Check(message.empty() && LeavesOneValue(program), text, "a text that draws runs to more or less than one value");
  const int column = TypedEvaluationErrorColumn(text, {.VarX = -1, .VarY = 0});
  Check(column >= -1 && column < static_cast<int>(size), text, "a domain caret outside the text");
  return 0;
}
