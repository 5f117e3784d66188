// Arbitrary bytes as a typed equation: the front end against the described
// normalizer and compiler (described_reading.h), and the reading's own
// promises: a caret within the text, a program that runs to one value for a
// text that draws, and a domain message that points at a typed character.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "described_reading.h"
#include "engine/evaluator.h"

namespace {

void Check(bool condition, const std::string& text, const std::string& what) {
  if (condition) return;
  std::fprintf(stderr, "'%s': %s\n", text.c_str(), what.c_str());
  std::abort();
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
