#pragma once
// Reading the four bounds and the equation for one Start.
#include <optional>
#include <string>
#include <string_view>

#include "panel_inputs.h"

class TDraw2D;

// A bound text: blanks around it ignored; empty reads 0; otherwise it must be
// wholly a decimal number ([sign] digits [. digits] [E|e [sign] digits], a
// digit on at least one side of the point). Returns nothing for any other
// text. The value is converted in extended precision and returned unrounded,
// so a text beyond the double range gives a value beyond it, without a fault:
// storing it (StoreDouble, as ReadInputs does) raises the overflow.
std::optional<long double> ReadBound(std::string_view text);

// Stores XMin, XMax, YMin, YMax and EquationText. Returns false, changing
// nothing, when a bound text is not a number (the caller shows
// "Chybne cislo"). An overflowing bound raises TArithFault with the bounds
// before it already stored.
bool ReadInputs(const TPanelInputs& inputs, TDraw2D& Draw2D, std::string& EquationText);
