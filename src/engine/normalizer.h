#pragma once
// Checks an equation text and rewrites it into the token string: capitals,
// "," as ".", one byte code per function name, 0xC7 for a leading negation,
// a leading "+" dropped.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/operation_table.h"

// The names the lookup knows: the first ("E") is never matched, the last
// ("PI") is compared by itself, outside the lookup; between them the names of
// the operation table (operation_table.h), in its order.
extern const std::array<std::string_view, 2 + OperationTable::NamedCount> FunctionNames;

// The token string, or nothing when the text is refused; with sources, as
// below.
std::optional<std::string> NormalizeTokens(std::string text, std::vector<std::size_t>* sources = nullptr);

// Returns the token string, or exactly Messages::BadExpression ("Chybny vyraz")
// when the text is refused (an empty text included). The text is bytes: any
// byte above 0x7F is refused.
std::string NormalizeExpression(std::string text);

// The same, and for each byte of the token string the offset into text of the
// character it stands for (a name's code: the name's first letter). Sources
// is left empty when the text is refused.
std::string NormalizeExpression(std::string text, std::vector<std::size_t>& sources);
