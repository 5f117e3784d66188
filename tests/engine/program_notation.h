#pragma once
// Programs written as their slots in order: numbers and "pi" for "$" slots,
// "neg" for the negation code, function names for their codes, any other word
// for the one-byte tag it spells. The slots after them hold the end tag.
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/postfix.h"

inline TPostfixSlot SlotOf(const std::string& word) {
  struct TNamedCode {
    const char* Name;
    unsigned char Code;
  };
  static constexpr TNamedCode Codes[] = {
      {"neg", Token::Negation}, {"SIN", Token::Sin},       {"COS", Token::Cos},       {"EXP", Token::Exp},
      {"LN", Token::Ln},        {"ARCTAN", Token::ArcTan}, {"TAN", Token::Tan},       {"SQR", Token::Sqr},
      {"SQRT", Token::Sqrt},    {"ABS", Token::Abs},       {"ARCSIN", Token::ArcSin}, {"ARCCOS", Token::ArcCos},
      {"FA", Token::Fa},
  };
  for (const TNamedCode& code : Codes)
    if (word == code.Name) return {code.Code, 0.0};
  if (word == "pi") return {Token::Number, std::numbers::pi};
  const bool number = (word[0] >= '0' && word[0] <= '9') || (word.size() > 1 && word[0] == '-');
  if (number) return {Token::Number, std::strtod(word.c_str(), nullptr)};
  if (word.size() != 1) throw std::invalid_argument("unknown slot " + word);
  return {static_cast<unsigned char>(word[0]), 0.0};
}

inline TPostfixProgram ProgramOf(const std::string& notation) {
  TPostfixProgram program;
  program.fill({Token::End, 0.0});
  std::istringstream words(notation);
  std::string word;
  std::size_t count = 0;
  while (words >> word) program.at(count++) = SlotOf(word);
  return program;
}
