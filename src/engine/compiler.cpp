#include "compiler.h"

#include <numbers>
#include <utility>

#include "decimal.h"
#include "extended.h"
#include "messages.h"
#include "normalizer.h"

namespace {

bool IsDigitOrPoint(unsigned char c) { return (c >= '0' && c <= '9') || c == '.'; }

bool IsVariable(unsigned char c) { return std::string_view("KNRSTXYZ").find(static_cast<char>(c)) != std::string_view::npos; }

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
  case '+': case '-': return Additive;
  case '*': case '/': return Multiplicative;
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

// One compilation: the output program, the operator stack, and whether the
// next token must begin an operand (so that 'x+', '*x', '()' or a lone '-'
// are refused instead of leaving an operator without its operand).
class TCompilation {
public:
  // nullptr on success, otherwise the message that ends the compilation.
  const char* Run(std::string_view tokens) {
    std::size_t position = 1;
    TScannedToken token;
    while (ScanToken(tokens, position, token)) {
      if (const char* failure = Take(token)) return failure;
      position += token.Length;
    }
    if (OperandExpected_) return Messages::BadExpression;
    while (StackCount_ > 0)
      if (!Append(StackTop())) return Messages::BadExpression;
    return nullptr;
  }

  const TPostfixProgram& Program() const { return Program_; }

private:
  const char* Take(const TScannedToken& token) {
    const unsigned char kind = token.Kind;
    if (kind == Token::BadNumber) return Messages::BadNumber;
    if (kind == Token::Number) return Operand(kind, token.Value);
    if (kind == Token::Pi) return Operand(Token::Number, std::numbers::pi);
    if (IsVariable(kind)) return Operand(kind, 0.0);
    if (kind == '(') {
      OperandExpected_ = true;
      return Push(kind);
    }
    if (kind == ')') return CloseParen();
    if (IsBinaryOperator(kind)) {
      if (OperandExpected_) return Messages::BadExpression;
      return Operator(kind);
    }
    // The negation comes only where an operand is expected; a function may
    // follow an operand ('2sin(x)'), a surplus the evaluator refuses.
    if (Token::IsNegationOrFunction(kind)) return Operator(kind);
    return Messages::BadExpression;
  }

  const char* Operand(unsigned char tag, double value) {
    OperandExpected_ = false;
    return Append(tag, value) ? nullptr : Messages::BadExpression;
  }

  const char* Operator(unsigned char kind) {
    while (StackCount_ > 0 && Pops(kind, Stack_[StackCount_]))
      if (!Append(StackTop())) return Messages::BadExpression;
    OperandExpected_ = true;
    return Push(kind);
  }

  // ")" moves everything down to the nearest "(" and drops it.
  const char* CloseParen() {
    if (OperandExpected_) return Messages::BadExpression;
    while (StackCount_ > 0 && Stack_[StackCount_] != '(')
      if (!Append(StackTop())) return Messages::BadExpression;
    if (StackCount_ == 0) return Messages::BadExpression;
    --StackCount_;
    return nullptr;
  }

  const char* Push(unsigned char entry) {
    if (StackCount_ == MaxStackEntries) return Messages::BadExpression;
    Stack_[++StackCount_] = entry;
    return nullptr;
  }

  unsigned char StackTop() { return Stack_[StackCount_--]; }

  // False when the program is full: its last slot must stay an end tag.
  bool Append(unsigned char tag, double value = 0.0) {
    if (OutputCount_ == PostfixSlots - 1) return false;
    Program_[OutputCount_++] = TPostfixSlot{tag, value};
    return true;
  }

  static constexpr int MaxStackEntries = PostfixSlots - 1; // index 0 is never used
  TPostfixProgram Program_ = EndTagsOnly();
  int OutputCount_ = 0;
  std::array<unsigned char, PostfixSlots> Stack_{};
  int StackCount_ = 0;
  bool OperandExpected_ = true;
};

} // namespace

bool ScanToken(std::string_view tokens, std::size_t position, TScannedToken& token) {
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
  long double value = 0.0L;
  if (ParseDecimal(tokens.substr(start, token.Length), value) != token.Length) {
    token.Kind = Token::BadNumber;
    return true;
  }
  token.Kind = Token::Number;
  token.Value = StoreDouble(value);
  return true;
}

TPostfixProgram CompilePostfix(std::string text, std::string& ErrorText) {
  const std::string tokens = NormalizeExpression(std::move(text));
  if (tokens == Messages::BadExpression) {
    ErrorText = Messages::BadExpression;
    return EndTagsOnly();
  }
  TCompilation compilation;
  if (const char* failure = compilation.Run(tokens)) {
    ErrorText = failure;
    return EndTagsOnly();
  }
  ErrorText.clear();
  return compilation.Program();
}
