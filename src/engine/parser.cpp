#include "engine/parser.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/lexer.h"
#include "engine/operation_table.h"
#include "engine/postfix.h"

namespace {

using enum TPrecedence;
using K = TLexKind;

constexpr unsigned Bit(TPrecedence c) { return 1u << static_cast<unsigned>(c); }

// Which stack tops an incoming operator moves to the output, by class. A
// negation right after "^" stands on the stack as a function would, so that
// it takes only the exponent's first operand.
constexpr unsigned PopSet[] = {
    /* opener        */ 0,
    /* "+" "-"       */ Bit(Additive) | Bit(Multiplicative) | Bit(Power) | Bit(Negation) | Bit(Function),
    /* "*" "/"       */ Bit(Multiplicative) | Bit(Power) | Bit(Function),
    /* "^"           */ Bit(Power) | Bit(Function),
    /* negation      */ Bit(Additive) | Bit(Multiplicative) | Bit(Power) | Bit(Function),
    /* a function    */ Bit(Function),
};

enum class TEntryKind : std::uint8_t { Paren, Call, Bar, Floor, Ceil, Operation, Relation };

struct TEntry {
  TEntryKind Kind = TEntryKind::Operation;
  unsigned char Tag = 0;
  TPrecedence Class = OpenParen;
  int Column = 0;
  std::string_view Name; // a call's function, in capitals
  int Arguments = 0;     // a call's arguments begun so far
};

// The entries the described compiler keeps for each: a call and a bar hold
// a function and its "(".
int Weight(TEntryKind kind) {
  return kind == TEntryKind::Call || kind == TEntryKind::Bar || kind == TEntryKind::Floor || kind == TEntryKind::Ceil
             ? 2
             : 1;
}

// The most arguments a name's rows take, and whether one of them takes any
// number more.
struct TArity {
  int Most = 0;
  bool Variadic = false;
};

TArity ArityOf(std::string_view name) {
  TArity arity;
  for (const TOperation& entry : OperationTable::Entries)
    if (entry.Name == name) {
      arity.Most = std::max(arity.Most, entry.Arity);
      arity.Variadic = arity.Variadic || (entry.Flags & OpFlag::Variadic) != 0;
    }
  return arity;
}

std::string MissingParenHint(std::string_view name) { return "write " + std::string(name) + "(x)"; }

class TParser {
public:
  explicit TParser(std::string_view typed) : Lexer_(typed) {}

  TParse Run() {
    Nodes_.reserve(64);
    while (!Done_) Take(Lexer_.Next(CommaSeparates()));
    Result_.Nodes = std::move(Nodes_);
    return std::move(Result_);
  }

private:
  enum class TPrevious : std::uint8_t { Start, Opener, Operator, Sign, Power, Operand };

  bool CommaSeparates() const {
    if (Openers_.empty()) return false;
    const TEntry& opener = Stack_[Openers_.back()];
    return opener.Kind == TEntryKind::Call && (ArityOf(opener.Name).Most >= 2 || ArityOf(opener.Name).Variadic);
  }

  void Take(const TLexToken& token) {
    switch (token.Kind) {
    case K::End: return Finish(token);
    case K::Error: return Fail(token.Column, true, HintOf(token));
    case K::Number:
    case K::BadNumber:
    case K::Variable:
    case K::Constant:
    case K::Function:
    case K::Open:
    case K::OpenFloor:
    case K::OpenCeil:
      if (!OperandExpected_ && !Juxtapose(token)) return;
      Operand(token);
      break;
    case K::Bar:
      if (!OperandExpected_ && !Openers_.empty() && Stack_[Openers_.back()].Kind == TEntryKind::Bar)
        return CloseGroup(token, TEntryKind::Bar);
      if (!OperandExpected_) Product(token.Column);
      Operand(token);
      break;
    case K::Operator: return TakeOperator(token);
    case K::Square:
      if (OperandExpected_) return Fail(token.Column, Previous_ == TPrevious::Operator, {});
      PushOperator('^', Power, token.Column);
      Append({TTreeNodeKind::Number, Token::Number, token.Symbol == '2' ? 2.0L : 3.0L, token.Column});
      EndsWithNumber_ = true;
      OperandExpected_ = false;
      Previous_ = TPrevious::Operand;
      break;
    case K::Close: return CloseGroup(token, TEntryKind::Paren);
    case K::CloseFloor: return CloseGroup(token, TEntryKind::Floor);
    case K::CloseCeil: return CloseGroup(token, TEntryKind::Ceil);
    case K::Comma: return TakeComma(token);
    case K::Relation: return TakeRelation(token);
    }
    CheckCapacity(token.Column);
  }

