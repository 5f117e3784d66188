#pragma once
// What people type in the equation box, read once per Start into the
// engine's language: blanks (spaces and tabs) anywhere are dropped; "A = B"
// becomes (A)-(B); "A < B", "A <= B", "A > B", "A >= B", "A ≤ B" and "A ≥ B"
// become (A)-(B) with the sign the region must have. Every byte of the
// rewritten text is traced back to the character of the typed text it came
// from, so that a caret counts the text as typed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/postfix.h"
#include "engine/variables.h"

enum class TRelationSign {
  None,    // a plain f: the curve f = 0
  Equal,   // A = B: the curve (A)-(B) = 0
  Less,    // A < B or A <= B: the region (A)-(B) < 0
  Greater, // A > B or A >= B: the region (A)-(B) > 0
};

struct TRelation {
  TRelationSign Sign = TRelationSign::None; // the first sign, also of a refused text
  // f in the engine's language; empty when the text is refused here.
  std::string Expression;
  // For each byte of Expression, and one past its end: the column (in
  // characters from 0) of the typed character it stands for.
  std::vector<int> Columns;
  // Set when the relation itself is refused (an empty side, a side that is
  // no expression on its own, a second sign): the message and its column.
  const char* Refusal = nullptr;
  int RefusalColumn = -1;

  bool IsRegion() const { return Sign == TRelationSign::Less || Sign == TRelationSign::Greater; }
};

// Reads the typed text. A text without a sign is only stripped of its blanks
// (the compiler then decides), and without blanks either it is Expression
// unchanged. With one sign, each side must compile on its own (surplus
// operands such as '2x' are left to the evaluator, as for (A)-(B)); the first
// failure in reading order is refused with the side's own message and its
// column: an empty side at the sign after it (or one past the text), a side
// that ends too early at the sign that ends it, a second sign at itself.
TRelation ReadRelation(std::string_view typed);

// CompilePostfix of the relation's Expression, or for a refused relation its
// Refusal with a program of end tags only.
TPostfixProgram CompileRelation(const TRelation& relation, std::string& ErrorText);

// The typed column of a column of Expression (-1 stays -1).
int TypedColumn(const TRelation& relation, int column);

// CompileErrorColumn and EvaluationErrorColumn (error_position.h) for the
// text as typed, in its characters.
int TypedCompileErrorColumn(std::string_view typed);
int TypedEvaluationErrorColumn(std::string_view typed, const TVariables& at);
