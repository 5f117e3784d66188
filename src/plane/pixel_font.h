#pragma once
// A small built-in pixel font for the texts the axes write: the digits, "-",
// "*", and for graph paper ".", "e" and "+". It has the metrics of an 8-point system UI font: a 13-pixel line
// with the baseline 11 pixels below the line's top, digits 5 pixels wide and
// 8 high (rows 3 to 10 of the line), advancing 6 pixels. The picture is thus
// the same on every machine and needs no font package.
#include <array>
#include <cstdint>

inline constexpr int FontLineHeight = 13;
inline constexpr int FontGlyphRows = 8;
// Row of the line on which a digit's top row stands.
inline constexpr int FontGlyphTop = 3;
// Advance of a character without a glyph (the digits' advance).
inline constexpr int FontDefaultAdvance = 6;

struct TGlyph {
  char Character = 0;
  int Advance = FontDefaultAdvance;
  // Rows FontGlyphTop .. FontGlyphTop + 7 of the line; bit 7 - c of a row is
  // column c of the glyph (so 0x80 is the leftmost column).
  std::array<std::uint8_t, FontGlyphRows> Rows{};
};

// The glyph of a character, or nullptr when the font has none (such a
// character draws nothing and advances by FontDefaultAdvance).
const TGlyph* FindGlyph(char character);