  static std::string HintOf(const TLexToken& token) {
    if (token.Error == TLexError::MissingParen) return MissingParenHint(token.Name);
    if (token.Error == TLexError::UnknownFunction) return "unknown function " + std::string(token.Name);
    return {};
  }

  // An operand right after an operand: a product, or refused. False when the
  // parse has ended.
  bool Juxtapose(const TLexToken& token) {
    if (token.Kind != K::Number && token.Kind != K::BadNumber) {
      Product(token.Column);
      return true;
    }
    if (token.BlankBefore && !EndsWithNumber_) {
      Product(token.Column);
      return true;
    }
    if (token.BlankBefore) {
      Fail(token.Column, false, "write 12 or 1*2");
      return false;
    }
    // "x2": the described engine ran the operands side by side and refused
    // the program when evaluating it; so does this one.
    if (!SideFirst_) {
      SideFirst_ = token.Column;
      SideHint_ = "write x^2 or 2*x";
    }
    if (!Surplus_) {
      Surplus_ = token.Column;
      SurplusHint_ = "write x^2 or 2*x";
    }
    OperandExpected_ = true;
    return true;
  }

  void Product(int column) { PushOperator('*', Multiplicative, column); }

  void Operand(const TLexToken& token) {
    EndsWithNumber_ = false;
    switch (token.Kind) {
    case K::Number:
      Append({TTreeNodeKind::Number, Token::Number, token.Value, token.Column});
      EndsWithNumber_ = true;
      break;
    case K::BadNumber:
      if (!SideFirst_) {
        SideFirst_ = token.Column;
        SideHint_.clear();
      }
      if (!SideBadNumber_) SideBadNumber_ = token.Column;
      Append({TTreeNodeKind::Number, Token::Number, 0.0L, token.Column});
      EndsWithNumber_ = true;
      break;
    case K::Variable:
      Append({TTreeNodeKind::Variable, static_cast<unsigned char>(token.Symbol), 0.0L, token.Column});
      break;
    case K::Constant: Append({TTreeNodeKind::Number, Token::Number, token.Value, token.Column}); break;
    case K::Function:
      ++SideParens_;
      return OpenGroup({TEntryKind::Call, 0, OpenParen, token.Column, token.Canonical, 1});
    case K::Open: ++SideParens_; return OpenGroup({TEntryKind::Paren, 0, OpenParen, token.Column, {}, 0});
    case K::Bar: return OpenGroup({TEntryKind::Bar, 0, OpenParen, token.Column, "ABS", 0});
    case K::OpenFloor:
    case K::OpenCeil: {
      const std::string_view name = token.Kind == K::OpenFloor ? "FLOOR" : "CEIL";
      if (!OperationTable::FunctionByName(name, 1)) return Fail(token.Column, true, {});
      return OpenGroup(
          {token.Kind == K::OpenFloor ? TEntryKind::Floor : TEntryKind::Ceil, 0, OpenParen, token.Column, name, 0});
    }
    default: break;
    }
    OperandExpected_ = false;
    Previous_ = TPrevious::Operand;
  }

  void OpenGroup(const TEntry& entry) {
    Openers_.push_back(Stack_.size());
    Push(entry);
    OperandExpected_ = true;
    Previous_ = TPrevious::Opener;
  }

  // A sign where an operand begins: at the start of a side, after an
  // opener or a comma, and right after "^".
  bool SignAllowed() const {
    return Previous_ == TPrevious::Start || Previous_ == TPrevious::Opener || Previous_ == TPrevious::Power;
  }

  void TakeOperator(const TLexToken& token) {
    const char symbol = token.Symbol;
    if (OperandExpected_) {
      if ((symbol != '-' && symbol != '+') || !SignAllowed())
        return Fail(token.Column,
                    Previous_ == TPrevious::Operator || Previous_ == TPrevious::Sign || Previous_ == TPrevious::Power,
                    {});
      if (symbol == '-') {
        const bool exponent = Previous_ == TPrevious::Power;
        Push({TEntryKind::Operation, Token::Negation, exponent ? Function : Negation, token.Column, {}, 0});
      }
      Previous_ = TPrevious::Sign;
      return CheckCapacity(token.Column);
    }
    const TOperation* operation = OperationTable::ByTag(static_cast<unsigned char>(symbol));
    PushOperator(static_cast<unsigned char>(symbol), operation->Class, token.Column);
    Previous_ = symbol == '^' ? TPrevious::Power : TPrevious::Operator;
    CheckCapacity(token.Column);
  }

