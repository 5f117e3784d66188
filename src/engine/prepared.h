#pragma once
// A compiled equation prepared once for many evaluations (the scan evaluates
// the same program 750,000 times). Preparation resolves everything that does
// not depend on the variables: the stack position of every value, which
// operands are variables or constants, whole constant exponents, and whether
// the program is ill-formed. Evaluation is then one pass over the remaining
// operations with nothing allocated.
#include <array>
#include <cstdint>
#include <string>

#include "postfix.h"
#include "variables.h"

class TPreparedPostfix {
public:
  // Evaluates like a program that holds only end tags: "Chybný výraz" (or the
  // compile message left in place by the entry check).
  TPreparedPostfix() = default;
  // Accepts any program, ill-formed ones included; raises nothing.
  explicit TPreparedPostfix(const TPostfixProgram& program);

  // Exactly EvaluatePostfix(vars, program, ErrorText) for the program this
  // was prepared from: the same entry check on ErrorText, the same value bit
  // for bit, the same message and the same TArithFault in the same order.
  double Evaluate(const TVariables& vars, std::string& ErrorText) const;

private:
  // Registers of one evaluation: the variables, then one per stack position,
  // then the constants.
  static constexpr int VariableBase = 0;
  static constexpr int TemporaryBase = 8;
  static constexpr int ConstantBase = TemporaryBase + PostfixSlots;
  static constexpr int RegisterCount = ConstantBase + PostfixSlots;

  // What a step computes: one operation of the tag table, with the whole
  // powers split off so that "X 2 ^" is one product.
  enum class TOpcode : std::uint8_t {
    Add, Subtract, Multiply, Divide, Power, Square, Cube, WholePower,
    Negate, Sin, Cos, Exp, Ln, ArcTan, Tan, Sqrt, Abs, ArcSin, ArcCos, Factorial,
  };

  struct TStep {
    TOpcode Opcode = TOpcode::Add;
    unsigned char Tag = 0;    // the program's tag: names the message of a domain error
    std::uint16_t Target = 0; // registers
    std::uint16_t Left = 0;
    std::uint16_t Right = 0;  // the operand itself again for one-operand codes
    std::int32_t Count = 0;   // the exponent of a whole power
  };

  // How the evaluation ends once every step has run.
  enum class TEnding : std::uint8_t {
    Value,      // exactly one value: the result
    Surplus,    // more than one value: "Chybný výraz", the top value returned
    IllFormed,  // no value, a missing operand, an unknown tag or no end tag
  };

  static TOpcode OpcodeOf(unsigned char tag);
  static TOpcode WholePowerOpcode(std::int32_t n);
  void Emit(const TStep& step) { Steps_[StepCount_++] = step; }
  std::uint16_t AddConstant(double value);
  void EmitOperation(unsigned char tag, int operands, std::array<std::uint16_t, PostfixSlots>& stack, int& depth);

  std::array<TStep, PostfixSlots> Steps_{};
  int StepCount_ = 0;
  std::array<double, PostfixSlots> Constants_{};
  int ConstantCount_ = 0;
  TEnding Ending_ = TEnding::IllFormed;
  std::uint16_t Result_ = 0;
};
