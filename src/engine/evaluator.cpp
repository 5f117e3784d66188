#include "engine/evaluator.h"

#include "engine/evaluation.h"
#include "engine/operations.h"
#include "engine/program_shape.h"
#include "engine/working_storage.h"

namespace {

// Values a short program's stack holds in the call itself; a longer
// program's stack is on the heap.
constexpr std::size_t InlineStackValues = 256;

} // namespace

// The plain interpreter: one walk over the slots with a stack of doubles. It
// is the reference the prepared form (prepared.h) is tested against, so it
// stays a direct reading of the tables.
double EvaluateProgram(const TVariables& vars, const TPostfixProgram& program, TEngineError& error) {
  error = {};
  TWorkingStorage<double, InlineStackValues> stack(ProgramLength(program));
  const TWalk walk = WalkProgram(
      program,
      [&](std::size_t slot, std::size_t depth, int variable) {
        stack[depth] = variable < 0 ? program[slot].Value : vars.*VariableTable[variable].Field;
        return true;
      },
      [&](std::size_t, const TOperation& operation, std::size_t at) {
        const double left = stack[at];
        const double right = operation.Arity == 2 ? stack[at + 1] : left;
        return Operations::Apply(operation.Op, left, right, 0, stack[at]);
      });
  if (walk.How == TWalkEnd::End && walk.Depth == 1) return stack[0];
  error.Slot = static_cast<int>(walk.Slot);
  error.Point = vars;
  if (walk.How == TWalkEnd::Stopped) {
    error.Code = Evaluation::DomainCode(program[walk.Slot].Tag);
    return Evaluation::NoValue;
  }
  // Surplus operands, an ill-formed program, or no end tag.
  error.Code = TMessageCode::EvalBadExpression;
  return walk.How == TWalkEnd::End && walk.Depth > 1 ? stack[walk.Depth - 1] : Evaluation::NoValue;
}

double EvaluatePostfix(const TVariables& vars, const TPostfixProgram& program, std::string& ErrorText) {
  if (!Evaluation::ClearUnlessCompileMessage(ErrorText)) return Evaluation::NoValue;
  TEngineError error;
  const double value = EvaluateProgram(vars, program, error);
  if (error.Failed()) ErrorText = error.Text();
  return value;
}

double IntPower(double x, std::int32_t n) { return Operations::IntPower(x, n); }
