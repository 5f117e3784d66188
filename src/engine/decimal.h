#pragma once
// Decimal text to an extended real, the same under every C locale (the GUI
// runs with the user's locale, whose decimal separator may not be ".").
#include <cstddef>
#include <string_view>

// Converts the longest prefix of text that is a decimal number: an optional
// sign "+" or "-", digits with an optional "." (a digit on at least one side
// of it), then an optional exponent: "E" or "e", an optional sign and at least
// one digit (an "E" without digits is not part of the number). No blanks.
// Returns how many characters it used, 0 when no number starts the text (a
// sign alone is none). A value beyond the extended range comes back as an
// infinity (with its sign); one below it as 0.
std::size_t ParseDecimal(std::string_view text, long double& value);
