#pragma once
// The one reading of a program's stack discipline, shared by every stage that
// walks a program (the interpreter, the preparation, the compiler's check, the
// interval and exact forms), so that all of them agree on which programs are
// well formed: a finite constant or a variable pushes one value, an operation
// of the table takes its operands and pushes its result, the end tag ends it;
// anything else (an unknown tag, a non-finite constant, an operation short of
// operands, no end tag) makes the program ill formed there. The value-level
// logic rows (OpFlag::Logic) are operations only to a walk that asks for
// them (the interval form); to every other walk they are unknown tags.
#include <cmath>
#include <cstddef>

#include "engine/operation_table.h"
#include "engine/postfix.h"
#include "engine/variables.h"

enum class TWalkEnd : unsigned char {
  End,       // the end tag was reached
  IllFormed, // the program is ill formed at Slot
  Stopped,   // a visitor returned false at Slot
};

struct TWalk {
  TWalkEnd How = TWalkEnd::IllFormed;
  std::size_t Depth = 0; // values on the stack where the walk ended
  std::size_t Slot = 0;  // the slot where it ended (PostfixSlots when no end tag came)
};

// Walks the slots in order. onValue(slot, depth, variable) for a constant
// (variable -1; its value is program[slot].Value) or a variable (its slot in
// VariableTable), pushed at stack index depth; onOperation(slot, operation,
// depth) for an operation whose operands stand at depth and above and whose
// result goes to depth. Either returns false to stop the walk. The program is
// a TPostfixProgram or any run of slots (a span of a compact one), whose
// size stands for PostfixSlots.
template <bool WithLogic = false, class TProgram, class TOnValue, class TOnOperation>
TWalk WalkProgram(const TProgram& program, TOnValue&& onValue, TOnOperation&& onOperation) {
  std::size_t depth = 0;
  for (std::size_t slot = 0; slot < program.size(); ++slot) {
    const TPostfixSlot& entry = program[slot];
    const unsigned char tag = entry.Tag;
    if (tag == Token::End) return {TWalkEnd::End, depth, slot};
    const int variable = VariableSlot(tag);
    if (variable >= 0 || (tag == Token::Number && std::isfinite(entry.Value))) {
      if (!onValue(slot, depth, variable)) return {TWalkEnd::Stopped, depth, slot};
      ++depth;
      continue;
    }
    const TOperation* operation = OperationTable::ByTag(tag);
    const auto arity = operation ? static_cast<std::size_t>(operation->Arity) : 0u;
    if (!operation || depth < arity || (!WithLogic && OperationTable::Has(operation->Op, OpFlag::Logic)))
      return {TWalkEnd::IllFormed, depth, slot};
    depth -= arity;
    if (!onOperation(slot, *operation, depth)) return {TWalkEnd::Stopped, depth, slot};
    ++depth;
  }
  return {TWalkEnd::IllFormed, depth, program.size()};
}

// The slots before the end tag, all of them when none is: no walk pushes
// more values than that, so working storage of this size never overflows.
inline std::size_t ProgramLength(const TPostfixProgram& program) {
  std::size_t length = 0;
  while (length < program.size() && program[length].Tag != Token::End) ++length;
  return length;
}

// The walk without visitors: true when the program runs to exactly one value.
inline bool LeavesOneValue(const TPostfixProgram& program) {
  const TWalk walk = WalkProgram(
      program, [](std::size_t, std::size_t, int) { return true; },
      [](std::size_t, const TOperation&, std::size_t) { return true; });
  return walk.How == TWalkEnd::End && walk.Depth == 1;
}
