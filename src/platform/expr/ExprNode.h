#pragma once
// The parsed form of a filter text: a tree of nodes, immutable once built.
// Callers may walk it read-only (e.g. to hand simple conditions such as
// field = literal to a database); Expression evaluates it.
//
// Chains of AND, OR and of + / - are single nodes with many children, so a
// long flat text makes a wide tree, not a deep one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/expr/NameScope.h"
#include "platform/expr/ExprValue.h"
#include "platform/picture/Picture.h"

namespace quillora {

enum class ExprNodeKind {
  Literal,  // literal: a text or a number as written
  Field,    // name (upper case) and field: a name of the scope
  Not,      // NOT children[0]
  Negate,   // - children[0]
  And,      // children[0] AND children[1] AND ... (two or more)
  Or,       // children[0] OR children[1] OR ... (two or more)
  Compare,  // children[0] compare children[1]
  Sum,      // children[0] signs[0] children[1] signs[1] children[2] ...
  Call,     // function(children...)
};

enum class ExprCompare { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

enum class ExprFunction {
  Today,     // TODAY(): today's day number
  Upper,     // UPPER(x): a text in capitals (ASCII letters); a number unchanged
  InString,  // INSTRING(sub, text, step, start): first position of sub, or 0
  Sub,       // SUB(text, start, length): part of a text
  Left,      // LEFT(text): the text without its leading blanks
  Format,    // FORMAT(x, @picture): x shown through picture
};

struct ExprNode {
  ExprNodeKind kind = ExprNodeKind::Literal;
  std::size_t position = 0;  // 1-based, in the source text
  ExprValue literal;
  std::string name;
  std::shared_ptr<const FieldAccessor> field;
  ExprCompare compare = ExprCompare::Equal;
  std::vector<char> signs;  // '+' or '-', one fewer than children
  ExprFunction function = ExprFunction::Today;
  std::optional<Picture> picture;  // FORMAT's picture
  std::vector<std::unique_ptr<ExprNode>> children;
};

}  // namespace quillora
