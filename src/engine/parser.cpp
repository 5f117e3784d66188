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

// Relation to Or: the signs and connectives, from the tightest binding
// (LogicRank).
enum class TEntryKind : std::uint8_t { Paren, Call, Bar, Floor, Ceil, Operation, Relation, Chain, Not, And, Or };

struct TEntry {
  TEntryKind Kind = TEntryKind::Operation;
  unsigned char Tag = 0; // an operation's tag, a sign's RelationTag
  TPrecedence Class = OpenParen;
  int Column = 0;
  std::string_view Name; // a call's function, in capitals
  int Arguments = 0;     // a call's arguments begun so far
  bool Logical = false;  // a "(": it may hold relations; a sign or connective: inside an if, run as a value
};

bool IsLogic(TEntryKind kind) { return kind >= TEntryKind::Relation; }

// How tightly a sign or connective binds: a comparison, then the and of a
// chain's neighbours, then not, and, or.
int LogicRank(TEntryKind kind) { return static_cast<int>(TEntryKind::Or) - static_cast<int>(kind); }

constexpr std::string_view IfName = "IF";

// Advice for the slips of relations joined by connectives.
constexpr const char* JoinHint = "and, or and not join comparisons, as in x > 0 and y < 1";
constexpr const char* ValueHint = "a comparison has no value here; write if(x < 1, a, b)";
constexpr const char* ConditionHint = "the first argument of if is a comparison, as in if(x < 0, -x, x)";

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
    Operands_.reserve(64);
    while (!Done_) Take(Lexer_.Next(CommaSeparates()));
    Result_.Nodes = std::move(Nodes_);
    return std::move(Result_);
  }

