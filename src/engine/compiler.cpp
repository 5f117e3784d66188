#include "engine/compiler.h"

#include <numbers>
#include <utility>
#include <vector>

#include "engine/decimal.h"
#include "engine/evaluation.h"
#include "engine/extended.h"
#include "engine/messages.h"
#include "engine/normalizer.h"

namespace {

bool IsDigitOrPoint(unsigned char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool IsVariable(unsigned char c) {
  return std::string_view("KNRSTXYZ").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsBinaryOperator(unsigned char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }

// Pop sets: which stack tops an incoming token moves to the output before it
// is pushed. Tokens are grouped into classes; each row is a set of classes.
enum TOperatorClass { OpenParen, Additive, Multiplicative, PowerClass, NegationClass, FunctionClass, ClassCount };

constexpr unsigned Bit(TOperatorClass c) { return 1u << c; }

constexpr unsigned PopSet[ClassCount] = {
    /* "("           */ 0,
    /* "+" "-"       */ Bit(Additive) | Bit(Multiplicative) | Bit(PowerClass) | Bit(NegationClass) | Bit(FunctionClass),
    /* "*" "/"       */ Bit(Multiplicative) | Bit(PowerClass) | Bit(FunctionClass),
    /* "^"           */ Bit(PowerClass) | Bit(FunctionClass),
    /* negation      */ Bit(Additive) | Bit(Multiplicative) | Bit(PowerClass) | Bit(FunctionClass),
    /* a function    */ Bit(FunctionClass),
};

TOperatorClass ClassOf(unsigned char token) {
  switch (token) {
  case '+':
  case '-': return Additive;
  case '*':
  case '/': return Multiplicative;
  case '^': return PowerClass;
  case Token::Negation: return NegationClass;
  case '(': return OpenParen;
  default: return FunctionClass;
  }
}

bool Pops(unsigned char incoming, unsigned char top) { return (PopSet[ClassOf(incoming)] & Bit(ClassOf(top))) != 0; }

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
public:
  // Without values, numbers are only checked, never stored: no number can
  // raise a fault, and every "$" slot holds 0.
  explicit TCompilation(bool values = true) : Values_(values) {}

  // nullptr on success, otherwise the message that ends the compilation.
  const char* Run(std::string_view tokens) {
    std::size_t position = 1;
    TScannedToken token;
    while (Scan(tokens, position, token)) {
      if (const char* failure = Take(token, position - 1)) return failure;
      position += token.Length;
    }
    if (OperandExpected_) return Messages::BadExpression;
    while (StackCount_ > 0)
      if (!Append(StackTop())) return Messages::BadExpression;
    return nullptr;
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

  const char* Take(const TScannedToken& token, std::size_t at) {
    const unsigned char kind = token.Kind;
    if (kind == Token::BadNumber) return Messages::BadNumber;
    if (kind == Token::Number) return Operand({kind, at}, token.Value);
    if (kind == Token::Pi) return Operand({Token::Number, at}, std::numbers::pi);
    if (IsVariable(kind)) return Operand({kind, at}, 0.0);
    if (kind == '(') {
      OperandExpected_ = true;
      return Push({kind, at});
    }
    if (kind == ')') return CloseParen();
    if (IsBinaryOperator(kind)) {
      if (OperandExpected_) return Messages::BadExpression;
      return Operator({kind, at});
    }
    // The negation comes only where an operand is expected; a function may
    // follow an operand ('2sin(x)'), a surplus the evaluator refuses.
    if (Token::IsNegationOrFunction(kind)) return Operator({kind, at});
    return Messages::BadExpression;
  }

  const char* Operand(TEntry operand, double value) {
    OperandExpected_ = false;
    return Append(operand, value) ? nullptr : Messages::BadExpression;
  }

  const char* Operator(TEntry incoming) {
    while (StackCount_ > 0 && Pops(incoming.Tag, Stack_[StackCount_].Tag))
      if (!Append(StackTop())) return Messages::BadExpression;
    OperandExpected_ = true;
    return Push(incoming);
  }

  // ")" moves everything down to the nearest "(" and drops it.
  const char* CloseParen() {
    if (OperandExpected_) return Messages::BadExpression;
    while (StackCount_ > 0 && Stack_[StackCount_].Tag != '(')
      if (!Append(StackTop())) return Messages::BadExpression;
    if (StackCount_ == 0) return Messages::BadExpression;
    --StackCount_;
    return nullptr;
  }

  const char* Push(TEntry entry) {
    if (StackCount_ == MaxPendingOperators) return Messages::BadExpression;
    Stack_[++StackCount_] = entry;
    return nullptr;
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

// True when the program runs without running short of operands and ends with
// exactly one value: what the evaluator's end check asks of it.
bool LeavesOneValue(const TPostfixProgram& program) {
  int depth = 0;
  for (const TPostfixSlot& slot : program) {
    if (slot.Tag == Token::End) break;
    const int operands = Evaluation::OperandCount(slot.Tag);
    if (depth < operands) return false;
    depth += 1 - operands;
  }
  return depth == 1;
}

// CompilePostfix, filling sources when they are asked for.
TPostfixProgram Compile(std::string text, std::string& ErrorText, TSlotSources* sources) {
  std::vector<std::size_t> tokenSources;
  const std::string tokens = NormalizeExpression(std::move(text), tokenSources);
  if (tokens == Messages::BadExpression) {
    ErrorText = Messages::BadExpression;
    return EndTagsOnly();
  }
  TCompilation compilation;
  if (const char* failure = compilation.Run(tokens)) {
    ErrorText = failure;
    return EndTagsOnly();
  }
  const TPostfixProgram& program = compilation.Program();
  for (std::size_t slot = 0; sources && slot < PostfixSlots && program[slot].Tag != Token::End; ++slot)
    (*sources)[slot] = tokenSources[compilation.SlotTokens()[slot]];
  ErrorText.clear();
  return program;
}

} // namespace

bool ScanToken(std::string_view tokens, std::size_t position, TScannedToken& token) {
  long double value = 0.0L;
  if (!ReadToken(tokens, position, token, value)) return false;
  if (token.Kind == Token::Number) token.Value = StoreDouble(value);
  return true;
}

TPostfixProgram CompilePostfix(std::string text, std::string& ErrorText) {
  return Compile(std::move(text), ErrorText, nullptr);
}

TPostfixProgram CompilePostfix(std::string text, std::string& ErrorText, TSlotSources& sources) {
  sources.fill(0);
  return Compile(std::move(text), ErrorText, &sources);
}

const char* CompileMessage(std::string text) {
  const std::string tokens = NormalizeExpression(std::move(text));
  if (tokens == Messages::BadExpression) return Messages::BadExpression;
  return TCompilation(false).Run(tokens);
}

bool IsEquation(std::string text) {
  const std::string tokens = NormalizeExpression(std::move(text));
  if (tokens == Messages::BadExpression) return false;
  TCompilation compilation(false);
  return compilation.Run(tokens) == nullptr && LeavesOneValue(compilation.Program());
}