  void PushOperator(unsigned char tag, TPrecedence precedence, int column) {
    while (!Stack_.empty() && Stack_.back().Kind == TEntryKind::Operation &&
           (PopSet[static_cast<int>(precedence)] & Bit(Stack_.back().Class)) != 0)
      Emit(Pop());
    Push({TEntryKind::Operation, tag, precedence, column, {}, 0});
    OperandExpected_ = true;
    EndsWithNumber_ = false;
  }

  // Moves the operations above the innermost opener to the output.
  void PopOperations() {
    while (!Stack_.empty() && Stack_.back().Kind == TEntryKind::Operation) Emit(Pop());
  }

  void CloseGroup(const TLexToken& token, TEntryKind kind) {
    if (OperandExpected_)
      return Fail(token.Column, Previous_ == TPrevious::Operator || Previous_ == TPrevious::Sign, {});
    if (kind == TEntryKind::Paren) ++SideCloses_;
    PopOperations();
    if (Openers_.empty()) return Fail(token.Column, false, {});
    const TEntryKind open = Stack_.back().Kind;
    const bool matches = open == kind || (kind == TEntryKind::Paren && open == TEntryKind::Call);
    if (!matches) return Fail(token.Column, true, {});
    const TEntry opener = Pop();
    Openers_.pop_back();
    if (opener.Kind == TEntryKind::Call) {
      if (!EmitCall(opener)) return Fail(token.Column, false, {});
    } else if (opener.Kind != TEntryKind::Paren) {
      Emit(
          {TEntryKind::Operation, OperationTable::FunctionByName(opener.Name, 1)->Tag, Function, opener.Column, {}, 0});
    }
    OperandExpected_ = false;
    EndsWithNumber_ = false;
    Previous_ = TPrevious::Operand;
    CheckCapacity(token.Column);
  }

  // The function of a call's last argument; a variadic one closes its chain.
  bool EmitCall(const TEntry& call) {
    const TOperation* operation = OperationTable::FunctionByName(call.Name, call.Arguments);
    if (operation) Emit({TEntryKind::Operation, operation->Tag, Function, call.Column, {}, 0});
    return operation != nullptr;
  }

  void TakeComma(const TLexToken& token) {
    if (OperandExpected_) return Fail(token.Column, Previous_ == TPrevious::Operator, {});
    PopOperations();
    TEntry& call = Stack_.back();
    const TArity arity = ArityOf(call.Name);
    if (!arity.Variadic && call.Arguments >= arity.Most) return Fail(token.Column, false, {});
    // max(a,b,c) is max(max(a,b),c): each argument after the second closes a link.
    if (arity.Variadic && call.Arguments >= 2)
      Emit({TEntryKind::Operation, OperationTable::FunctionByName(call.Name, 2)->Tag, Function, call.Column, {}, 0});
    ++call.Arguments;
    OperandExpected_ = true;
    Previous_ = TPrevious::Opener;
    CheckCapacity(token.Column);
  }

  // A refused text keeps its first sign too: an inequality is a region even then.
  void NoteSign(const TLexToken& token) {
    if (Result_.Sign != TRelationSign::None) return;
    Result_.Sign = token.Symbol == '='   ? TRelationSign::Equal
                   : token.Symbol == '<' ? TRelationSign::Less
                                         : TRelationSign::Greater;
  }

  void TakeRelation(const TLexToken& token) {
    NoteSign(token);
    if (OperandExpected_) return Fail(token.Column, false, {});
    PopOperations();
    if (!Openers_.empty()) return Fail(token.Column, SideParens_ != SideCloses_, {});
    if (!CloseSide()) return;
    if (Related_) return Stop(TMessageCode::BadExpression, token.Column, {});
    Related_ = true;
    Push({TEntryKind::Relation, '-', OpenParen, token.Column, {}, 0});
    OperandExpected_ = true;
    EndsWithNumber_ = false;
    Previous_ = TPrevious::Start;
    SideParens_ = SideCloses_ = 0;
  }

  void Finish(const TLexToken& token) {
    const int end = token.Column;
    // An unclosed bar or bracket is shown itself; a missing operand or ")"
    // by the end of the text.
    for (auto opener = Openers_.rbegin(); opener != Openers_.rend(); ++opener) {
      const TEntryKind kind = Stack_[*opener].Kind;
      if (kind == TEntryKind::Bar || kind == TEntryKind::Floor || kind == TEntryKind::Ceil)
        return Fail(Stack_[*opener].Column, true, {});
    }
    if (OperandExpected_) return Fail(end, false, {});
    PopOperations();
    if (!Openers_.empty()) return Fail(end, true, {});
    if (!CloseSide()) return;
    while (!Stack_.empty()) Emit(Pop());
    if (Surplus_) return Stop(TMessageCode::EvalBadExpression, *Surplus_, SurplusHint_);
    Done_ = true;
  }

