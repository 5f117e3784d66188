#pragma once
// A relation as the pictures decide it: comparisons A ~ B, each run as the
// program of its difference A - B, joined by and, or and not. A lone f is
// the one comparison f = 0; "a < b < c" is (a < b) and (b < c); "A != B" is
// not (A = B).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/postfix.h"

struct TRelation;

enum class TCompareSign : std::uint8_t { Equal, Less, LessEqual, Greater, GreaterEqual };

// A program's slots up to and including its end tag (all PostfixSlots of one
// without an end), so that a relation of many comparisons takes memory in
// proportion to its text. Read it as the slots it keeps, or as the fixed array
// again, whose slots past the end tag hold end tags.
class TCompactProgram {
public:
  TCompactProgram() : Slots_{{Token::End, 0.0}} {}
  explicit TCompactProgram(const TPostfixProgram& program);
  // The slots given, cut at the first end tag or at PostfixSlots, with an end
  // tag added where they lack one and there is room for it.
  explicit TCompactProgram(std::vector<TPostfixSlot> slots);

  std::span<const TPostfixSlot> Slots() const { return Slots_; }
  std::size_t size() const { return Slots_.size(); }
  const TPostfixSlot& operator[](std::size_t slot) const { return Slots_[slot]; }

  // The fixed array again, made on each call: for code written for one, and
  // to be let go of soon, as a relation may hold thousands of comparisons.
  TPostfixProgram Program() const;
  operator TPostfixProgram() const { return Program(); }

  friend bool operator==(const TCompactProgram&, const TCompactProgram&) = default;

private:
  std::vector<TPostfixSlot> Slots_;
};

struct TComparison {
  TCompactProgram Difference; // A - B
  TCompareSign Sign = TCompareSign::Equal;
  int Column = -1; // where its sign was typed; -1 for a lone f

  // The difference as the fixed array, made on each call.
  TPostfixProgram Program() const { return Difference.Program(); }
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
