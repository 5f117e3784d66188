#pragma once
// Checks an equation text and rewrites it into the token string: capitals,
// "," as ".", one byte code per function name, 0xC7 for a leading negation,
// a leading "+" dropped.
#include <array>
#include <string>
#include <string_view>
#include <vector>

// The names the lookup knows, indexed from 1 in the text of the equation
// language: entry 1 ("E") is never matched and entry 14 ("PI") is compared by
// itself, outside the lookup.
extern const std::array<std::string_view, 14> FunctionNames;

// Returns the token string, or exactly Messages::BadExpression ("Chybny vyraz")
// when the text is refused (an empty text included). The text is bytes: any
// byte above 0x7F is refused.
std::string NormalizeExpression(std::string text);

// The same, and for each byte of the token string the offset into text of the
// character it stands for (a name's code: the name's first letter). Sources
// is left empty when the text is refused.
std::string NormalizeExpression(std::string text, std::vector<std::size_t>& sources);
