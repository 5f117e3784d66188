#pragma once
// The equation's value over a box with its first and second partial
// derivatives, carried forward through the program operation by operation
// (forward-mode differentiation over intervals). The interval Newton test
// needs the first derivatives of f, and those of f_x and f_y for the points
// where a tangent is horizontal or vertical.
#include <vector>

#include "engine/operation_table.h"
#include "engine/postfix.h"
#include "engine/variables.h"
#include "interval/enclosure.h"
#include "interval/interval.h"

struct TJet {
  TInterval V;  // the value over the box
  TInterval X;  // f_x
  TInterval Y;  // f_y
  TInterval XX; // f_xx
  TInterval XY; // f_xy
  TInterval YY; // f_yy
};

// Whether an operation's result over a box may be differentiated through:
// defined at every point of the box and continuous on it. A jump or a pole
// inside the box fails here, so that no root is ever proven across one.
inline bool DefinedAndContinuous(const TEnclosure& value) { return value.Defined && value.Continuous; }

class TJetProgram {
public:
  // Takes the parameters from params, as TIntervalProgram does. A program the
  // evaluator would refuse as ill-formed fails everywhere.
  TJetProgram(const TPostfixProgram& program, const TVariables& params);

  // The jet of f over the box x × y. False where some operation is not
  // defined and continuous on the whole box, gives more than one interval, or
  // has no bounded derivative there (ABS and SQRT at 0, ARCSIN at ±1, a real
  // power of a base that reaches 0); jet is then unspecified.
  // Without second, only the value and the first derivatives are computed:
  // the second ones are then unspecified.
  bool Evaluate(const TInterval& x, const TInterval& y, TJet& jet, bool second = true) const;

  // The value alone, under the same conditions but the derivatives': false
  // where some operation is not defined and continuous on the whole box or
  // gives more than one interval.
  bool Value(const TInterval& x, const TInterval& y, TInterval& value) const;

private:
  // How much of the jet a run computes.
  enum class TOrder : unsigned char { Value, First, Second };
  bool Run(const TInterval& x, const TInterval& y, TJet& jet, TOrder order) const;
  enum class TStepKind : unsigned char { Constant, VariableX, VariableY, Operation };
  struct TStep {
    TStepKind Kind;
    TOp Op;
    unsigned char Arity;
    Extended Value;
  };
  std::vector<TStep> Steps_;
  std::size_t MostDepth_ = 0; // values on the stack at most
  bool WellFormed_ = false;
};

// The jet of an operation's result from its operands' jets (a alone for a
// one-operand operation) and value, the result's enclosure over the box.
// False where the operation has no bounded derivative on the operands' values.
bool DifferentiateTwice(TOp op, const TJet& a, const TJet& b, const TInterval& value, TJet& result, bool second = true);
