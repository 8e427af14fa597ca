#pragma once
// Builds the node tree of a filter text. Internal to the expression module;
// callers use Expression::Parse.
//
//   or         := and { OR and }
//   and        := not { AND not }
//   not        := NOT not | comparison
//   comparison := sum [ ( = | <> | < | > | <= | >= ) sum ]
//   sum        := unary { ( + | - ) unary }
//   unary      := - unary | + unary | primary
//   primary    := number | 'text' | name | function ( args ) | ( or )
//
// Keywords and function names in any letter case. Pure: only looks names up.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/expr/internal/Lexer.h"
#include "platform/expr/NameScope.h"
#include "platform/expr/ExprNode.h"

namespace quillora::expr_internal {

class Parser {
 public:
  // The tree of `text` (which holds at least one token), or ExprCode::Syntax /
  // ExprCode::UnknownName with the position and what was expected.
  static Result<std::unique_ptr<ExprNode>> Parse(std::string_view text, const NameScope& scope);

 private:
  Parser(std::vector<Token> tokens, const NameScope& scope) : tokens_(std::move(tokens)), scope_(scope) {}

  using NodeResult = Result<std::unique_ptr<ExprNode>>;
  NodeResult ParseChain(ExprNodeKind kind, const char* keyword);  // or / and
  NodeResult ParseNot();
  NodeResult ParseComparison();
  NodeResult ParseSum();
  NodeResult ParseUnary();
  NodeResult ParsePrimary();
  NodeResult ParseCall(const Token& nameToken);

  const Token& Peek() const { return tokens_[next_]; }
  const Token& Take() { return tokens_[next_ < tokens_.size() - 1 ? next_++ : next_]; }
  bool IsKeyword(const Token& t, const char* word) const;
  bool IsOperator(const Token& t, const char* op) const;
  Status Expected(const std::string& what) const;
  Status Enter();  // counts one nesting level; fails past kExprMaxDepth
  void Leave() { --depth_; }

  std::vector<Token> tokens_;
  const NameScope& scope_;
  std::size_t next_ = 0;
  int depth_ = 0;
};

}  // namespace quillora::expr_internal
