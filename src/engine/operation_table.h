#pragma once
// The operations of the equation language, listed once: every stage reads
// them from here (the normalizer their names and letters, the compiler their
// arity and precedence, the evaluators their domain messages, the preparation
// which ones are costly or run in blocks, the interval and exact forms which
// ones they know). Adding an operation is a row here; its point kernel and its
// case in Operations::Apply (operations.h; a Block row also in ApplyEach);
// its interval kernel, jumps and operand slopes with their entry in the
// kernel table of interval/elementary.cpp; and its tests. No other file names
// it. Only a new kind of domain failure adds a message (messages.h) and that
// message's translation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/messages.h"

// One-byte codes of the token string, carried into the program as tags: the
// operators stand for themselves, negation and the functions have a code
// each, contiguous from Negation to the last function.
namespace Token {
inline constexpr unsigned char Negation = 0xC7;
inline constexpr unsigned char Sin = 0xC8;
inline constexpr unsigned char Cos = 0xC9;
inline constexpr unsigned char Exp = 0xCA;
inline constexpr unsigned char Ln = 0xCB;
inline constexpr unsigned char ArcTan = 0xCC;
inline constexpr unsigned char Tan = 0xCD;
inline constexpr unsigned char Sqr = 0xCE;
inline constexpr unsigned char Sqrt = 0xCF;
inline constexpr unsigned char Abs = 0xD0;
inline constexpr unsigned char ArcSin = 0xD1;
inline constexpr unsigned char ArcCos = 0xD2;
inline constexpr unsigned char Fa = 0xD3;
inline constexpr unsigned char Sinh = 0xD4;
inline constexpr unsigned char Cosh = 0xD5;
inline constexpr unsigned char Tanh = 0xD6;
inline constexpr unsigned char ArSinh = 0xD7;
inline constexpr unsigned char ArCosh = 0xD8;
inline constexpr unsigned char ArTanh = 0xD9;
inline constexpr unsigned char Log = 0xDA;
inline constexpr unsigned char LogBase = 0xDB;
inline constexpr unsigned char Cbrt = 0xDC;
inline constexpr unsigned char Sign = 0xDD;
inline constexpr unsigned char Floor = 0xDE;
inline constexpr unsigned char Ceil = 0xDF;
inline constexpr unsigned char Mod = 0xE0;
inline constexpr unsigned char Min = 0xE1;
inline constexpr unsigned char Max = 0xE2;
inline constexpr unsigned char ArcTan2 = 0xE3;
// The value-level logic of if(P, a, b): comparisons give 1 or 0, the
// connectives read 0 as false and anything else as true.
inline constexpr unsigned char IsLess = 0xE4;
inline constexpr unsigned char IsLessEqual = 0xE5;
inline constexpr unsigned char IsGreater = 0xE6;
inline constexpr unsigned char IsGreaterEqual = 0xE7;
inline constexpr unsigned char IsEqual = 0xE8;
inline constexpr unsigned char And = 0xE9;
inline constexpr unsigned char Or = 0xEA;
inline constexpr unsigned char Not = 0xEB;
inline constexpr unsigned char If = 0xEC;
} // namespace Token

// The operations in the order of the table. WholePower is no operation of the
// language: the prepared form's power by a constant whole exponent, kept last.
enum class TOp : std::uint8_t {
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  Negate,
  Sin,
  Cos,
  Exp,
  Ln,
  ArcTan,
  Tan,
  Sqr,
  Sqrt,
  Abs,
  ArcSin,
  ArcCos,
  Factorial,
  Sinh,
  Cosh,
  Tanh,
  ArSinh,
  ArCosh,
  ArTanh,
  Log,
  LogBase,
  Cbrt,
  Sign,
  Floor,
  Ceil,
  Mod,
  Min,
  Max,
  ArcTan2,
  IsLess,
  IsLessEqual,
  IsGreater,
  IsGreaterEqual,
  IsEqual,
  And,
  Or,
  Not,
  If,
  WholePower,
};

// The compiler's precedence classes (compiler.cpp holds which pops which).
enum class TPrecedence : std::uint8_t { OpenParen, Additive, Multiplicative, Power, Negation, Function };

namespace OpFlag {
inline constexpr unsigned Costly = 1u << 0; // a one-operand call into the mathematics library: its result is remembered
inline constexpr unsigned Block = 1u << 1;  // runs over a block of points at once (block_kernels.h); never raises
inline constexpr unsigned IntervalForm = 1u << 2; // has an interval form (interval/interval_program.cpp)
inline constexpr unsigned Rational = 1u << 3;     // exact on fractions (certify/exact_corners.cpp)
inline constexpr unsigned Variadic = 1u << 4;     // a function of two or more arguments, a left chain of its row
inline constexpr unsigned Jumps = 1u << 5;        // jumps somewhere: a sign change across it is no zero
// Value-level logic: only the interval form runs it; every other walk of a
// program refuses it as ill formed (program_shape.h).
inline constexpr unsigned Logic = 1u << 6;
} // namespace OpFlag

