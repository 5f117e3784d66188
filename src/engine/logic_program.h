#pragma once
// A relation as the pictures decide it: comparisons A ~ B, each run as the
// program of its difference A - B, joined by and, or and not. A lone f is
// the one comparison f = 0; "a < b < c" is (a < b) and (b < c); "A != B" is
// not (A = B).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/postfix.h"

struct TRelation;

enum class TCompareSign : std::uint8_t { Equal, Less, LessEqual, Greater, GreaterEqual };

struct TComparison {
  TPostfixProgram Difference; // A - B
  TCompareSign Sign = TCompareSign::Equal;
  int Column = -1; // where its sign was typed; -1 for a lone f
};

enum class TLogicStepKind : std::uint8_t { Comparison, And, Or, Not };

struct TLogicStep {
  TLogicStepKind Kind = TLogicStepKind::Comparison;
  std::uint32_t Comparison = 0; // of a Comparison step: its index in Comparisons
};

struct TLogicProgram {
  std::vector<TComparison> Comparisons;
  std::vector<TLogicStep> Steps; // in postfix order; a lone comparison is one step
};

// The relation's comparisons and connectives. A refused relation gives no
// steps and its message in ErrorText. A number beyond the doubles raises
// TArithFault (overflow), as CompileRelation does.
TLogicProgram CompileLogic(const TRelation& relation, std::string& ErrorText);
