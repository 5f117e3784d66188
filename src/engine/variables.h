#pragma once
// The values of the equation's variables, read by the evaluator: X and Y,
// moved by the scan, and the six parameters, set from the curve being drawn
// (0 unless the user sets them).
#include <array>
#include <cstdint>

struct TVariables {
  double VarX = 0.0;
  double VarY = 0.0;
  double ParamT = 0.0;
  double ParamR = 0.0;
  double ParamS = 0.0;
  double ParamZ = 0.0;
  double ParamK = 0.0;
  double ParamN = 0.0;
};

// The variables of the equation language, listed once: the letter that names
// each (its token and program tag) and its field. Its index is its slot;
// X and Y come first.
struct TVariableEntry {
  char Letter;
  double TVariables::*Field;
};

inline constexpr TVariableEntry VariableTable[] = {
    {'X', &TVariables::VarX},   {'Y', &TVariables::VarY},   {'T', &TVariables::ParamT}, {'R', &TVariables::ParamR},
    {'S', &TVariables::ParamS}, {'Z', &TVariables::ParamZ}, {'K', &TVariables::ParamK}, {'N', &TVariables::ParamN},
};
inline constexpr int VariableCount = static_cast<int>(std::size(VariableTable));

// For each tag, 1 + the slot of its variable, or 0 for a tag that is none.
inline constexpr std::array<std::uint8_t, 256> VariableSlotIndex = [] {
  std::array<std::uint8_t, 256> index{};
  for (int i = 0; i < VariableCount; ++i)
    index[static_cast<unsigned char>(VariableTable[i].Letter)] = static_cast<std::uint8_t>(i + 1);
  return index;
}();

// The slot of the variable a tag names, or -1 for a tag that is no variable.
constexpr int VariableSlot(unsigned char tag) { return VariableSlotIndex[tag] - 1; }

constexpr bool IsVariableLetter(char c) { return VariableSlot(static_cast<unsigned char>(c)) >= 0; }
