#pragma once
// Every text the system shows about a failure, spelled once. The Czech texts
// are held in UTF-8; the compiler's two messages carry no diacritics and the
// evaluator's "Chybný výraz" is a different text from the compiler's.
namespace Messages {

// Normalizer and compiler.
inline constexpr const char* BadExpression = "Chybny vyraz";
inline constexpr const char* BadNumber = "Chybne cislo";

// Evaluator.
inline constexpr const char* EvalBadExpression = "Chybný výraz";
inline constexpr const char* DivisionByZero = "Dělení nulou";
inline constexpr const char* BadPowerBase = "Nepřípustný základ reálné mocniny";
inline constexpr const char* BadLogArgument = "Nepřípustný argument logaritmu";
inline constexpr const char* UndefinedTangent = "Nedefinovaný tangens";
inline constexpr const char* NegativeSqrtArgument = "Záporný argument odmocniny";
inline constexpr const char* BadArcsinArgument = "Nepřípustný argument arcsin";
inline constexpr const char* BadArccosArgument = "Nepřípustný argument arccos";
inline constexpr const char* BadFactorialArgument = "Nepřípustný argument faktoriálu";

// Arithmetic faults; the fault box adds a full stop.
inline constexpr const char* FaultOverflow = "Floating point overflow";
inline constexpr const char* FaultDivisionByZero = "Floating point division by zero";
inline constexpr const char* FaultInvalidOperation = "Invalid floating point operation";

} // namespace Messages
