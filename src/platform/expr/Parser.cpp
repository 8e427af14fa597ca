#include "platform/expr/internal/Parser.h"

#include <cstdlib>

#include "platform/base/Text.h"
#include "platform/expr/ExprErrors.h"

namespace quillora::expr_internal {

namespace {

struct FunctionInfo {
  const char* name;
  ExprFunction function;
  std::size_t arguments;
};

constexpr FunctionInfo kFunctions[] = {
    {"TODAY", ExprFunction::Today, 0},    {"UPPER", ExprFunction::Upper, 1}, {"INSTRING", ExprFunction::InString, 4},
    {"SUB", ExprFunction::Sub, 3},        {"LEFT", ExprFunction::Left, 1},   {"FORMAT", ExprFunction::Format, 2},
};

std::unique_ptr<ExprNode> MakeNode(ExprNodeKind kind, std::size_t position) {
  auto n = std::make_unique<ExprNode>();
  n->kind = kind;
  n->position = position;
  return n;
}

std::string At(std::size_t position) { return " at position " + std::to_string(position); }

}  // namespace

Result<std::unique_ptr<ExprNode>> Parser::Parse(std::string_view text, const NameScope& scope) {
  auto tokens = Lexer::Split(text);
  if (!tokens.ok()) return tokens.status();
  Parser p(std::move(tokens.value()), scope);
  auto root = p.ParseChain(ExprNodeKind::Or, "OR");
  if (!root.ok()) return root.status();
  if (p.Peek().kind != Token::Kind::End)
    return Status::Error(ExprCode::Syntax, "unexpected " + Describe(p.Peek()) + At(p.Peek().position) +
                                          " after a complete expression");
  return std::move(root.value());
}

bool Parser::IsKeyword(const Token& t, const char* word) const {
  return t.kind == Token::Kind::Name && EqualNoCase(t.text, word);
}

bool Parser::IsOperator(const Token& t, const char* op) const {
  return t.kind == Token::Kind::Operator && t.text == op;
}

Status Parser::Expected(const std::string& what) const {
  return Status::Error(ExprCode::Syntax, "expected " + what + At(Peek().position) + ", found " + Describe(Peek()));
}

Status Parser::Enter() {
  if (++depth_ > kExprMaxDepth)
    return Status::Error(ExprCode::Syntax, "nested more than " + std::to_string(kExprMaxDepth) + " levels deep" +
                                          At(Peek().position));
  return Status::Ok();
}

Parser::NodeResult Parser::ParseChain(ExprNodeKind kind, const char* keyword) {
  auto operand = [&]() { return kind == ExprNodeKind::Or ? ParseChain(ExprNodeKind::And, "AND") : ParseNot(); };
  std::size_t position = Peek().position;
  auto first = operand();
  if (!first.ok() || !IsKeyword(Peek(), keyword)) return first;
  auto chain = MakeNode(kind, position);
  chain->children.push_back(std::move(first.value()));
  while (IsKeyword(Peek(), keyword)) {
    Take();
    auto next = operand();
    if (!next.ok()) return next;
    chain->children.push_back(std::move(next.value()));
  }
  return chain;
}

Parser::NodeResult Parser::ParseNot() {
  if (!IsKeyword(Peek(), "NOT")) return ParseComparison();
  auto n = MakeNode(ExprNodeKind::Not, Take().position);
  if (Status s = Enter(); !s.ok()) return s;
  auto operand = ParseNot();
  Leave();
  if (!operand.ok()) return operand;
  n->children.push_back(std::move(operand.value()));
  return n;
}

Parser::NodeResult Parser::ParseComparison() {
  auto left = ParseSum();
  if (!left.ok()) return left;
  static const std::pair<const char*, ExprCompare> kOps[] = {
      {"=", ExprCompare::Equal},     {"<>", ExprCompare::NotEqual},  {"<", ExprCompare::Less},
      {">", ExprCompare::Greater},   {"<=", ExprCompare::LessEqual}, {">=", ExprCompare::GreaterEqual}};
  for (const auto& [text, op] : kOps) {
    if (!IsOperator(Peek(), text)) continue;
    auto n = MakeNode(ExprNodeKind::Compare, Take().position);
    n->compare = op;
    auto right = ParseSum();
    if (!right.ok()) return right;
    n->children.push_back(std::move(left.value()));
    n->children.push_back(std::move(right.value()));
    return n;
  }
  return left;
}

Parser::NodeResult Parser::ParseSum() {
  std::size_t position = Peek().position;
  auto first = ParseUnary();
  if (!first.ok() || !(IsOperator(Peek(), "+") || IsOperator(Peek(), "-"))) return first;
  auto sum = MakeNode(ExprNodeKind::Sum, position);
  sum->children.push_back(std::move(first.value()));
  while (IsOperator(Peek(), "+") || IsOperator(Peek(), "-")) {
    sum->signs.push_back(Take().text[0]);
    auto next = ParseUnary();
    if (!next.ok()) return next;
    sum->children.push_back(std::move(next.value()));
  }
  return sum;
}

Parser::NodeResult Parser::ParseUnary() {
  if (!IsOperator(Peek(), "-") && !IsOperator(Peek(), "+")) return ParsePrimary();
  const Token& sign = Take();
  if (Status s = Enter(); !s.ok()) return s;
  auto operand = ParseUnary();
  Leave();
  if (!operand.ok() || sign.text == "+") return operand;
  auto n = MakeNode(ExprNodeKind::Negate, sign.position);
  n->children.push_back(std::move(operand.value()));
  return n;
}

Parser::NodeResult Parser::ParsePrimary() {
  const Token& t = Peek();
  switch (t.kind) {
    case Token::Kind::Number: {
      auto n = MakeNode(ExprNodeKind::Literal, Take().position);
      n->literal = ExprValue::Number(std::strtod(t.text.c_str(), nullptr));
      return n;
    }
    case Token::Kind::Text: {
      auto n = MakeNode(ExprNodeKind::Literal, Take().position);
      n->literal = ExprValue::Text(t.text);
      return n;
    }
    case Token::Kind::LeftParen: {
      Take();
      if (Status s = Enter(); !s.ok()) return s;
      auto inner = ParseChain(ExprNodeKind::Or, "OR");
      Leave();
      if (!inner.ok()) return inner;
      if (Peek().kind != Token::Kind::RightParen) return Expected("')'");
      Take();
      return inner;
    }
    case Token::Kind::Name: {
      const Token& name = Take();
      if (IsKeyword(name, "AND") || IsKeyword(name, "OR") || IsKeyword(name, "NOT"))
        return Status::Error(ExprCode::Syntax, "expected a value" + At(name.position) + ", found '" + name.text + "'");
      if (Peek().kind == Token::Kind::LeftParen) return ParseCall(name);
      std::string upper = UpperAscii(name.text);
      auto field = scope_.Find(upper);
      if (!field) return Status::Error(ExprCode::UnknownName, "unknown name '" + name.text + "'" + At(name.position));
      auto n = MakeNode(ExprNodeKind::Field, name.position);
      n->name = upper;
      n->field = std::move(field);
      return n;
    }
    case Token::Kind::Picture:
      return Status::Error(ExprCode::Syntax, "a picture stands only as FORMAT's second argument" + At(t.position));
    default:
      return Expected("a value");
  }
}

Parser::NodeResult Parser::ParseCall(const Token& nameToken) {
  const FunctionInfo* info = nullptr;
  for (const FunctionInfo& f : kFunctions)
    if (EqualNoCase(nameToken.text, f.name)) info = &f;
  if (!info) return Status::Error(ExprCode::Syntax, "unknown function '" + nameToken.text + "'" + At(nameToken.position));
  auto call = MakeNode(ExprNodeKind::Call, nameToken.position);
  call->function = info->function;
  Take();  // '('
  if (Status s = Enter(); !s.ok()) return s;
  if (Peek().kind != Token::Kind::RightParen) {
    for (;;) {
      if (info->function == ExprFunction::Format && call->children.size() == 1) {
        if (Peek().kind != Token::Kind::Picture) return Expected("a picture such as @d17");
        auto picture = Picture::Parse(Peek().text);
        if (!picture.ok()) return Status::Error(ExprCode::Syntax, picture.status().text() + At(Peek().position));
        call->picture = picture.value();
        call->children.push_back(MakeNode(ExprNodeKind::Literal, Take().position));
        call->children.back()->literal = ExprValue::Text(call->picture->text());
      } else {
        auto arg = ParseChain(ExprNodeKind::Or, "OR");
        if (!arg.ok()) return arg;
        call->children.push_back(std::move(arg.value()));
      }
      if (Peek().kind != Token::Kind::Comma) break;
      Take();
    }
  }
  Leave();
  if (Peek().kind != Token::Kind::RightParen) return Expected("',' or ')'");
  Take();
  if (call->children.size() != info->arguments)
    return Status::Error(ExprCode::Syntax, std::string(info->name) + " takes " + std::to_string(info->arguments) +
                                          " argument" + (info->arguments == 1 ? "" : "s") + ", not " +
                                          std::to_string(call->children.size()) + At(nameToken.position));
  return call;
}

}  // namespace quillora::expr_internal
