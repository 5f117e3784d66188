/*
 * Works out comparisons, connectives and the choice of a branch in three-valued logic. Compare
 * tests the operands' pieces pair by pair, TruthOf reads a whole enclosure, and EncloseTruth turns
 * the outcome back into an enclosure that a later connective or Choose can read again. Unknown is
 * the answer wherever neither certainty is proved.
 */
#include "interval/logic.h"

namespace {

// Whether the comparison holds, and whether it fails, for every pair of values
// of two pieces.
struct TPieceComparison {
  bool Holds;
  bool Fails;
};

// Both flags stay false when the bounds decide nothing: for [1,2] and [2,3], IsLess gives neither,
// as 2 < 2 and 1 >= 3 both fail, while IsLessEqual holds by 2 <= 2.
TPieceComparison ComparePieces(TOp op, const TInterval& p, const TInterval& q) {
  switch (op) {
  case TOp::IsLess: return {p.Hi < q.Lo, p.Lo >= q.Hi};
  case TOp::IsLessEqual: return {p.Hi <= q.Lo, p.Lo > q.Hi};
  case TOp::IsGreater: return {p.Lo > q.Hi, p.Hi <= q.Lo};
  case TOp::IsGreaterEqual: return {p.Lo >= q.Hi, p.Hi < q.Lo};
  // Equality is certain only between two equal single points; [1,2] against itself stays
  // undecided, since the two values may differ.
  default: return {p.Lo == p.Hi && q.Lo == q.Hi && p.Lo == q.Lo, p.Hi < q.Lo || q.Hi < p.Lo};
  }
}

TTruth Compare(TOp op, const TEnclosure& a, const TEnclosure& b) {
  if (a.Count == 0 || b.Count == 0) return TTruth::False;
  // A side undefined somewhere on the box rules out True but not False, because undefined points
  // read as false.
  bool holds = a.Defined && b.Defined, fails = true;
  for (std::size_t i = 0; i < a.Count; ++i)
    for (std::size_t j = 0; j < b.Count; ++j) {
      const TPieceComparison pair = ComparePieces(op, a.Pieces[i], b.Pieces[j]);
      holds = holds && pair.Holds;
      fails = fails && pair.Fails;
    }
  return holds ? TTruth::True : fails ? TTruth::False : TTruth::Unknown;
}

// One False settles the result even beside Unknown.
TTruth Both(TTruth a, TTruth b) {
  if (a == TTruth::False || b == TTruth::False) return TTruth::False;
  return a == TTruth::True && b == TTruth::True ? TTruth::True : TTruth::Unknown;
}

TTruth Either(TTruth a, TTruth b) {
  if (a == TTruth::True || b == TTruth::True) return TTruth::True;
  return a == TTruth::False && b == TTruth::False ? TTruth::False : TTruth::Unknown;
}

TTruth Negated(TTruth a) {
  return a == TTruth::True ? TTruth::False : a == TTruth::False ? TTruth::True : TTruth::Unknown;
}

} // namespace

TTruth TruthOf(const TEnclosure& value) {
  // Starting from true makes an enclosure without pieces read as False.
  bool zeroOnly = true;
  for (std::size_t i = 0; i < value.Count; ++i)
    zeroOnly = zeroOnly && value.Pieces[i].Lo == 0 && value.Pieces[i].Hi == 0;
  if (zeroOnly) return TTruth::False;
  return value.Defined && !value.MayBeZero() ? TTruth::True : TTruth::Unknown;
}

TEnclosure EncloseTruth(TTruth truth) {
  switch (truth) {
  case TTruth::True: return Enclose(Interval::Point(1.0L));
  case TTruth::False: return Enclose(Interval::Point(0.0L));
  case TTruth::Unknown: break;
  }
  TEnclosure unknown = Enclose({0.0L, 1.0L});
  // The truth may switch between 0 and 1 inside the box.
  unknown.Continuous = false;
  return unknown;
}

TEnclosure ApplyLogic(TOp op, const TEnclosure& a, const TEnclosure& b) {
  switch (op) {
  case TOp::And: return EncloseTruth(Both(TruthOf(a), TruthOf(b)));
  case TOp::Or: return EncloseTruth(Either(TruthOf(a), TruthOf(b)));
  case TOp::Not: return EncloseTruth(Negated(TruthOf(a)));
  case TOp::IsLess:
  case TOp::IsLessEqual:
  case TOp::IsGreater:
  case TOp::IsGreaterEqual:
  case TOp::IsEqual: return EncloseTruth(Compare(op, a, b));
  default: return TPieceList().Finish(false, false);
  }
}

TEnclosure Choose(const TEnclosure& condition, const TEnclosure& then, const TEnclosure& otherwise) {
  switch (TruthOf(condition)) {
  case TTruth::True: return then;
  case TTruth::False: return otherwise;
  case TTruth::Unknown: break;
  }
  TPieceList both;
  for (std::size_t i = 0; i < then.Count; ++i) both.Add(then.Pieces[i]);
  for (std::size_t i = 0; i < otherwise.Count; ++i) both.Add(otherwise.Pieces[i]);
  both.Jumps();
  // Either branch may be taken somewhere on the box, so both must be defined.
  return both.Finish(then.Defined && otherwise.Defined, false);
}
