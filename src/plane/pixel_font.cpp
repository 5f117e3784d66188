#include "plane/pixel_font.h"

#include <string_view>

namespace {

// Builds a glyph from its picture, one string per row, '#' for a set pixel.
constexpr TGlyph MakeGlyph(char character, int advance, std::array<std::string_view, FontGlyphRows> picture) {
  TGlyph glyph;
  glyph.Character = character;
  glyph.Advance = advance;
  for (std::size_t row = 0; row < FontGlyphRows; ++row) {
    std::uint8_t bits = 0;
    for (std::size_t column = 0; column < picture[row].size(); ++column)
      if (picture[row][column] == '#') bits |= static_cast<std::uint8_t>(0x80u >> column);
    glyph.Rows[row] = bits;
  }
  return glyph;
}

constexpr std::array<TGlyph, 15> Glyphs = {
    MakeGlyph('0', 6, {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}),
    MakeGlyph('1', 6, {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "..#..", "..#.."}),
    MakeGlyph('2', 6, {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#....", "#####"}),
    MakeGlyph('3', 6, {".###.", "#...#", "....#", "..##.", "....#", "....#", "#...#", ".###."}),
    MakeGlyph('4', 6, {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#.", "...#."}),
    MakeGlyph('5', 6, {"#####", "#....", "#....", "####.", "....#", "....#", "#...#", ".###."}),
    MakeGlyph('6', 6, {".###.", "#...#", "#....", "####.", "#...#", "#...#", "#...#", ".###."}),
    MakeGlyph('7', 6, {"#####", "....#", "...#.", "...#.", "..#..", "..#..", ".#...", ".#..."}),
    MakeGlyph('8', 6, {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", "#...#", ".###."}),
    MakeGlyph('9', 6, {".###.", "#...#", "#...#", "#...#", ".####", "....#", "#...#", ".###."}),
    // The minus sign is narrower than a digit, as in proportional UI fonts.
    MakeGlyph('-', 4, {"...", "...", "...", "...", "###", "...", "...", "..."}),
    MakeGlyph('*', 6, {"..#..", "#.#.#", ".###.", "#.#.#", "..#..", ".....", ".....", "....."}),
    // For graph paper's numbers: a point on the baseline and a lower-case e.
    MakeGlyph('.', 3, {"..", "..", "..", "..", "..", "..", "##", "##"}),
    MakeGlyph('e', 6, {".....", ".....", ".....", ".###.", "#...#", "#####", "#....", ".####"}),
    // For graph paper's offsets, as wide as the minus sign is narrow.
    MakeGlyph('+', 6, {".....", ".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}),
};

} // namespace

const TGlyph* FindGlyph(char character) {
  for (const TGlyph& glyph : Glyphs)
    if (glyph.Character == character) return &glyph;
  return nullptr;
}
