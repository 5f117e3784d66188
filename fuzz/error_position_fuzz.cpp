// Arbitrary bytes as an equation: the column a message points at must agree
// with the compiler and the evaluator. A text is no equation exactly when it
// has a compile column; the text before that column can still begin one and
// the text up to it cannot; a domain error points at its operator or name.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/arith_fault.h"
#include "engine/compiler.h"
#include "engine/error_position.h"
#include "engine/evaluator.h"
#include "engine/messages.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int column = CompileErrorColumn(text);
  Check(column >= -1 && column <= static_cast<int>(size));
  Check((column == -1) == IsEquation(text));
  if (column >= 0) {
    const auto length = static_cast<std::size_t>(column);
    Check(BeginsEquation(std::string_view(text).substr(0, length)));
    if (length < size) Check(!BeginsEquation(std::string_view(text).substr(0, length + 1)));
  }

  std::string message;
  TPostfixProgram program{};
  try {
    program = CompilePostfix(text, message);
    const TVariables at{.VarX = 0.5, .VarY = -1};
    EvaluatePostfix(at, program, message);
    if (message == Messages::BadExpression || message == Messages::BadNumber ||
        message == Messages::EvalBadExpression) {
      Check(column >= 0);
    } else if (!message.empty()) {
      const int step = EvaluationErrorColumn(text, at);
      Check(step >= 0 && step < static_cast<int>(size));
      const char failing = text[static_cast<std::size_t>(step)];
      Check(std::strchr("/^", failing) != nullptr || IsLetter(failing));
    } else {
      Check(column == -1);
    }
  } catch (const TArithFault&) {
    // A number beyond the doubles, or a fault at the point: no message to place.
  }
  return 0;
}
