#pragma once
// The compiled equation: a fixed array of postfix slots, a value that is
// copied as a whole.
#include <algorithm>
#include <cstdint>
#include <vector>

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

// PostfixSlots slots, each Tag 0 and Value 0 until written, read and written
// as a std::array of them is. The slots live on the heap: at 16 bytes each
// they would fill a thread's stack. A copy copies every slot, and so does a
// move, so that no program is ever left without its slots.
class TPostfixProgram {
public:
  TPostfixProgram() : Slots_(PostfixSlots) {}
  TPostfixProgram(const TPostfixProgram&) = default;
  TPostfixProgram& operator=(const TPostfixProgram&) = default;

  static constexpr std::size_t size() { return PostfixSlots; }
  TPostfixSlot& operator[](std::size_t slot) { return Slots_[slot]; }
  const TPostfixSlot& operator[](std::size_t slot) const { return Slots_[slot]; }
  // Raises std::out_of_range past the last slot.
  TPostfixSlot& at(std::size_t slot) { return Slots_.at(slot); }
  const TPostfixSlot& at(std::size_t slot) const { return Slots_.at(slot); }
  auto begin() { return Slots_.begin(); }
  auto end() { return Slots_.end(); }
  auto begin() const { return Slots_.begin(); }
  auto end() const { return Slots_.end(); }
  void fill(const TPostfixSlot& slot) { std::fill(Slots_.begin(), Slots_.end(), slot); }
  friend bool operator==(const TPostfixProgram&, const TPostfixProgram&) = default;

private:
  std::vector<TPostfixSlot> Slots_;
};
