#pragma once
// The value-level logic of if(P, a, b) over a box. A truth is one of three
// enclosures: [1,1] where it holds at every point of the box, [0,0] where it
// fails at every point, [0,1] where neither is certain. A comparison holds on
// the box only where both sides are defined on all of it, and fails where it
// fails at every point where its sides are defined (also where they are
// defined nowhere): at a point where a side is undefined it reads as false.
// So a truth is defined on the whole box, and continuous there unless [0,1].
#include "engine/operation_table.h"
#include "interval/enclosure.h"

enum class TTruth : unsigned char { False, True, Unknown };

// What a value reads as to a connective or to if: true where it is nonzero at
// every point of the box (defined on all of it), false where it is 0 wherever
// defined. Comparisons give only 1 and 0.
TTruth TruthOf(const TEnclosure& value);

TEnclosure EncloseTruth(TTruth truth);

// A comparison row (IsLess ... IsEqual) on its two sides, or AND, OR, NOT (a
// alone) on truths.
TEnclosure ApplyLogic(TOp op, const TEnclosure& a, const TEnclosure& b);

// if(condition, then, otherwise): the then-part's enclosure as it is where
// the condition holds on the box, the else-part's where it fails; otherwise
// the pieces of both, not continuous on the box.
TEnclosure Choose(const TEnclosure& condition, const TEnclosure& then, const TEnclosure& otherwise);
