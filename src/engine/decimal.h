#pragma once
// Decimal text to an extended real, the same under every C locale (the GUI
// runs with the user's locale, whose decimal separator may not be ".").
#include <cstddef>
#include <string_view>

// Converts the longest prefix of text that is a decimal number (digits, an
// optional ".", an optional exponent "E"/"e" with optional sign and digits).
// Returns how many characters it used, 0 when no number starts the text. A
// value beyond the extended range comes back as an infinity; one below it as 0.
std::size_t ParseDecimal(std::string_view text, long double& value);