private:
  enum class TPrevious : std::uint8_t { Start, Opener, Operator, Sign, Power, Operand };

  // What the output holds: for each value or truth not yet taken by an
  // operation, where its nodes begin.
  struct TOperand {
    std::size_t Start = 0;
    bool Truth = false; // a relation, not a number
  };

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
      if (DoubleBarIsOr()) return TakeConnective(LogicTag::Or, token.Column);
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
    case K::Connective: return TakeConnective(token.Symbol, token.Column);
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
    const bool logicStart = AtLogicStart_;
    AtLogicStart_ = false;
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
      return OpenGroup({TEntryKind::Call, 0, OpenParen, token.Column, token.Canonical, 1, false});
    case K::Open: ++SideParens_; return OpenGroup({TEntryKind::Paren, 0, OpenParen, token.Column, {}, 0, logicStart});
    case K::Bar: return OpenGroup({TEntryKind::Bar, 0, OpenParen, token.Column, "ABS", 0, false});
    case K::OpenFloor:
    case K::OpenCeil: {
      const std::string_view name = token.Kind == K::OpenFloor ? "FLOOR" : "CEIL";
      if (!OperationTable::FunctionByName(name, 1)) return Fail(token.Column, true, {});
      return OpenGroup({token.Kind == K::OpenFloor ? TEntryKind::Floor : TEntryKind::Ceil, 0, OpenParen, token.Column,
                        name, 0, false});
    }
    default: break;
    }
    OperandExpected_ = false;
    Previous_ = TPrevious::Operand;
  }

  // An if's first argument and a "(" where a relation may begin hold
  // relations.
  void OpenGroup(const TEntry& entry) {
    Openers_.push_back(Stack_.size());
    Push(entry);
    const bool condition = entry.Kind == TEntryKind::Call && entry.Name == IfName;
    Choices_ += condition ? 1 : 0;
    AtLogicStart_ = entry.Logical || condition;
    OperandExpected_ = true;
    Previous_ = TPrevious::Opener;
  }

  // Whether the innermost group (or the text) may hold relations here.
  bool LevelLogical() const {
    if (Openers_.empty()) return true;
    const TEntry& opener = Stack_[Openers_.back()];
    if (opener.Kind == TEntryKind::Call) return opener.Name == IfName && opener.Arguments == 1;
    return opener.Kind == TEntryKind::Paren && opener.Logical;
  }

  bool TopIsTruth() const { return !Operands_.empty() && Operands_.back().Truth; }

  // Whether the operand just completed ends a relation: a sign waits below
  // the operations that make its right side, or it is a relation itself.
  bool RelationComplete() const {
    auto entry = Stack_.rbegin();
    while (entry != Stack_.rend() && entry->Kind == TEntryKind::Operation) ++entry;
    return (entry != Stack_.rend() && entry->Kind == TEntryKind::Relation) || TopIsTruth();
  }

  // "||" right after a complete relation is "or"; anywhere else two bars.
  bool DoubleBarIsOr() {
    if (OperandExpected_ || !LevelLogical() || !RelationComplete()) return false;
    TLexer ahead = Lexer_;
    const TLexToken next = ahead.Next(false);
    if (next.Kind != K::Bar || next.BlankBefore) return false;
    Lexer_ = ahead;
    return true;
  }

  // Whether the last token was "and", "or" or "not".
  bool AfterConnective() const {
    return OperandExpected_ && !Stack_.empty() &&
           (Stack_.back().Kind == TEntryKind::Not || Stack_.back().Kind == TEntryKind::And ||
            Stack_.back().Kind == TEntryKind::Or);
  }

  // A sign where an operand begins: at the start of a side, after an
  // opener or a comma, and right after "^".
  bool SignAllowed() const {
    return Previous_ == TPrevious::Start || Previous_ == TPrevious::Opener || Previous_ == TPrevious::Power;
  }

  void TakeOperator(const TLexToken& token) {
    const char symbol = token.Symbol;
    AtLogicStart_ = false;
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
    if (TopIsTruth()) return Fail(column, false, ValueHint);
    AtLogicStart_ = false;
    while (!Stack_.empty() && Stack_.back().Kind == TEntryKind::Operation &&
           (PopSet[static_cast<int>(precedence)] & Bit(Stack_.back().Class)) != 0)
      Emit(Pop());
    Push({TEntryKind::Operation, tag, precedence, column, {}, 0});
    OperandExpected_ = true;
    EndsWithNumber_ = false;
  }

  // Moves the operations above the innermost opener, or above the sign or
  // connective they follow, to the output.
  void PopOperations() {
    while (!Done_ && !Stack_.empty() && Stack_.back().Kind == TEntryKind::Operation) Emit(Pop());
  }

  // Moves the signs and connectives that bind at least as tightly as rank,
  // above the innermost opener, to the output.
  void PopLogic(int rank) {
    while (!Done_ && !Stack_.empty() && IsLogic(Stack_.back().Kind) && LogicRank(Stack_.back().Kind) >= rank)
      Emit(Pop());
  }

  // Everything of the innermost group, or of the text.
  void PopGroup() {
    PopOperations();
    PopLogic(0);
  }

  void CloseGroup(const TLexToken& token, TEntryKind kind) {
    if (OperandExpected_)
      return Fail(token.Column, Previous_ == TPrevious::Operator || Previous_ == TPrevious::Sign, {});
    if (kind == TEntryKind::Paren) ++SideCloses_;
    PopGroup();
    if (Done_) return;
    if (Openers_.empty()) return Fail(token.Column, false, {});
    const TEntryKind open = Stack_.back().Kind;
    const bool matches = open == kind || (kind == TEntryKind::Paren && open == TEntryKind::Call);
    if (!matches) return Fail(token.Column, true, {});
    const TEntry opener = Pop();
    Openers_.pop_back();
    if (opener.Kind == TEntryKind::Call && opener.Name == IfName) --Choices_;
    if (opener.Kind == TEntryKind::Call) {
      if (!EmitCall(opener)) return Fail(token.Column, false, {});
    } else if (opener.Kind != TEntryKind::Paren) {
      Emit(
          {TEntryKind::Operation, OperationTable::FunctionByName(opener.Name, 1)->Tag, Function, opener.Column, {}, 0});
    }
    OperandExpected_ = false;
    EndsWithNumber_ = false;
    AtLogicStart_ = false;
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
    PopGroup();
    if (Done_) return;
    TEntry& call = Stack_.back();
    const TArity arity = ArityOf(call.Name);
    if (!arity.Variadic && call.Arguments >= arity.Most) return Fail(token.Column, false, {});
    if (call.Name == IfName && call.Arguments == 1 && !TopIsTruth()) return Fail(token.Column, false, ConditionHint);
    AtLogicStart_ = false;
    // max(a,b,c) is max(max(a,b),c): each argument after the second closes a link.
    if (arity.Variadic && call.Arguments >= 2)
      Emit({TEntryKind::Operation, OperationTable::FunctionByName(call.Name, 2)->Tag, Function, call.Column, {}, 0});
    ++call.Arguments;
    OperandExpected_ = true;
    Previous_ = TPrevious::Opener;
    CheckCapacity(token.Column);
  }

  // A refused text keeps its first sign too: an inequality is a region even
  // then. "!=" is not (A = B).
  void NoteSign(const TLexToken& token) {
    if (Result_.Sign != TRelationSign::None) return;
    switch (static_cast<unsigned char>(token.Symbol)) {
    case RelationTag::Less:
    case RelationTag::LessEqual: Result_.Sign = TRelationSign::Less; break;
    case RelationTag::Greater:
    case RelationTag::GreaterEqual: Result_.Sign = TRelationSign::Greater; break;
    default: Result_.Sign = TRelationSign::Equal; break;
    }
  }

  // A sign after a sign makes a chain: "a < b < c" is (a < b) and (b < c),
  // the middle expression written out twice.
  void TakeRelation(const TLexToken& token) {
    NoteSign(token);
    if (OperandExpected_) return Fail(token.Column, false, {});
    PopOperations();
    if (Done_) return;
    if (!LevelLogical()) return Fail(token.Column, SideParens_ != SideCloses_, ValueHint);
    if (TopIsTruth()) return Fail(token.Column, false, ValueHint);
    if (!CloseSide()) return;
    if (!Stack_.empty() && Stack_.back().Kind == TEntryKind::Relation) {
      const TOperand middle = Operands_.back();
      const std::size_t end = Nodes_.size();
      PopLogic(LogicRank(TEntryKind::Chain));
      if (Done_) return;
      Nodes_.reserve(Nodes_.size() + (end - middle.Start));
      Operands_.push_back({Nodes_.size(), false});
      for (std::size_t node = middle.Start; node < end; ++node) Nodes_.push_back(Nodes_[node]);
      Push({TEntryKind::Chain, LogicTag::And, OpenParen, token.Column, {}, 0, Choices_ > 0});
    }
    Push(
        {TEntryKind::Relation, static_cast<unsigned char>(token.Symbol), OpenParen, token.Column, {}, 0, Choices_ > 0});
    OperandExpected_ = true;
    EndsWithNumber_ = false;
    AtLogicStart_ = false;
    Previous_ = TPrevious::Start;
    SideParens_ = SideCloses_ = 0;
    CheckCapacity(token.Column);
  }

  // "not" stands before a relation; "and" and "or" between two.
  void TakeConnective(char symbol, int column) {
    if (symbol == LogicTag::Not) {
      if (!OperandExpected_ || !AtLogicStart_) return Fail(column, false, JoinHint);
      Push({TEntryKind::Not, LogicTag::Not, OpenParen, column, {}, 0, Choices_ > 0});
    } else {
      if (OperandExpected_) return Fail(column, false, JoinHint);
      PopOperations();
      if (Done_) return;
      if (!LevelLogical()) return Fail(column, false, ValueHint);
      if (!RelationComplete()) return Fail(column, false, JoinHint);
      if (!CloseSide()) return;
      const TEntryKind kind = symbol == LogicTag::And ? TEntryKind::And : TEntryKind::Or;
      PopLogic(LogicRank(kind));
      if (Done_) return;
      Push({kind, static_cast<unsigned char>(symbol), OpenParen, column, {}, 0, Choices_ > 0});
    }
    OperandExpected_ = true;
    EndsWithNumber_ = false;
    AtLogicStart_ = true;
    Previous_ = TPrevious::Start;
    SideParens_ = SideCloses_ = 0;
    CheckCapacity(column);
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
    if (OperandExpected_) return Fail(end, false, AfterConnective() ? JoinHint : "");
    PopOperations();
    if (Done_) return;
    if (!Openers_.empty()) return Fail(end, true, {});
    if (!CloseSide()) return;
    PopLogic(0);
    if (Done_) return;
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
      if (token.Kind == K::End || token.Kind == K::Relation || token.Kind == K::Connective) break;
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

  // A number, a variable or a constant.
  void Append(const TTreeNode& node) {
    Operands_.push_back({Nodes_.size(), false});
    Nodes_.push_back(node);
  }

  // An entry's node, taking its operands from the output: an operation
  // takes numbers (an if's first operand a relation), a sign two numbers, a
  // connective relations. A connective with a number for a side is refused
  // at the connective.
  void Emit(const TEntry& entry) {
    if (entry.Kind == TEntryKind::Operation) return EmitOperation(entry);
    const bool relation = entry.Kind == TEntryKind::Relation;
    const std::size_t arity = entry.Kind == TEntryKind::Not ? 1 : 2;
    if (Operands_.size() < arity) return Fail(entry.Column, false, JoinHint);
    for (std::size_t i = Operands_.size() - arity; i < Operands_.size(); ++i)
      if (Operands_[i].Truth == relation) return Fail(entry.Column, false, relation ? ValueHint : JoinHint);
    const std::size_t start = Operands_[Operands_.size() - arity].Start;
    Operands_.resize(Operands_.size() - arity);
    if (relation) {
      ++Comparisons_;
      if (entry.Logical || Comparisons_ > 1 || entry.Tag == RelationTag::NotEqual) Result_.Compound = true;
      if (entry.Logical) {
        EmitValueComparison(entry);
      } else {
        Nodes_.push_back({TTreeNodeKind::Relation, entry.Tag, 0.0L, entry.Column});
      }
    } else {
      Result_.Compound = true;
      Nodes_.push_back(entry.Logical
                           ? TTreeNode{TTreeNodeKind::Operation, ValueConnective(entry.Tag), 0.0L, entry.Column}
                           : TTreeNode{TTreeNodeKind::Logic, entry.Tag, 0.0L, entry.Column});
    }
    Operands_.push_back({start, true});
  }

  void EmitOperation(const TEntry& entry) {
    const TOperation* operation = OperationTable::ByTag(entry.Tag);
    const auto arity = static_cast<std::size_t>(operation ? operation->Arity : 1);
    const bool choice = entry.Tag == Token::If;
    std::size_t start = Nodes_.size();
    if (Operands_.size() >= arity) {
      for (std::size_t i = Operands_.size() - arity; i < Operands_.size(); ++i)
        if (Operands_[i].Truth != (choice && i == Operands_.size() - arity))
          return Fail(entry.Column, false, choice ? ConditionHint : ValueHint);
      start = Operands_[Operands_.size() - arity].Start;
      Operands_.resize(Operands_.size() - arity);
    } else if (!Operands_.empty()) {
      start = Operands_.front().Start;
      Operands_.clear();
    }
    Result_.Compound = Result_.Compound || choice;
    Nodes_.push_back({TTreeNodeKind::Operation, entry.Tag, 0.0L, entry.Column});
    Operands_.push_back({start, false});
  }

  // A sign inside an if: a comparison giving 1 or 0.
  void EmitValueComparison(const TEntry& entry) {
    unsigned char tag = Token::IsEqual;
    switch (entry.Tag) {
    case RelationTag::Less: tag = Token::IsLess; break;
    case RelationTag::LessEqual: tag = Token::IsLessEqual; break;
    case RelationTag::Greater: tag = Token::IsGreater; break;
    case RelationTag::GreaterEqual: tag = Token::IsGreaterEqual; break;
    default: break;
    }
    Nodes_.push_back({TTreeNodeKind::Operation, tag, 0.0L, entry.Column});
    if (entry.Tag == RelationTag::NotEqual)
      Nodes_.push_back({TTreeNodeKind::Operation, Token::Not, 0.0L, entry.Column});
  }

  static unsigned char ValueConnective(unsigned char tag) {
    return tag == LogicTag::And ? Token::And : tag == LogicTag::Or ? Token::Or : Token::Not;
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
  std::vector<TOperand> Operands_;
  bool AtLogicStart_ = true; // where a relation, "not" or a "(" holding relations may begin
  int Choices_ = 0;          // the ifs open around the token
  int Comparisons_ = 0;      // the signs written out so far
  bool Done_ = false;
  TParse Result_;
};

} // namespace

TParse ParseEquation(std::string_view typed) { return TParser(typed).Run(); }
