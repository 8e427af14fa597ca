#include "platform/expr/internal/Lexer.h"

#include "platform/expr/ExprErrors.h"

namespace quillora::expr_internal {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c); }

Status Error(std::size_t at, const std::string& what) {
  return Status::Error(ExprCode::Syntax, what + " at position " + std::to_string(at + 1));
}

}  // namespace

std::string Describe(const Token& t) {
  switch (t.kind) {
    case Token::Kind::End: return "end of text";
    case Token::Kind::Text: return "text '" + t.text + "'";
    default: return "'" + t.text + "'";
  }
}

Result<std::vector<Token>> Lexer::Split(std::string_view s) {
  std::vector<Token> out;
  std::size_t at = 0;
  while (true) {
    while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\r' || s[at] == '\n')) ++at;
    Token t;
    t.position = at + 1;
    if (at >= s.size()) {
      out.push_back(t);
      return out;
    }
    char c = s[at];
    std::size_t start = at;
    if (IsNameStart(c)) {
      // prefix:FIELD, or a plain word (a keyword, a function or a name)
      while (at < s.size() && IsNamePart(s[at])) ++at;
      while (at + 1 < s.size() && s[at] == ':' && IsNamePart(s[at + 1])) {
        ++at;
        while (at < s.size() && IsNamePart(s[at])) ++at;
      }
      t.kind = Token::Kind::Name;
    } else if (IsDigit(c) || (c == '.' && at + 1 < s.size() && IsDigit(s[at + 1]))) {
      while (at < s.size() && IsDigit(s[at])) ++at;
      if (at < s.size() && s[at] == '.') {
        ++at;
        while (at < s.size() && IsDigit(s[at])) ++at;
      }
      t.kind = Token::Kind::Number;
    } else if (c == '\'') {
      t.kind = Token::Kind::Text;
      ++at;
      for (;;) {
        if (at >= s.size()) return Error(start, "unterminated text");
        if (s[at] == '\'') {
          if (at + 1 < s.size() && s[at + 1] == '\'') {
            t.text += '\'';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        t.text += s[at++];
      }
      out.push_back(t);
      continue;
    } else if (c == '@') {
      // A pattern picture runs to its closing letter; others to a blank, ',' or ')'.
      ++at;
      if (at < s.size() && (s[at] == 'p' || s[at] == 'P')) {
        std::size_t close = s.find(s[at], at + 1);
        if (close == std::string_view::npos) return Error(start, "unterminated pattern picture");
        at = close + 1;
      } else {
        while (at < s.size() && s[at] != ' ' && s[at] != ',' && s[at] != ')') ++at;
      }
      t.kind = Token::Kind::Picture;
    } else if (c == '(' || c == ')' || c == ',') {
      ++at;
      t.kind = c == '(' ? Token::Kind::LeftParen : c == ')' ? Token::Kind::RightParen : Token::Kind::Comma;
    } else if (c == '<' || c == '>') {
      ++at;
      if (at < s.size() && (s[at] == '=' || (c == '<' && s[at] == '>'))) ++at;
      t.kind = Token::Kind::Operator;
    } else if (c == '=' || c == '+' || c == '-') {
      ++at;
      t.kind = Token::Kind::Operator;
    } else {
      return Error(start, std::string("unexpected character '") + c + "'");
    }
    if (t.text.empty()) t.text = std::string(s.substr(start, at - start));
    out.push_back(t);
  }
}

}  // namespace quillora::expr_internal
