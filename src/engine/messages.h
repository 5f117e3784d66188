#pragma once
// Every text the system shows about a failure, spelled once, and the codes the
// engine passes around instead of the texts. The Czech texts are held in
// UTF-8; the compiler's two messages carry no diacritics and the evaluator's
// "Chybný výraz" is a different text from the compiler's.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
inline constexpr const char* BadAcoshArgument = "Nepřípustný argument acosh";
inline constexpr const char* BadAtanhArgument = "Nepřípustný argument atanh";
inline constexpr const char* BadLogBase = "Nepřípustný základ nebo argument logaritmu";
inline constexpr const char* BadAtan2Argument = "Nepřípustný argument atan2";

// Arithmetic faults; the fault box adds a full stop.
inline constexpr const char* FaultOverflow = "Floating point overflow";
inline constexpr const char* FaultDivisionByZero = "Floating point division by zero";
inline constexpr const char* FaultInvalidOperation = "Invalid floating point operation";

// A scan of the desktop program that cannot have the memory it needs; no
// engine message, so it has no code.
inline constexpr const char* ScanOutOfMemory = "Not enough memory for the scan";

} // namespace Messages

// What the engine reports, as a value; the text is looked up only where a
// person reads it.
enum class TMessageCode : std::uint8_t {
  None,
  BadExpression,
  BadNumber,
  EvalBadExpression,
  DivisionByZero,
  BadPowerBase,
  BadLogArgument,
  UndefinedTangent,
  NegativeSqrtArgument,
  BadArcsinArgument,
  BadArccosArgument,
  BadFactorialArgument,
  BadAcoshArgument,
  BadAtanhArgument,
  BadLogBase,
  BadAtan2Argument,
  FaultOverflow,
  FaultDivisionByZero,
  FaultInvalidOperation,
};

enum class TMessageKind : std::uint8_t {
  None,
  Text,   // the text is no equation: the compiler's two and the evaluator's "Chybný výraz"
  Domain, // an operation's domain test failed at a point
  Fault,  // an arithmetic fault
};

struct TMessageEntry {
  TMessageCode Code;
  const char* Text;
  TMessageKind Kind;
  bool CertifiedAvoids; // a certified picture leaves out the points where it arises
};

// Indexed by the code.
inline constexpr TMessageEntry MessageTable[] = {
    {TMessageCode::None, "", TMessageKind::None, false},
    {TMessageCode::BadExpression, Messages::BadExpression, TMessageKind::Text, false},
    {TMessageCode::BadNumber, Messages::BadNumber, TMessageKind::Text, false},
    {TMessageCode::EvalBadExpression, Messages::EvalBadExpression, TMessageKind::Text, false},
    {TMessageCode::DivisionByZero, Messages::DivisionByZero, TMessageKind::Domain, true},
    {TMessageCode::BadPowerBase, Messages::BadPowerBase, TMessageKind::Domain, true},
    {TMessageCode::BadLogArgument, Messages::BadLogArgument, TMessageKind::Domain, true},
    {TMessageCode::UndefinedTangent, Messages::UndefinedTangent, TMessageKind::Domain, true},
    {TMessageCode::NegativeSqrtArgument, Messages::NegativeSqrtArgument, TMessageKind::Domain, true},
    {TMessageCode::BadArcsinArgument, Messages::BadArcsinArgument, TMessageKind::Domain, true},
    {TMessageCode::BadArccosArgument, Messages::BadArccosArgument, TMessageKind::Domain, true},
    {TMessageCode::BadFactorialArgument, Messages::BadFactorialArgument, TMessageKind::Domain, false},
    {TMessageCode::BadAcoshArgument, Messages::BadAcoshArgument, TMessageKind::Domain, true},
    {TMessageCode::BadAtanhArgument, Messages::BadAtanhArgument, TMessageKind::Domain, true},
    {TMessageCode::BadLogBase, Messages::BadLogBase, TMessageKind::Domain, true},
    {TMessageCode::BadAtan2Argument, Messages::BadAtan2Argument, TMessageKind::Domain, true},
    {TMessageCode::FaultOverflow, Messages::FaultOverflow, TMessageKind::Fault, false},
    {TMessageCode::FaultDivisionByZero, Messages::FaultDivisionByZero, TMessageKind::Fault, false},
    {TMessageCode::FaultInvalidOperation, Messages::FaultInvalidOperation, TMessageKind::Fault, false},
};

constexpr const TMessageEntry& MessageEntry(TMessageCode code) { return MessageTable[static_cast<std::size_t>(code)]; }

// The text of a code; "" for None.
constexpr const char* MessageText(TMessageCode code) { return MessageEntry(code).Text; }

// The code whose text this is; None for "" and for any text that is no
// engine message.
constexpr TMessageCode MessageCodeOf(std::string_view text) {
  for (const TMessageEntry& entry : MessageTable)
    if (entry.Code != TMessageCode::None && text == entry.Text) return entry.Code;
  return TMessageCode::None;
}

constexpr TMessageKind MessageKindOf(std::string_view text) { return MessageEntry(MessageCodeOf(text)).Kind; }
