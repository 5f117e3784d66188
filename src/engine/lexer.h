#pragma once
// The first step of reading what people type: characters to tokens, each
// with the column (in characters, from 0) where it was typed. UTF-8 in; the
// few symbols outside ASCII that the language knows become their ASCII
// meaning here, so the parser sees one alphabet.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/operation_table.h"

enum class TLexKind : std::uint8_t {
  End,        // past the last character
  Number,     // digits, a fraction and an exponent; Value holds it
  BadNumber,  // digits with two or more points: Column is the second point
  Variable,   // Symbol is its letter in capitals
  Constant,   // PI, E or π; Value holds it
  Function,   // a name and its "(": Operations is where its rows start
  Operator,   // Symbol is + - * / ^
  Square,     // "²" or "³": Symbol is the exponent's digit
  Open,       // "("
  Close,      // ")"
  Comma,      // "," between a function's arguments
  Bar,        // "|"
  OpenFloor,  // "⌊"
  CloseFloor, // "⌋"
  OpenCeil,   // "⌈"
  CloseCeil,  // "⌉"
  Relation,   // Symbol is '=' ("=", "=="), '<', 'l' ("<=", "≤"), '>', 'g' (">=", "≥") or '#' ("!=", "≠")
  Connective, // Symbol is '&' ("∧", "&&", and), '|' ("∨", or) or '!' ("¬", "!", not); "||" is the parser's
  Error,      // a character or word the language has no place for: Column points at it
};

enum class TLexError : std::uint8_t {
  None,
  Character,       // no character of the language, or a letter no word fits
  MissingParen,    // a function name without its "(": Column is where the "(" belongs
  UnknownFunction, // an unknown name followed by "(": Column is its first letter
  Point,           // a point without a digit on both sides
};

struct TLexToken {
  TLexKind Kind = TLexKind::End;
  int Column = 0;           // the typed column of its first character
  bool BlankBefore = false; // blanks stand between it and the token before
  char Symbol = 0;
  long double Value = 0.0L;
  bool Exponent = false;      // a number written with an exponent
  std::string_view Name;      // a function's name or an error's word, as typed
  std::string_view Canonical; // a function's name in capitals, aliases resolved
  TLexError Error = TLexError::None;
};

// Reads the tokens one by one. A "," is a decimal comma unless the parser
// asks for a separator (directly inside a function of two or more
// arguments).
class TLexer {
public:
  explicit TLexer(std::string_view typed) : Text_(typed) {}

  TLexToken Next(bool commaSeparates);

  // The column one past the last character: where a text that ends too early
  // is refused.
  int EndColumn() const;

private:
  struct TChar {
    char32_t Code = 0; // 0xFFFFFFFF: a byte that is no UTF-8 character
    std::size_t Length = 1;
  };
  TChar Peek(std::size_t at) const;
  void SkipBlanks();
  void Advance(std::size_t bytes);
  int ColumnAt(std::size_t at) const;
  TLexToken ReadNumber(TLexToken token, bool commaSeparates);
  TLexToken ReadWord(TLexToken token);
  bool FollowedBy(char c);
  std::size_t FunctionAt(std::size_t at, std::string_view& canonical) const;
  std::size_t ConstantAt(std::size_t at, long double& value) const;
  std::size_t NamePrefixAt(std::size_t at) const;
  bool ParenFollows(std::size_t at) const;

  std::string_view Text_;
  std::size_t At_ = 0;
  int Column_ = 0;                        // the column of the character at At_
  std::size_t RunStart_ = 0, RunEnd_ = 0; // the run of letters being read
};

// Whether a byte of the text is a blank: space, tab (a non-breaking space is
// two bytes, handled by the lexer).
constexpr bool IsBlankByte(char c) { return c == ' ' || c == '\t'; }
