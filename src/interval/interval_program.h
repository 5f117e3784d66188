#pragma once
// The equation over a box: the compiled program run on enclosures instead of
// doubles, with the engine's meaning of every operation taken over the reals.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/operation_table.h"
#include "engine/postfix.h"
#include "engine/variables.h"
#include "interval/enclosure.h"
#include "interval/gradient.h"

// What one run of the program over a box leaves behind: the box and every
// step's enclosure, so that the mean value form builds on them instead of
// running the program over the box again. Also the mean value form's own
// room. One per thread; reused from box to box, it allocates only when a
// longer program comes.
struct TIntervalTape {
  TInterval X, Y;
  std::vector<TEnclosure> Values;
  std::vector<TEnclosure> Centre;
  std::vector<TDual> Duals;
  std::vector<unsigned char> Broken; // of a program with if: the steps without derivatives
};

// The enclosure of an operator's or function's result: a and b are the left
// and right operand of an operator, a alone the operand of a one-operand code.
// A tag that is neither, or whose operation has no interval form, gives an
// enclosure of nothing; so does IF, whose three operands only the program
// passes (interval/logic.h).
TEnclosure ApplyOperation(unsigned char tag, const TEnclosure& a, const TEnclosure& b);

// The same by the table's operation.
TEnclosure ApplyOperation(TOp op, const TEnclosure& a, const TEnclosure& b);

class TIntervalProgram {
public:
  // Takes the parameters T, R, S, Z, K and N from params; VarX and VarY are
  // ignored. A program that the evaluator would refuse as ill-formed (an
  // operand missing or left over, an unknown tag, no end) is defined nowhere.
  // Unlike the evaluator, it runs the value-level logic of if(P, a, b).
  TIntervalProgram(const TPostfixProgram& program, const TVariables& params);

  // The same from a run of slots, such as a compact program's; a run with no
  // end tag is defined nowhere.
  TIntervalProgram(std::span<const TPostfixSlot> program, const TVariables& params);

  // Every value f takes at a point of the box x × y where it is defined, with
  // whether it is defined and continuous on the whole box. Never raises.
  TEnclosure Evaluate(const TInterval& x, const TInterval& y) const;

  // The same, keeping the run on the tape for MeanValue.
  TEnclosure Evaluate(const TInterval& x, const TInterval& y, TIntervalTape& tape) const;

  // The mean value form of f over the box around its centre, a second
  // enclosure of f's values there that is tighter on small boxes. False where
  // some part of f is not continuous with bounded derivatives on the box.
  bool MeanValue(const TInterval& x, const TInterval& y, TInterval& result) const;

  // The same over the box of the run the tape holds, which must come from
  // this program's Evaluate.
  bool MeanValue(TIntervalTape& tape, TInterval& result) const;

private:
  enum class TStepKind : unsigned char { Constant, VariableX, VariableY, Operation };
  struct TStep {
    TStepKind Kind;
    TOp Op;               // of an operation
    unsigned char Arity;  // of an operation: 1, 2 or 3
    Extended Value;       // of a constant or parameter
    std::uint32_t Left;   // of an operation: the steps giving its operands,
    std::uint32_t Right;  // both the same for one operand,
    std::uint32_t Middle; // and IF's then-part between them
  };
  bool DerivedAt(const TStep& step, const TEnclosure& value, TIntervalTape& tape) const;

  std::vector<TStep> Steps_;
  std::size_t Depth_ = 0; // the most values the steps hold at once
  bool WellFormed_ = false;
  bool Chooses_ = false; // holds an if, whose branch not taken may lack derivatives
};
