#pragma once
// Tokens to the parse tree: an operator-precedence parser that keeps its own
// stack on the heap, so that no nesting depth reaches the call stack. The
// tree is kept in postfix order: each node follows the subtrees of its
// operands, which is also the order the engine runs it in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/messages.h"

enum class TRelationSign {
  None,    // a plain f: the curve f = 0
  Equal,   // A = B: the curve (A)-(B) = 0
  Less,    // A < B or A <= B: the region (A)-(B) < 0
  Greater, // A > B or A >= B: the region (A)-(B) > 0
};

// The signs a Relation node and the lexer's Relation token carry.
namespace RelationTag {
inline constexpr unsigned char Equal = '=';     // "=", "=="
inline constexpr unsigned char Less = '<';      // "<"
inline constexpr unsigned char LessEqual = 'l'; // "<=", "≤"
inline constexpr unsigned char Greater = '>';
inline constexpr unsigned char GreaterEqual = 'g';
inline constexpr unsigned char NotEqual = '#'; // "!=", "≠": not (A = B)
} // namespace RelationTag

// The connectives a Logic node carries.
namespace LogicTag {
inline constexpr unsigned char And = '&'; // "∧", "&&", and; also the and of a chain's neighbours
inline constexpr unsigned char Or = '|';  // "∨", "||", or
inline constexpr unsigned char Not = '!'; // "¬", "!", not
} // namespace LogicTag

enum class TTreeNodeKind : std::uint8_t {
  Number,    // Value
  Variable,  // Tag is its letter
  Operation, // Tag is the operation's tag; its operands are the subtrees before it
  Relation,  // Tag is its sign (RelationTag); its two sides are the subtrees before it
  Logic,     // Tag is its connective (LogicTag); its relations are the subtrees before it
  // Inside if(P, a, b), P's comparisons and connectives are Operation nodes
  // of the value-level logic rows (Token::IsLess ... Token::Not).
};

struct TTreeNode {
  TTreeNodeKind Kind = TTreeNodeKind::Number;
  unsigned char Tag = 0;
  long double Value = 0.0L; // a number as read, before it is stored as a double
  int Column = 0;           // where it was typed: an operation's sign or a function's first letter
};

struct TParse {
  std::vector<TTreeNode> Nodes;
  TRelationSign Sign = TRelationSign::None; // the first sign, also of a refused text
  // None, a compile message (BadExpression, BadNumber), or EvalBadExpression
  // for a text whose operands stand side by side where no product may be
  // read ("x2"): its nodes are kept as they stand, more than one value, for
  // the evaluator to refuse as it always has.
  TMessageCode Code = TMessageCode::None;
  int Column = -1;  // where the message points, in typed characters
  std::string Hint; // advice for the slip at Column, empty if none
  // Connectives, a chain of signs, "!=" or an if: more than one comparison,
  // or a comparison inside an expression. The nodes of a chain's middle
  // expression stand twice: "a < b < c" is a b < b c < and.
  bool Compound = false;
};

TParse ParseEquation(std::string_view typed);
