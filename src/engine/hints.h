#pragma once
// Advice for the common slips of people new to the equation language, shown
// after a message and where it points: "write x^2, not x**2".
#include <string>
#include <string_view>

// The hint for a Start that ended with message, its caret at column of the
// typed text (TypedCompileErrorColumn, relation.h); empty when none applies.
// A text message gets the hint of the first slip in the table whose
// characters hold the caret, else the reading's advice for the refusal at
// the caret ("write sin(x)"); a domain message (but the factorial's) the
// advice to draw certified. In English, without the "hint: " prefix.
std::string HintFor(std::string_view typed, const std::string& message, int column);

// What a plain (sign-change) picture of the typed text marks besides its
// zeros, when the text uses a function that jumps (floor, mod, ...): "the
// plain scan marks jumps as it marks poles"; empty for any other text. The
// hosts add how Certified differs.
std::string PlainJumpNote(std::string_view typed);
