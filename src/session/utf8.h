#pragma once
// UTF-8 as the standard defines it: no overlong forms, no surrogates, nothing
// beyond U+10FFFF. A text that is anything else is refused as "not UTF-8
// text" wherever the program checks.
#include <cstddef>
#include <string_view>

// The length (1 to 4) of the well-formed sequence that starts at text[at],
// 0 when none does.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Whether the whole text is well-formed UTF-8.
bool IsUtf8Text(std::string_view text);
