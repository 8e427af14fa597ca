#include "platform/expr/OrderText.h"

#include "platform/base/Text.h"
#include "platform/expr/ExprErrors.h"
#include "platform/expr/internal/Lexer.h"

namespace quillora {

Result<std::vector<OrderItem>> ParseOrderText(std::string_view text) {
  auto tokens = expr_internal::Lexer::Split(text);
  if (!tokens.ok()) return tokens.status();
  const std::vector<expr_internal::Token>& t = tokens.value();
  std::vector<OrderItem> items;
  if (t.front().kind == expr_internal::Token::Kind::End) return items;
  std::size_t i = 0;
  auto expected = [&](const char* what) {
    return Status::Error(ExprCode::Syntax, std::string("expected ") + what + " at position " +
                                          std::to_string(t[i].position) + ", found " + expr_internal::Describe(t[i]));
  };
  for (;;) {
    OrderItem item;
    if (t[i].kind == expr_internal::Token::Kind::Operator && (t[i].text == "+" || t[i].text == "-")) {
      item.descending = t[i].text == "-";
      ++i;
    }
    if (t[i].kind != expr_internal::Token::Kind::Name) return expected("a name");
    item.name = UpperAscii(t[i].text);
    items.push_back(item);
    ++i;
    if (t[i].kind == expr_internal::Token::Kind::End) return items;
    if (t[i].kind != expr_internal::Token::Kind::Comma) return expected("',' or the end");
    ++i;
  }
}

}  // namespace quillora
