#pragma once
// Random programs and variables for holding the prepared forms against the
// plain interpreter.
#include <array>
#include <cstddef>
#include <numbers>
#include <random>

#include "engine/postfix.h"
#include "engine/variables.h"

// Values that sit on the edges of the domain tests, the power rules and the
// double range, so random programs meet every branch.
const double Interesting[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              2.0,
                              -2.0,
                              3.0,
                              0.5,
                              -0.5,
                              1e-16,
                              1e-15,
                              -1e-15,
                              1.5,
                              2.5,
                              709.0,
                              710.0,
                              1e200,
                              1e300,
                              -1e300,
                              3e9,
                              -3e9,
                              12.0,
                              13.0,
                              171.0,
                              1100.0,
                              -8.0,
                              1e-300,
                              1.0000000000000002,
                              std::numbers::pi / 2,
                              1.0 / 3};

// Every operation of the table.
const auto OperationTags = [] {
  std::array<unsigned char, OperationTable::Count> tags{};
  for (std::size_t i = 0; i < tags.size(); ++i) tags[i] = OperationTable::Entries[i].Tag;
  return tags;
}();

// Tags no program may hold: the one before the first code and the one after the last.
const unsigned char Foreign[] = {'?', 'P', '(', '#', 0x00, 0x01, 0xC6, 0xE4, 'E'};

class TRandomPrograms {
public:
  explicit TRandomPrograms(unsigned seed) : Random_(seed) {}

  double Value() {
    if (Pick(4) == 0) return std::uniform_real_distribution<double>(-4.0, 4.0)(Random_);
    return Interesting[Pick(std::size(Interesting))];
  }

  TVariables Variables() {
    TVariables vars;
    vars.VarX = Value();
    vars.VarY = Value();
    if (Pick(4) == 0) vars.ParamT = Value();
    return vars;
  }

  // Mostly programs the compiler could deliver, sometimes with surplus or
  // missing operands, foreign tags, an early end or no end at all. Most are
  // as long as typed equations are; a quarter run to a few hundred slots,
  // past what an evaluation keeps in its own frame; one in 500 fills every
  // slot, the longest a program can be (each of those costs as much as
  // thousands of short ones).
  TPostfixProgram Program() {
    TPostfixProgram program;
    program.fill({Token::End, 0.0});
    const std::size_t kind = Pick(500);
    const std::size_t length = kind == 0 ? PostfixSlots : kind < 125 ? Pick(600) : Pick(24);
    const bool wellFormed = Pick(2) == 0;
    int depth = 0;
    for (std::size_t i = 0; i < length; ++i) {
      TPostfixSlot& slot = program[i];
      const std::size_t roll = Pick(20);
      if (!wellFormed && roll == 0) {
        slot = {Foreign[Pick(std::size(Foreign))], 0.0};
      } else if (!wellFormed && roll == 1) {
        slot = {Token::End, 0.0};
      } else if (depth == 0 || (depth == 1 && roll < 10) || roll < 6) {
        slot = Pick(2) == 0 ? TPostfixSlot{Token::Number, Value()}
                            : TPostfixSlot{static_cast<unsigned char>("XYXYXYTRSZKN"[Pick(12)]), 0.0};
        ++depth;
      } else {
        const unsigned char tag = OperationTags[Pick(std::size(OperationTags))];
        const int operands = Token::IsNegationOrFunction(tag) ? 1 : 2;
        if (wellFormed && operands > depth) {
          slot = {'X', 0.0};
          ++depth;
          continue;
        }
        slot = {tag, 0.0};
        depth -= operands - 1;
      }
    }
    return program;
  }

  std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(Random_); }

private:
  std::mt19937 Random_;
};