struct TOperation {
  TOp Op;
  std::string_view Name; // as written in the equation, capitals; "" for the operator signs and negation
  unsigned char Tag;     // the token and program tag
  int Arity;             // 1 or 2; 3 for IF (condition, then, else)
  TPrecedence Class;
  TMessageCode Domain; // the message of a failed domain test; None where there is none
  unsigned Flags;
};

namespace OperationTable {

using enum TOp;
using namespace OpFlag;
using M = TMessageCode;
using P = TPrecedence;

// Indexed by TOp. The names' order is the lookup order of FunctionNames.
inline constexpr TOperation Entries[] = {
    {Add, "", '+', 2, P::Additive, M::None, Block | IntervalForm | Rational},
    {Subtract, "", '-', 2, P::Additive, M::None, Block | IntervalForm | Rational},
    {Multiply, "", '*', 2, P::Multiplicative, M::None, Block | IntervalForm | Rational},
    {Divide, "", '/', 2, P::Multiplicative, M::DivisionByZero, Block | IntervalForm | Rational},
    {Power, "", '^', 2, P::Power, M::BadPowerBase, IntervalForm | Rational},
    {Negate, "", Token::Negation, 1, P::Negation, M::None, Block | IntervalForm | Rational},
    {Sin, "SIN", Token::Sin, 1, P::Function, M::None, Costly | IntervalForm},
    {Cos, "COS", Token::Cos, 1, P::Function, M::None, Costly | IntervalForm},
    {Exp, "EXP", Token::Exp, 1, P::Function, M::None, Costly | IntervalForm},
    {Ln, "LN", Token::Ln, 1, P::Function, M::BadLogArgument, Costly | IntervalForm},
    {ArcTan, "ARCTAN", Token::ArcTan, 1, P::Function, M::None, Costly | IntervalForm},
    {Tan, "TAN", Token::Tan, 1, P::Function, M::UndefinedTangent, Costly | IntervalForm},
    {Sqr, "SQR", Token::Sqr, 1, P::Function, M::None, IntervalForm | Rational},
    {Sqrt, "SQRT", Token::Sqrt, 1, P::Function, M::NegativeSqrtArgument, Costly | IntervalForm},
    {Abs, "ABS", Token::Abs, 1, P::Function, M::None, Block | IntervalForm | Rational},
    {ArcSin, "ARCSIN", Token::ArcSin, 1, P::Function, M::BadArcsinArgument, Costly | IntervalForm},
    {ArcCos, "ARCCOS", Token::ArcCos, 1, P::Function, M::BadArccosArgument, Costly | IntervalForm},
    {Factorial, "FA", Token::Fa, 1, P::Function, M::BadFactorialArgument, IntervalForm | Rational},
    {Sinh, "SINH", Token::Sinh, 1, P::Function, M::None, Costly | IntervalForm},
    {Cosh, "COSH", Token::Cosh, 1, P::Function, M::None, Costly | IntervalForm},
    {Tanh, "TANH", Token::Tanh, 1, P::Function, M::None, Costly | IntervalForm},
    {ArSinh, "ASINH", Token::ArSinh, 1, P::Function, M::None, Costly | IntervalForm},
    {ArCosh, "ACOSH", Token::ArCosh, 1, P::Function, M::BadAcoshArgument, Costly | IntervalForm},
    {ArTanh, "ATANH", Token::ArTanh, 1, P::Function, M::BadAtanhArgument, Costly | IntervalForm},
    {Log, "LOG", Token::Log, 1, P::Function, M::BadLogArgument, Costly | IntervalForm},
    {LogBase, "LOG", Token::LogBase, 2, P::Function, M::BadLogBase, IntervalForm},
    {Cbrt, "CBRT", Token::Cbrt, 1, P::Function, M::None, Costly | IntervalForm},
    {Sign, "SGN", Token::Sign, 1, P::Function, M::None, Block | IntervalForm | Jumps},
    {Floor, "FLOOR", Token::Floor, 1, P::Function, M::None, Block | IntervalForm | Jumps},
    {Ceil, "CEIL", Token::Ceil, 1, P::Function, M::None, Block | IntervalForm | Jumps},
    {Mod, "MOD", Token::Mod, 2, P::Function, M::DivisionByZero, Block | IntervalForm | Jumps},
    {Min, "MIN", Token::Min, 2, P::Function, M::None, Block | IntervalForm | Variadic},
    {Max, "MAX", Token::Max, 2, P::Function, M::None, Block | IntervalForm | Variadic},
    {ArcTan2, "ATAN2", Token::ArcTan2, 2, P::Function, M::BadAtan2Argument, IntervalForm | Jumps},
    {IsLess, "", Token::IsLess, 2, P::Function, M::None, IntervalForm | Jumps | Logic},
    {IsLessEqual, "", Token::IsLessEqual, 2, P::Function, M::None, IntervalForm | Jumps | Logic},
    {IsGreater, "", Token::IsGreater, 2, P::Function, M::None, IntervalForm | Jumps | Logic},
    {IsGreaterEqual, "", Token::IsGreaterEqual, 2, P::Function, M::None, IntervalForm | Jumps | Logic},
    {IsEqual, "", Token::IsEqual, 2, P::Function, M::None, IntervalForm | Jumps | Logic},
    {And, "", Token::And, 2, P::Function, M::None, IntervalForm | Jumps | Logic},
    {Or, "", Token::Or, 2, P::Function, M::None, IntervalForm | Jumps | Logic},
    {Not, "", Token::Not, 1, P::Function, M::None, IntervalForm | Jumps | Logic},
    {If, "IF", Token::If, 3, P::Function, M::None, IntervalForm | Jumps | Logic},
};

inline constexpr std::size_t Count = std::size(Entries);

constexpr const TOperation& Of(TOp op) { return Entries[static_cast<std::size_t>(op)]; }

// The operations that have any of the flags, one bit per TOp. Written as one
// expression rather than a loop, so that the compiler reduces it to a
// constant for a flag known where it is called.
constexpr std::uint64_t FlagMask(unsigned flag) {
  const auto bits = [flag]<std::size_t... I>(std::index_sequence<I...>) {
    return (((Entries[I].Flags & flag) != 0 ? std::uint64_t{1} << I : std::uint64_t{0}) | ...);
  };
  return bits(std::make_index_sequence<Count>{});
}

// Whether the operation has any of the flags: a shift of the mask, which a
// hot loop makes without reading the table. WholePower, past the table's
// last row, has none.
constexpr bool Has(TOp op, unsigned flag) { return ((FlagMask(flag) >> static_cast<unsigned>(op)) & 1u) != 0; }
static_assert(static_cast<unsigned>(TOp::WholePower) < 64, "one bit of the mask per TOp");

// For each tag, 1 + the index of its operation, or 0 for a tag that is none.
inline constexpr std::array<std::uint8_t, 256> TagIndex = [] {
  std::array<std::uint8_t, 256> index{};
  for (std::size_t i = 0; i < Count; ++i) index[Entries[i].Tag] = static_cast<std::uint8_t>(i + 1);
  return index;
}();

// The operation of a tag, nullptr for a tag that is none.
constexpr const TOperation* ByTag(unsigned char tag) {
  const std::uint8_t index = TagIndex[tag];
  return index == 0 ? nullptr : &Entries[index - 1];
}

// The operation written as this name, nullptr for any other word.
constexpr const TOperation* ByName(std::string_view name) {
  for (const TOperation& entry : Entries)
    if (!entry.Name.empty() && entry.Name == name) return &entry;
  return nullptr;
}

// The rows of the described language end with FA. The described normalizer
// knows only their names (normalizer.h); the rows after them are read by the
// front end alone.
inline constexpr std::size_t DescribedCount = static_cast<std::size_t>(TOp::Factorial) + 1;

// The number of named operations (the functions) of the described language.
inline constexpr std::size_t NamedCount = [] {
  std::size_t named = 0;
  for (std::size_t i = 0; i < DescribedCount; ++i) named += Entries[i].Name.empty() ? 0u : 1u;
  return named;
}();

// Further names of functions, in capitals, read by the front end only.
struct TAlias {
  std::string_view Name;
  TOp Op;
};
inline constexpr TAlias Aliases[] = {{"ASIN", ArcSin},   {"ACOS", ArcCos},   {"ATAN", ArcTan}, {"ARSINH", ArSinh},
                                     {"ARCOSH", ArCosh}, {"ARTANH", ArTanh}, {"SIGN", Sign}};

// The name of a function, in capitals, with an alias read as its row's name.
constexpr std::string_view CanonicalName(std::string_view name) {
  for (const TAlias& alias : Aliases)
    if (alias.Name == name) return Of(alias.Op).Name;
  return name;
}

// Whether the name (in capitals) is a function's, of any arity.
constexpr bool IsFunctionName(std::string_view name) {
  name = CanonicalName(name);
  for (const TOperation& entry : Entries)
    if (!entry.Name.empty() && entry.Name == name) return true;
  return false;
}

// The function written as this name (in capitals, or an alias) that takes
// this many arguments, nullptr if there is none. Rows that share a name
// differ in their arity; a Variadic row takes its arity or more, applied as a
// chain from the left.
constexpr const TOperation* FunctionByName(std::string_view name, int arguments) {
  name = CanonicalName(name);
  for (const TOperation& entry : Entries) {
    if (entry.Name.empty() || entry.Name != name) continue;
    if (entry.Arity == arguments || ((entry.Flags & Variadic) != 0 && arguments > entry.Arity)) return &entry;
  }
  return nullptr;
}

constexpr bool Consistent() {
  for (std::size_t i = 0; i < Count; ++i)
    if (static_cast<std::size_t>(Entries[i].Op) != i || Entries[i].Arity < 1 ||
        Entries[i].Arity > ((Entries[i].Flags & Logic) != 0 ? 3 : 2))
      return false;
  return static_cast<std::size_t>(TOp::WholePower) == Count && Count < 64;
}
static_assert(Consistent(), "the table's rows must follow TOp");

} // namespace OperationTable

namespace Token {
constexpr bool IsNegationOrFunction(unsigned char c) {
  const TOperation* op = OperationTable::ByTag(c);
  return op && op->Arity == 1;
}
} // namespace Token
