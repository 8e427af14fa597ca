#pragma once
// Splits a filter or order text into tokens. Internal to the expression module.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"

namespace quillora::expr_internal {

struct Token {
  enum class Kind { Name, Number, Text, Picture, LeftParen, RightParen, Comma, Operator, End };
  Kind kind = Kind::End;
  std::string text;        // name as written, number digits, text without its quotes,
                           // picture as written ("@d17"), operator ("<=")
  std::size_t position = 0;  // 1-based character position in the source
};

// Describes a token for an error message: "')'", "'AND'", "end of text".
std::string Describe(const Token& t);

class Lexer {
 public:
  // The tokens of `text`, ending with an End token, or ExprCode::Syntax for an
  // unterminated text or picture, or a character the language does not use.
  static Result<std::vector<Token>> Split(std::string_view text);
};

}  // namespace quillora::expr_internal
