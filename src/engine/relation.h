#pragma once
// What people type in the equation box, read in one pass: the text as
// typed (blanks, implicit products, bars, Unicode signs; parser.h). "A = B"
// is the curve (A)-(B) = 0; "A < B", "A <= B", "A > B", "A >= B", "A ≤ B" and
// "A ≥ B" the region where (A)-(B) has the sign. A compound relation joins
// comparisons by and, or and not, chains them ("0 < y < x"), says "!=", or
// holds an if: it is a region decided comparison by comparison
// (logic_program.h). One reading gives the program, the sign, the message
// with its caret and hint, and the variables the text names. A Start in the
// desktop program reads its curve's text once and keeps the reading with the
// listed curve for its mode, its compile, its parameters and every drawing
// (plotter.h).
#include <array>
#include <string>
#include <string_view>

#include "engine/parser.h"
#include "engine/postfix.h"
#include "engine/variables.h"

struct TRelation : TParse {
  bool IsCompound() const { return Compound; }
  // Every compound relation is a region too, whatever its first sign.
  bool IsRegion() const { return Sign == TRelationSign::Less || Sign == TRelationSign::Greater || Compound; }
  // Refused before anything runs: "Chybny vyraz" or "Chybne cislo".
  bool Refused() const { return Code == TMessageCode::BadExpression || Code == TMessageCode::BadNumber; }
};

// Reads the typed text; raises nothing.
TRelation ReadRelation(std::string_view typed);

// The program of the relation with its compile message, which stays empty
// for a program the evaluator refuses itself ("x2"). A refused relation gives
// its message and end tags only. A number beyond the doubles raises
// TArithFault (overflow) when stored here, as the described compiler does.
// A compound relation has no one program: this gives its first comparison's
// difference with no message, enough for the callers that only ask whether
// the text compiles and which variables it names; drawing it takes
// CompileLogic (logic_program.h).
TPostfixProgram CompileRelation(const TRelation& relation, std::string& ErrorText);

// For each variable of VariableTable, whether the relation names it.
std::array<bool, VariableCount> VariablesUsed(const TRelation& relation);

// Where the messages about the typed text point, in its characters: a text
// message's caret (-1 for a text that draws), and the step that raised a
// domain message when evaluating at `at` (-1 when none does). Raise nothing.
int TypedCompileErrorColumn(std::string_view typed);
int TypedEvaluationErrorColumn(std::string_view typed, const TVariables& at);
