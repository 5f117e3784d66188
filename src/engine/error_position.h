#pragma once
// Where in the equation text a message points: a column counted in characters
// from 0, so that a caret or a selection can mark the character that caused
// it. A column one past the last character means the text ended too early.
// Every character before that column belongs to the equation language, which
// is ASCII, so in UTF-8 text the column is also the byte offset.
#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/variables.h"

// The offset of the first character at which text can no longer begin what
// begins accepts: the shortest head for which begins is false ends there, or
// text.size() when every head begins. begins must hold for the empty head and,
// once false, stay false as the head grows; the heads are tried by halving.
std::size_t FirstFailingOffset(std::string_view text, const std::function<bool(std::string_view)>& begins);

// True when some continuation of head makes it an equation (IsEquation,
// compiler.h). Raises nothing.
bool BeginsEquation(std::string_view head);

// For a text that is no equation, the compiler's "Chybny vyraz" and "Chybne
// cislo" and the evaluator's "Chybný výraz" included: the column of the first
// character at which the text can no longer be the beginning of an equation.
// -1 for an equation. Raises nothing.
int CompileErrorColumn(std::string_view text);

// For an equation whose evaluation at the point at ends with a domain
// message: the column of the first character of the operator or function
// whose step raised it: the first one in program order, as the evaluator
// meets them. -1 when that evaluation ends without a domain message or
// faults, or the text does not compile. Raises nothing.
int EvaluationErrorColumn(std::string_view text, const TVariables& at);
