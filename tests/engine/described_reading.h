#pragma once
// Holds the front end to the described normalizer and compiler: a text the
// described engine draws without a message reads to the same program; a text
// both refuse gets the same message at the same column, unless the front end
// reads further into it (a product, a name or a notation the described
// language lacks) or names an unknown function at its first letter. Shared by
// the engine tests and the differential fuzz target.
#include <string>

#include "engine/arith_fault.h"
#include "engine/compiler.h"
#include "engine/error_position.h"
#include "engine/messages.h"
#include "engine/normalizer.h"
#include "engine/program_shape.h"
#include "engine/relation.h"

namespace DescribedReading {

// The described engine counts bytes; a typed text's columns count characters
// (a byte that continues a UTF-8 character shares its column).
inline int CharacterColumn(const std::string& text, int byte) {
  int column = -1;
  for (std::size_t i = 0; i < text.size() && i <= static_cast<std::size_t>(byte); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 || column < 0) ++column;
  return static_cast<std::size_t>(byte) >= text.size() ? column + 1 : column;
}

// Empty when the front end agrees with the described engine on text, else
// what differs.
inline std::string Difference(const std::string& text) {
  std::string described, read;
  TPostfixProgram expected{}, program{};
  try {
    expected = CompilePostfix(text, described);
  } catch (const TArithFault&) {
    return {}; // a number beyond the doubles: both raise, as compile_test and relation_test show
  }
  const TRelation relation = ReadRelation(text);
  try {
    program = CompileRelation(relation, read);
  } catch (const TArithFault&) { return "the front end raised a fault the described compiler did not"; }
  if (described.empty() && !LeavesOneValue(expected)) described = Messages::EvalBadExpression;
  if (described.empty()) {
    if (relation.Code != TMessageCode::None) return "refused: " + std::string(MessageText(relation.Code));
    for (std::size_t slot = 0; slot < expected.size(); ++slot) {
      if (!(program[slot] == expected[slot])) return "slot " + std::to_string(slot) + " differs";
      if (expected[slot].Tag == Token::End) break;
    }
    // As the right side of a relation, the program of (y)-(text).
    std::string ignored;
    const TPostfixProgram difference = CompilePostfix("(y)-(" + text + ")", ignored);
    const TRelation equation = ReadRelation("y = " + text);
    if (!ignored.empty() || equation.Code != TMessageCode::None) return {}; // beyond the capacity with the sign
    const TPostfixProgram relationProgram = CompileRelation(equation, ignored);
    for (std::size_t slot = 0; slot < difference.size() && difference[slot].Tag != Token::End; ++slot)
      if (!(relationProgram[slot] == difference[slot]))
        return "as a relation, slot " + std::to_string(slot) + " differs";
    return {};
  }
  if (relation.Code == TMessageCode::None) return {}; // newly accepted
  const int column = CharacterColumn(text, CompileErrorColumn(text));
  if (relation.Column > column) return {};
  if (relation.Column < column) {
    if (relation.Hint.starts_with("unknown function")) return {};
    return "column " + std::to_string(relation.Column) + ", described " + std::to_string(column);
  }
  // Where the described normalizer refused a word or sign the front end
  // reads ("e2", "1..2+|x|"), its message is no guide.
  if (!NormalizeTokens(text) && relation.Code != TMessageCode::BadExpression) return {};
  if (described != MessageText(relation.Code))
    return std::string("message ") + MessageText(relation.Code) + ", described " + described;
  return {};
}

} // namespace DescribedReading
