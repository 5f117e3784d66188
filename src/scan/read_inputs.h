#pragma once
// Reading the four bounds and the equation for one Start.
#include <optional>
#include <string>
#include <string_view>

#include "scan/curve.h"
#include "scan/panel_inputs.h"

// A bound text: blanks around it ignored; empty reads 0; otherwise it must be
// wholly a decimal number ([sign] digits [. digits] [E|e [sign] digits], a
// digit on at least one side of the point). Returns nothing for any other
// text. The value is converted in extended precision and returned unrounded,
// so a text beyond the double range gives a value beyond it, without a fault:
// storing it (StoreDouble, as StoreStart does) raises the overflow.
std::optional<long double> ReadBound(std::string_view text);

// For a bound text that ReadBound refuses: the column (from 0) of the first
// character at which it can no longer begin a number ReadBound accepts, or its
// length when it ends too early. -1 for a text ReadBound accepts. Every
// character before the column is ASCII, so the column is also a byte offset.
int BoundErrorColumn(std::string_view text);

// The first bound text, in the order EditX1, EditX2, EditY1, EditY2 (0 to 3),
// for which StoreStart refuses the Start; -1 when it refuses none.
int FirstBadBound(const TPanelInputs& inputs);

// The four bounds stored as doubles into xMin, xMax, yMin and yMax, and the
// equation text into `equation`. Every text is checked before anything is
// stored: false, changing nothing, when a bound text is not a number (the
// caller shows "Chybne cislo"). The bounds are then stored one by one, so an
// overflowing bound raises TArithFault with the bounds before it stored.
bool StoreStart(const TPanelInputs& inputs, double& xMin, double& xMax, double& yMin, double& yMax,
                std::string& equation);

// The window and the equation of one Start.
struct TStartText {
  TWindow Window;
  std::string Equation;
};

// The four bounds stored as doubles, and the equation text. Nothing when a
// bound text is not a number (the caller shows "Chybne cislo"); an
// overflowing bound raises TArithFault.
std::optional<TStartText> ReadStart(const TPanelInputs& inputs);
