#include "engine/compiler.h"

#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "engine/decimal.h"
#include "engine/evaluation.h"
#include "engine/extended.h"
#include "engine/messages.h"
#include "engine/normalizer.h"
#include "engine/program_shape.h"

namespace {

bool IsDigitOrPoint(unsigned char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool IsBinaryOperator(unsigned char c) {
  const TOperation* operation = OperationTable::ByTag(c);
  return operation && operation->Arity == 2;
}

// Pop sets: which stack tops an incoming token moves to the output before it
// is pushed. Tokens are grouped into the table's precedence classes; each row
// is a set of classes.
using enum TPrecedence;
constexpr int ClassCount = static_cast<int>(Function) + 1;

constexpr unsigned Bit(TPrecedence c) { return 1u << static_cast<unsigned>(c); }

constexpr unsigned PopSet[ClassCount] = {
    /* "("           */ 0,
    /* "+" "-"       */ Bit(Additive) | Bit(Multiplicative) | Bit(Power) | Bit(Negation) | Bit(Function),
    /* "*" "/"       */ Bit(Multiplicative) | Bit(Power) | Bit(Function),
    /* "^"           */ Bit(Power) | Bit(Function),
    /* negation      */ Bit(Additive) | Bit(Multiplicative) | Bit(Power) | Bit(Function),
    /* a function    */ Bit(Function),
};

// Only "(" and the table's operations ever stand on the operator stack.
TPrecedence ClassOf(unsigned char token) {
  const TOperation* operation = OperationTable::ByTag(token);
  return operation ? operation->Class : OpenParen;
}

bool Pops(unsigned char incoming, unsigned char top) {
  return (PopSet[static_cast<int>(ClassOf(incoming))] & Bit(ClassOf(top))) != 0;
}

TPostfixProgram EndTagsOnly() {
  TPostfixProgram program;
  program.fill(TPostfixSlot{Token::End, 0.0});
  return program;
}

// ScanToken up to the storing of a number: its extended value is left in
// value and token.Value stays 0.
bool ReadToken(std::string_view tokens, std::size_t position, TScannedToken& token, long double& value) {
  if (position < 1 || position > tokens.size()) return false;
  const std::size_t start = position - 1;
  const unsigned char c = static_cast<unsigned char>(tokens[start]);
  token.Value = 0.0;
  token.Length = 1;
  if (!IsDigitOrPoint(c)) {
    token.Kind = c;
    return true;
  }
  // An exponent letter and its sign are taken here even though the normalizer
  // never lets one through; the conversion then decides.
  std::size_t i = start + 1;
  while (true) {
    if (i < tokens.size() && tokens[i] == 'E') ++i;
    if (i < tokens.size() && (tokens[i] == '+' || tokens[i] == '-') && tokens[i - 1] == 'E') ++i;
    if (i < tokens.size() && IsDigitOrPoint(static_cast<unsigned char>(tokens[i]))) {
      ++i;
      continue;
    }
    break;
  }
  token.Length = i - start;
  if (ParseDecimal(tokens.substr(start, token.Length), value) != token.Length) {
    token.Kind = Token::BadNumber;
    return true;
  }
  token.Kind = Token::Number;
  return true;
}

bool ScanTokenUnstored(std::string_view tokens, std::size_t position, TScannedToken& token) {
  long double unused = 0.0L;
  return ReadToken(tokens, position, token, unused);
}

// One compilation: the output program, the operator stack, and whether the
// next token must begin an operand (so that 'x+', '*x', '()' or a lone '-'
// are refused instead of leaving an operator without its operand). Each slot
// and stack entry remembers where its token stands in the token string, so a
// failing step can be traced back to the text.
class TCompilation {
  static constexpr TMessageCode None = TMessageCode::None;
  static constexpr TMessageCode BadExpression = TMessageCode::BadExpression;
  static constexpr TMessageCode BadNumber = TMessageCode::BadNumber;

public:
  // Without values, numbers are only checked, never stored: no number can
  // raise a fault, and every "$" slot holds 0.
  explicit TCompilation(bool values = true) : Values_(values) {}

  // None on success, otherwise the code of the message that ends the
  // compilation.
  TMessageCode Run(std::string_view tokens) {
    std::size_t position = 1;
    TScannedToken token;
    while (Scan(tokens, position, token)) {
      if (const TMessageCode failure = Take(token, position - 1); failure != None) return failure;
      position += token.Length;
    }
    if (OperandExpected_) return BadExpression;
    while (StackCount_ > 0)
      if (!Append(StackTop())) return BadExpression;
    return None;
  }

  const TPostfixProgram& Program() const { return Program_; }

  // The token-string index (from 0) of the token each slot came from.
  const std::array<std::size_t, PostfixSlots>& SlotTokens() const { return SlotTokens_; }

private:
  struct TEntry {
    unsigned char Tag;
    std::size_t Token;
  };

  bool Scan(std::string_view tokens, std::size_t position, TScannedToken& token) const {
    if (Values_) return ScanToken(tokens, position, token);
    return ScanTokenUnstored(tokens, position, token);
  }

  TMessageCode Take(const TScannedToken& token, std::size_t at) {
    const unsigned char kind = token.Kind;
    if (kind == Token::BadNumber) return BadNumber;
    if (kind == Token::Number) return Operand({kind, at}, token.Value);
    if (kind == Token::Pi) return Operand({Token::Number, at}, std::numbers::pi);
    if (IsVariableLetter(static_cast<char>(kind))) return Operand({kind, at}, 0.0);
    if (kind == '(') {
      OperandExpected_ = true;
      return Push({kind, at});
    }
    if (kind == ')') return CloseParen();
    if (IsBinaryOperator(kind)) {
      if (OperandExpected_) return BadExpression;
      return Operator({kind, at});
    }
    // The negation comes only where an operand is expected; a function may
    // follow an operand ('2sin(x)'), a surplus the evaluator refuses.
    if (Token::IsNegationOrFunction(kind)) return Operator({kind, at});
    return BadExpression;
  }

  TMessageCode Operand(TEntry operand, double value) {
    OperandExpected_ = false;
    return Append(operand, value) ? None : BadExpression;
  }

  TMessageCode Operator(TEntry incoming) {
    while (StackCount_ > 0 && Pops(incoming.Tag, Stack_[StackCount_].Tag))
      if (!Append(StackTop())) return BadExpression;
    OperandExpected_ = true;
    return Push(incoming);
  }

  // ")" moves everything down to the nearest "(" and drops it.
  TMessageCode CloseParen() {
    if (OperandExpected_) return BadExpression;
    while (StackCount_ > 0 && Stack_[StackCount_].Tag != '(')
      if (!Append(StackTop())) return BadExpression;
    if (StackCount_ == 0) return BadExpression;
    --StackCount_;
    return None;
  }

  TMessageCode Push(TEntry entry) {
    if (StackCount_ == MaxPendingOperators) return BadExpression;
    Stack_[++StackCount_] = entry;
    return None;
  }

  TEntry StackTop() { return Stack_[StackCount_--]; }

  // False when the program is full: its last slot must stay an end tag.
  bool Append(TEntry entry, double value = 0.0) {
    if (OutputCount_ == MaxProgramEntries) return false;
    SlotTokens_[OutputCount_] = entry.Token;
    Program_[OutputCount_++] = TPostfixSlot{entry.Tag, value};
    return true;
  }

  const bool Values_;
  TPostfixProgram Program_ = EndTagsOnly();
  std::array<std::size_t, PostfixSlots> SlotTokens_{};
  std::size_t OutputCount_ = 0;
  std::array<TEntry, MaxPendingOperators + 1> Stack_{}; // index 0 is never used
  std::size_t StackCount_ = 0;
  bool OperandExpected_ = true;
};

} // namespace

bool ScanToken(std::string_view tokens, std::size_t position, TScannedToken& token) {
  long double value = 0.0L;
  if (!ReadToken(tokens, position, token, value)) return false;
  if (token.Kind == Token::Number) token.Value = StoreDouble(value);
  return true;
}

TPostfixProgram CompileProgram(std::string text, TEngineError& error, TSlotSources* sources) {
  error = {};
  if (sources) sources->fill(0);
  std::vector<std::size_t> tokenSources;
  const std::optional<std::string> tokens = NormalizeTokens(std::move(text), &tokenSources);
  TCompilation compilation;
  error.Code = tokens ? compilation.Run(*tokens) : TMessageCode::BadExpression;
  if (error.Failed()) return EndTagsOnly();
  const TPostfixProgram& program = compilation.Program();
  for (std::size_t slot = 0; sources && slot < PostfixSlots && program[slot].Tag != Token::End; ++slot)
    (*sources)[slot] = tokenSources[compilation.SlotTokens()[slot]];
  return program;
}

// The message texts are set only here, at the edge.
TPostfixProgram CompilePostfix(std::string text, std::string& ErrorText) {
  TEngineError error;
  const TPostfixProgram program = CompileProgram(std::move(text), error, nullptr);
  ErrorText = error.Text();
  return program;
}

TMessageCode CompileCode(std::string text) {
  const std::optional<std::string> tokens = NormalizeTokens(std::move(text));
  return tokens ? TCompilation(false).Run(*tokens) : TMessageCode::BadExpression;
}

const char* CompileMessage(std::string text) {
  const TMessageCode code = CompileCode(std::move(text));
  return code == TMessageCode::None ? nullptr : MessageText(code);
}

bool IsEquation(std::string text) {
  const std::optional<std::string> tokens = NormalizeTokens(std::move(text));
  if (!tokens) return false;
  TCompilation compilation(false);
  return compilation.Run(*tokens) == TMessageCode::None && LeavesOneValue(compilation.Program());
}