  // A side that ends with a malformed number is refused for it.
  bool CloseSide() {
    if (SideBadNumber_) {
      Stop(TMessageCode::BadNumber, *SideFirst_, {});
      return false;
    }
    SideFirst_.reset();
    SideHint_.clear();
    return true;
  }

  // A failure of the rules. The first trouble of its side keeps the caret;
  // after a malformed number, only a slip of the characters or of their
  // order anywhere in the side makes it "Chybny vyraz".
  void Fail(int column, bool local, std::string hint) {
    if (!SideFirst_) return Stop(TMessageCode::BadExpression, column, std::move(hint));
    const bool badNumber = SideBadNumber_ && !local && !LocalFaultAhead();
    Stop(badNumber ? TMessageCode::BadNumber : TMessageCode::BadExpression, *SideFirst_,
         SideBadNumber_ ? std::string() : SideHint_);
  }

  // Whether the rest of the side holds a character or word the language has
  // no place for, an operator followed by an operator or ")", or whether the
  // side's "(" and ")" differ in number.
  bool LocalFaultAhead() {
    bool afterOperator = Previous_ == TPrevious::Operator || Previous_ == TPrevious::Sign;
    int parens = SideParens_, closes = SideCloses_;
    for (;;) {
      const TLexToken token = Lexer_.Next(false);
      if (token.Kind == K::Relation) NoteSign(token);
      if (token.Kind == K::End || token.Kind == K::Relation) break;
      if (token.Kind == K::Error) return true;
      if (afterOperator && (token.Kind == K::Operator || token.Kind == K::Close)) return true;
      afterOperator = token.Kind == K::Operator;
      parens += token.Kind == K::Open || token.Kind == K::Function ? 1 : 0;
      closes += token.Kind == K::Close ? 1 : 0;
    }
    return parens != closes;
  }

  void Stop(TMessageCode code, int column, std::string hint) {
    Result_.Code = code;
    Result_.Column = column;
    Result_.Hint = std::move(hint);
    Done_ = true;
    for (TLexToken token = Lexer_.Next(false); Result_.Sign == TRelationSign::None && token.Kind != K::End;
         token = Lexer_.Next(false))
      if (token.Kind == K::Relation) NoteSign(token);
  }

  // The described limits: MaxPendingOperators entries waiting, and
  // MaxProgramEntries entries once everything waiting is written.
  void CheckCapacity(int column) {
    if (Done_) return;
    const std::size_t needed = Nodes_.size() + Emitting_ + (OperandExpected_ ? 1u : 0u);
    if (Pending_ > MaxPendingOperators || needed > static_cast<std::size_t>(MaxProgramEntries)) Fail(column, false, {});
  }

  void Append(const TTreeNode& node) { Nodes_.push_back(node); }

  void Emit(const TEntry& entry) {
    const TTreeNodeKind kind = entry.Kind == TEntryKind::Relation ? TTreeNodeKind::Relation : TTreeNodeKind::Operation;
    Append({kind, entry.Tag, 0.0L, entry.Column});
  }

  void Push(const TEntry& entry) {
    Stack_.push_back(entry);
    Pending_ += Weight(entry.Kind);
    Emitting_ += entry.Kind == TEntryKind::Paren ? 0 : 1;
  }

  TEntry Pop() {
    const TEntry entry = Stack_.back();
    Stack_.pop_back();
    Pending_ -= Weight(entry.Kind);
    Emitting_ -= entry.Kind == TEntryKind::Paren ? 0 : 1;
    return entry;
  }

  TLexer Lexer_;
  std::vector<TTreeNode> Nodes_;
  std::vector<TEntry> Stack_;
  std::vector<std::size_t> Openers_; // indices into Stack_ of the open groups
  int Pending_ = 0;
  std::size_t Emitting_ = 0;
  bool OperandExpected_ = true;
  bool EndsWithNumber_ = false;
  TPrevious Previous_ = TPrevious::Start;
  int SideParens_ = 0, SideCloses_ = 0;
  std::optional<int> SideFirst_;     // the first malformed number or side-by-side operands of the side
  std::optional<int> SideBadNumber_; // the first malformed number of the side
  std::optional<int> Surplus_;       // the first side-by-side operands of the text
  std::string SideHint_, SurplusHint_;
  bool Related_ = false; // a sign has joined two sides
  bool Done_ = false;
  TParse Result_;
};

} // namespace

TParse ParseEquation(std::string_view typed) { return TParser(typed).Run(); }
