#pragma once
// The compiled equation: a fixed array of postfix slots, a plain value without
// pointers so it is copied as a whole.
#include <array>
#include <cstdint>

// One-byte codes of the token string, carried into the program as tags.
namespace Token {
inline constexpr unsigned char Negation = 0xC7;
inline constexpr unsigned char Sin = 0xC8;
inline constexpr unsigned char Cos = 0xC9;
inline constexpr unsigned char Exp = 0xCA;
inline constexpr unsigned char Ln = 0xCB;
inline constexpr unsigned char ArcTan = 0xCC;
inline constexpr unsigned char Tan = 0xCD;
inline constexpr unsigned char Sqr = 0xCE;
inline constexpr unsigned char Sqrt = 0xCF;
inline constexpr unsigned char Abs = 0xD0;
inline constexpr unsigned char ArcSin = 0xD1;
inline constexpr unsigned char ArcCos = 0xD2;
inline constexpr unsigned char Fa = 0xD3;
inline constexpr unsigned char Pi = 'P';
inline constexpr unsigned char Number = '$';
inline constexpr unsigned char BadNumber = '#';
inline constexpr unsigned char End = '%';

constexpr bool IsFunction(unsigned char c) { return c >= Sin && c <= Fa; }
constexpr bool IsNegationOrFunction(unsigned char c) { return c >= Negation && c <= Fa; }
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
