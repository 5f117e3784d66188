// The operation table drives every stage: for each row, the normalizer reads
// its name, the compiler places it, the point kernel computes it, the
// interval form encloses it and its domain test gives the row's message.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/arith_fault.h"
#include "engine/compiler.h"
#include "engine/evaluation.h"
#include "engine/evaluator.h"
#include "engine/normalizer.h"
#include "engine/operation_table.h"
#include "interval/interval_program.h"

namespace {

// The operation written over x (and y for an operator).
std::string Written(const TOperation& operation) {
  if (operation.Arity == 2) return std::string("x") + static_cast<char>(operation.Tag) + "y";
  if (operation.Name.empty()) return "-x";
  return std::string(operation.Name) + "(x)";
}

// Values that reach every row's domain failure and every row's values.
constexpr double Samples[] = {-3, -0.5, 0, 0.5, 2, 3, std::numbers::pi / 2};

TEST(OperationTable, EveryRowReachesEveryStage) {
  for (const TOperation& operation : OperationTable::Entries) {
    SCOPED_TRACE(Written(operation));
    EXPECT_EQ(OperationTable::ByTag(operation.Tag), &operation);
    if (!operation.Name.empty()) {
      EXPECT_EQ(OperationTable::FunctionByName(operation.Name, operation.Arity), &operation);
    }

    // The point forms refuse the value-level logic; logic_test.cpp holds it.
    if (OperationTable::Has(operation.Op, OpFlag::Logic)) continue;

    // The described language writes its own rows; the others are placed by hand.
    std::string message;
    TPostfixProgram program;
    if (&operation < OperationTable::Entries + OperationTable::DescribedCount) {
      program = CompilePostfix(Written(operation), message);
    } else {
      program.fill({Token::End, 0.0});
      program[0] = {static_cast<unsigned char>(VariableTable[0].Letter), 0.0};
      program[1] = {static_cast<unsigned char>(VariableTable[1].Letter), 0.0};
      program[static_cast<std::size_t>(operation.Arity)] = {operation.Tag, 0.0};
    }
    ASSERT_EQ(message, "");
    EXPECT_EQ(program[static_cast<std::size_t>(operation.Arity)].Tag, operation.Tag); // x y op, or x op

    bool computed = false, failedDomain = false;
    for (double x : Samples)
      for (double y : Samples) {
        const TVariables at{.VarX = x, .VarY = y};
        TEngineError error;
        double value = 0.0;
        try {
          value = EvaluateProgram(at, program, error);
        } catch (const TArithFault&) { continue; }
        if (error.Failed()) {
          // The row's message, at the operation's slot.
          EXPECT_EQ(error.Code, operation.Domain);
          EXPECT_EQ(MessageEntry(error.Code).Kind, TMessageKind::Domain);
          EXPECT_EQ(error.Slot, operation.Arity);
          failedDomain = true;
          continue;
        }
        computed = true;
        const TEnclosure a = Enclose(Interval::Point(x)), b = Enclose(Interval::Point(y));
        const TEnclosure enclosed = ApplyOperation(operation.Tag, a, operation.Arity == 2 ? b : a);
        if (!OperationTable::Has(operation.Op, OpFlag::IntervalForm)) {
          EXPECT_EQ(enclosed.Count, 0);
          continue;
        }
        // The enclosure holds the exact value; the point's is rounded to double.
        const long double slack = 0x1p-52L * std::fabs(value);
        ASSERT_GE(enclosed.Count, 1) << x << " " << y;
        EXPECT_LE(enclosed.Hull().Lo - slack, value) << x << " " << y;
        EXPECT_GE(enclosed.Hull().Hi + slack, value) << x << " " << y;
      }
    EXPECT_TRUE(computed);
    EXPECT_EQ(failedDomain, operation.Domain != TMessageCode::None);
    EXPECT_EQ(Evaluation::DomainMessage(operation.Tag),
              operation.Domain == TMessageCode::None ? Messages::EvalBadExpression : MessageText(operation.Domain));
  }
}

// Has answers from the rows' flags, whichever flag is asked for; WholePower,
// which has no row, has none of them.
TEST(OperationTable, HasAnswersFromTheRowsFlags) {
  for (const unsigned flag :
       {OpFlag::Costly, OpFlag::Block, OpFlag::IntervalForm, OpFlag::Rational, OpFlag::Jumps, OpFlag::Logic}) {
    for (const TOperation& operation : OperationTable::Entries)
      EXPECT_EQ(OperationTable::Has(operation.Op, flag), (operation.Flags & flag) != 0)
          << Written(operation) << ", flag " << flag;
    EXPECT_FALSE(OperationTable::Has(TOp::WholePower, flag)) << "flag " << flag;
  }
}

// Each variable is read by the normalizer, the compiler and the evaluator
// from its row.
TEST(VariableTable, EveryLetterReadsItsField) {
  for (const TVariableEntry& variable : VariableTable) {
    SCOPED_TRACE(variable.Letter);
    TVariables at;
    at.*variable.Field = 7.0;
    std::string message;
    EXPECT_EQ(EvaluatePostfix(at, CompilePostfix(std::string(1, variable.Letter), message), message), 7.0);
    EXPECT_EQ(message, "");
  }
}

// The error value carries what the texts dropped: the failing slot and the point.
TEST(EngineError, CarriesCodeSlotAndPoint) {
  TEngineError error;
  const TPostfixProgram program = CompileProgram("x+ln(y)*2", error);
  ASSERT_FALSE(error.Failed());
  const TVariables at{.VarX = 1, .VarY = -1};
  EvaluateProgram(at, program, error);
  EXPECT_EQ(error.Code, TMessageCode::BadLogArgument);
  EXPECT_EQ(error.Slot, 2); // x y ln 2 * +
  EXPECT_EQ(error.Point.VarY, -1.0);
  EXPECT_STREQ(error.Text(), Messages::BadLogArgument);

  CompileProgram("x+", error);
  EXPECT_EQ(error.Code, TMessageCode::BadExpression);
  EXPECT_EQ(CompileCode("1..2"), TMessageCode::BadNumber);
  EXPECT_EQ(MessageCodeOf(Messages::BadNumber), TMessageCode::BadNumber);
  EXPECT_EQ(MessageCodeOf("Floating point overflow."), TMessageCode::None);
}

} // namespace
