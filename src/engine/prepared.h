#pragma once
// A compiled equation prepared once for many evaluations (the scan evaluates
// the same program 750,000 times). Preparation resolves everything that does
// not depend on the variables: where each operand comes from (a variable, a
// constant or an earlier step), steps on constants alone (computed once,
// unless they fail), whole constant exponents (as products), which operations
// repeat on the same operands (computed once), and whether the
// program is ill-formed. Evaluation is then one pass over the operations with
// nothing allocated and no call but into the mathematics library.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/operation_table.h"
#include "engine/postfix.h"
#include "engine/variables.h"
#include "engine/working_storage.h"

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

  // Exactly Evaluate(points[i], ErrorText) stored into values[i] for i = 0, 1,
  // ... in order, stopping after the first call that leaves a message in
  // ErrorText or raises (a TArithFault propagates, the values before it
  // stored). Returns the number of calls made: all of them, or up to and
  // including the failing one. Evaluates min(points, values) points. Programs
  // of the four operators, whole powers, negation and ABS run each step over
  // a block of points at once, which costs a fraction of separate calls;
  // any other program is evaluated point by point.
  std::size_t EvaluateMany(std::span<const TVariables> points, std::span<double> values, std::string& ErrorText) const;

private:
  friend class TRowProgram; // runs the steps split by what they depend on

  // Registers of one evaluation: the variables, then one per step, then the
  // constants. While the steps are prepared a constant's register is
  // ConstantBase + its index, as the number of steps is not known yet; once
  // they are, every constant is moved to follow the last step
  // (FirstConstant_), so that an evaluation has exactly the registers its
  // program uses.
  static constexpr int VariableBase = 0;
  static constexpr int TemporaryBase = 8;
  static constexpr int ConstantBase = TemporaryBase + PostfixSlots;
  static constexpr int SmallConstantPool = 4;
  // Registers an evaluation holds in its own frame; a larger program's are
  // on the heap.
  static constexpr std::size_t InlineRegisters = 256;
  using TRegisters = TWorkingStorage<double, InlineRegisters>;

  // A block of EvaluateMany: registers as rows of one value per point.
  static constexpr int BlockPoints = 64;
  static constexpr int BlockRows = 64;

  // A step computes one operation of the table (operation_table.h). A power
  // with a whole constant exponent up to UnrolledPowerLimit becomes its
  // products ("X 2 ^" is one multiplication); a larger or negative one is
  // WholePower.
  static constexpr std::int32_t UnrolledPowerLimit = 16;

  struct TStep {
    TOp Opcode = TOp::Add;
    unsigned char Tag = 0;    // the program's tag: names the message of a domain error
    std::uint16_t Target = 0; // registers: a step's target is its own
    std::uint16_t Left = 0;
    std::uint16_t Right = 0; // the operand itself again for one-operand codes
    std::int32_t Count = 0;  // the exponent of a whole power
  };

  // How the evaluation ends once every step has run.
  enum class TEnding : std::uint8_t {
    Value,     // exactly one value: the result
    Surplus,   // more than one value: "Chybný výraz", the top value returned
    IllFormed, // no value, a missing operand, an unknown tag or no end tag
  };

  static bool Apply(const TStep& step, const double& left, const double& right, double& target);
  std::uint16_t AddConstant(double value);
  std::uint16_t UseVariable(int variable);
  std::uint16_t AddOperation(unsigned char tag, std::uint16_t left, std::uint16_t right);
  std::uint16_t AddPowerProducts(std::uint16_t x, std::int32_t n);
  std::uint16_t AddStep(TStep step);
  void Finish(std::size_t depth, std::uint16_t top);
  static bool IsBlockOperation(TOp opcode);

  // The last operand and result of each costly one-operand step during one
  // EvaluateMany: neighbouring corners share their x or y, and a function of
  // the same operand (the same bits) gives the same result.
  struct TStepMemo {
    std::uint64_t Operand;
    double Result;
  };
  using TMemo = TWorkingStorage<TStepMemo, InlineRegisters>; // one per step
  static bool IsCostly(TOp opcode);
  template <bool Remember>
  double Run(const TVariables& vars, std::string& ErrorText, TMemo* memo) const;
  void MoveConstantsAfterSteps();
  // Every register an evaluation uses, and room for SmallConstantPool
  // constants however few there are.
  std::size_t RegisterTotal() const {
    return FirstConstant_ + std::max<std::size_t>(ConstantCount_, SmallConstantPool);
  }
  std::size_t EvaluateEach(std::span<const TVariables> points, std::span<double> values, std::string& ErrorText) const;
  bool EvaluateBlock(std::span<const TVariables> points, std::span<double> values) const;

  // As many as the program needs: a preparation costs nothing per slot it
  // does not use. Constants_ holds ConstantCount_ constants and is never
  // shorter than SmallConstantPool, which Run copies as one block.
  std::vector<TStep> Steps_;
  std::vector<double> Constants_ = std::vector<double>(SmallConstantPool);
  std::size_t ConstantCount_ = 0;
  std::size_t FirstConstant_ = TemporaryBase;   // the register of constant 0, once the steps are prepared
  std::array<std::uint8_t, 8> UsedVariables_{}; // slots of VariableTable
  std::size_t UsedVariableCount_ = 0;
  TEnding Ending_ = TEnding::IllFormed;
  std::uint16_t Result_ = 0;
  bool RunsInBlocks_ = false;
};
