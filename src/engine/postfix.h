#pragma once
// The compiled equation: a fixed array of postfix slots, a plain value without
// pointers so it is copied as a whole.
#include <array>
#include <cstdint>

#include "engine/operation_table.h"

// The tags that are no operation (those are in operation_table.h) and no
// variable (variables.h).
namespace Token {
inline constexpr unsigned char Pi = 'P';
inline constexpr unsigned char Number = '$';
inline constexpr unsigned char BadNumber = '#';
inline constexpr unsigned char End = '%';
} // namespace Token

struct TPostfixSlot {
  unsigned char Tag = 0; // what the slot holds: '$', a variable letter, an operator, a code, '%'
  double Value = 0.0;    // the constant of a '$' slot, 0 elsewhere
  friend bool operator==(const TPostfixSlot&, const TPostfixSlot&) = default;
};

// A program holds up to MaxProgramEntries entries and always ends with an end
// tag; the compiler keeps at most MaxPendingOperators operators and "(" waiting.
inline constexpr int MaxProgramEntries = 10000;
inline constexpr int MaxPendingOperators = 10000;
inline constexpr int PostfixSlots = MaxProgramEntries + 1;
using TPostfixProgram = std::array<TPostfixSlot, PostfixSlots>;
