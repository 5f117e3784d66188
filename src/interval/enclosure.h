#pragma once
// What a part of the equation takes over a box: at most two intervals whose
// union holds every value it has at a point of the box where it is defined,
// with two decorations. No interval at all means it is defined nowhere in the
// box. Two intervals let 1/X and TAN across a pole keep the gap around 0
// between their branches.
#include <array>
#include <cstddef>

#include "interval/interval.h"

struct TEnclosure {
  std::array<TInterval, 2> Pieces;
  std::size_t Count; // 0, 1 or 2 pieces, in increasing order and apart
  bool Defined;      // defined at every point of the box
  bool Continuous;   // defined and continuous on the whole box

  bool MayBeZero() const;
  // The smallest interval holding every piece; Entire when there is none.
  TInterval Hull() const;
};

// A constant, a parameter or a variable over the box: one interval, defined
// and continuous.
TEnclosure Enclose(const TInterval& values);

// Up to a handful of intervals that an operation produces from its operands'
// pieces, whether it is defined on every point of them, and whether it may
// jump there (where the operations of the language are defined, they are
// continuous but for the jumps their kernels report).
class TPieceList {
public:
  void Add(const TInterval& piece);
  void Undefined() { Defined_ = false; }
  // The operation is not continuous on the operands' box.
  void Jumps() { Continuous_ = false; }
  // Sorts, joins the overlapping pieces, and joins across the smallest gaps
  // until two are left. Defined and Continuous follow the operands' flags
  // and the operation's own.
  TEnclosure Finish(bool operandsDefined, bool operandsContinuous);

private:
  void Reduce(std::size_t most);
  static constexpr std::size_t Capacity = 8;
  std::array<TInterval, Capacity> Items_;
  std::size_t Count_ = 0;
  bool Defined_ = true;
  bool Continuous_ = true;
};
