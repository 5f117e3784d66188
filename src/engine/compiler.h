#pragma once
// Compiles an equation text into its postfix program.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/engine_error.h"
#include "engine/postfix.h"

struct TScannedToken {
  unsigned char Kind = 0; // '$' number, '#' unconvertible number, else the byte itself
  double Value = 0.0;     // for a number only
  std::size_t Length = 1; // characters taken; 1 for anything but a number
};

// Reads one token of a token string at a position counted from 1. Returns
// false when the position lies past the end, or is 0 (token untouched). A
// number whose characters do not all convert is kind '#' with value 0; a
// number too large for a double raises TArithFault (overflow).
bool ScanToken(std::string_view tokens, std::size_t position, TScannedToken& token);

// Compiles the equation. On success ErrorText is set empty and the program is
// delivered. On failure ErrorText holds Messages::BadNumber (a number that
// does not convert) or Messages::BadExpression (a refused text, a ")" without
// "(", an operator or function without its operand, more than
// MaxProgramEntries program entries or more than MaxPendingOperators pending
// operators) and the program returned holds only end tags; it must not be
// run. The first failure in reading order decides. A number beyond the
// double range raises TArithFault (overflow) and leaves ErrorText unchanged.
// Surplus operands ('2x') are no compile error: the evaluator refuses the
// program.
TPostfixProgram CompilePostfix(std::string text, std::string& ErrorText);

// For each slot of a compiled program, the byte offset into the equation text
// of the character its token began with (a function: the first letter of its
// name; an operator: the operator). Slots past the program's end hold 0.
using TSlotSources = std::array<std::size_t, PostfixSlots>;

// CompilePostfix with the failure as a value: error is reset, and on a
// failure holds the code of the message (Slot and Column stay -1) and the
// program holds only end tags. sources, when given, as above.
TPostfixProgram CompileProgram(std::string text, TEngineError& error, TSlotSources* sources = nullptr);

// The code of CompileMessage's message, None when the text compiles.
TMessageCode CompileCode(std::string text);

// The message CompilePostfix leaves for the text, nullptr when it compiles
// (surplus operands included). Numbers are checked but not converted: this
// raises no fault.
const char* CompileMessage(std::string text);

// True when the text is an equation of the language: it compiles and its
// program ends with exactly one value, so that only a domain error or a fault
// can stop its evaluation. Numbers are checked but not converted to doubles:
// this raises no fault, and a number beyond the doubles counts as a number.
bool IsEquation(std::string text);
