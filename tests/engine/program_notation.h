#pragma once
// Programs written as their slots in order: numbers and "pi" for "$" slots,
// "neg" for the negation code, function names (capitals) for their codes, any
// other word for the one-byte tag it spells. The slots after them hold the end tag.
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/postfix.h"

inline TPostfixSlot SlotOf(const std::string& word) {
  if (word == "neg") return {Token::Negation, 0.0};
  // A function by its name in the table (or an alias), "LOG/2" for the row
  // of that name taking two operands.
  const std::size_t slash = word.find('/');
  const std::string name = word.substr(0, slash);
  const int arity = slash == std::string::npos ? 0 : std::atoi(word.c_str() + slash + 1);
  if (name.size() > 1 && OperationTable::IsFunctionName(name)) {
    const TOperation* operation = OperationTable::FunctionByName(name, arity != 0 ? arity : 1);
    if (operation == nullptr) operation = OperationTable::FunctionByName(name, 2);
    if (operation == nullptr) throw std::invalid_argument("no row " + word);
    return {operation->Tag, 0.0};
  }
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
