#include "platform/expr/Expression.h"

#include "platform/expr/internal/Evaluator.h"
#include "platform/expr/internal/Parser.h"

namespace quillora {

Result<Expression> Expression::Parse(std::string_view text, const NameScope& scope) {
  Expression e;
  e.text_ = std::string(text);
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return e;
  auto root = expr_internal::Parser::Parse(text, scope);
  if (!root.ok()) return root.status();
  e.root_ = std::move(root.value());
  return e;
}

ExprValue Expression::Evaluate() const { return root_ ? expr_internal::Evaluator::Evaluate(*root_) : ExprValue::Truth(true); }

bool Expression::Passes() const { return !root_ || expr_internal::Evaluator::Evaluate(*root_).IsTrue(); }

}  // namespace quillora
