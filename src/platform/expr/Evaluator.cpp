#include "platform/expr/internal/Evaluator.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Text.h"

namespace quillora {

namespace {

// A count argument as an integer, clamped so that arithmetic on it stays sane.
long long Count(const Value& v) {
  double n = std::trunc(v.AsNumber());
  if (!(n > -1e9)) return -1000000000;
  if (n > 1e9) return 1000000000;
  return static_cast<long long>(n);
}

bool Holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Equal: return order == 0;
    case CompareOp::NotEqual: return order != 0;
    case CompareOp::Less: return order < 0;
    case CompareOp::Greater: return order > 0;
    case CompareOp::LessEqual: return order <= 0;
    case CompareOp::GreaterEqual: return order >= 0;
  }
  return false;
}

}  // namespace

Value Evaluator::Evaluate(const Node& node) {
  switch (node.kind) {
    case NodeKind::Literal: return node.literal;
    case NodeKind::Field: return node.field->Read();
    case NodeKind::Not: return Value::Truth(!Evaluate(*node.children[0]).IsTrue());
    case NodeKind::Negate: return Value::Number(-Evaluate(*node.children[0]).AsNumber());
    case NodeKind::And:
      for (const auto& child : node.children)
        if (!Evaluate(*child).IsTrue()) return Value::Truth(false);
      return Value::Truth(true);
    case NodeKind::Or:
      for (const auto& child : node.children)
        if (Evaluate(*child).IsTrue()) return Value::Truth(true);
      return Value::Truth(false);
    case NodeKind::Compare:
      return Value::Truth(
          Holds(node.compare, CompareValues(Evaluate(*node.children[0]), Evaluate(*node.children[1]))));
    case NodeKind::Sum: {
      double sum = Evaluate(*node.children[0]).AsNumber();
      for (std::size_t i = 1; i < node.children.size(); ++i) {
        double term = Evaluate(*node.children[i]).AsNumber();
        sum = node.signs[i - 1] == '-' ? sum - term : sum + term;
      }
      return Value::Number(sum);
    }
    case NodeKind::Call: return Call(node);
  }
  return Value();
}

Value Evaluator::Call(const Node& node) {
  auto arg = [&node](std::size_t i) { return Evaluate(*node.children[i]); };
  switch (node.function) {
    case Function::Today: return Value::Number(CurrentClock().Today());
    case Function::Upper: {
      Value v = arg(0);
      return v.isText() ? Value::Text(UpperAscii(v.text())) : v;
    }
    case Function::InString: {
      std::string sub = arg(0).AsText(), text = arg(1).AsText();
      long long step = std::max(1LL, Count(arg(2)));
      long long start = std::max(1LL, Count(arg(3)));
      if (sub.empty()) return Value::Number(0);
      for (long long at = start; at - 1 + static_cast<long long>(sub.size()) <= static_cast<long long>(text.size());
           at += step)
        if (text.compare(static_cast<std::size_t>(at - 1), sub.size(), sub) == 0) return Value::Number(double(at));
      return Value::Number(0);
    }
    case Function::Sub: {
      std::string text = arg(0).AsText();
      long long start = Count(arg(1)), length = Count(arg(2));
      if (start < 1) {  // the part before the text's first character is empty
        length += start - 1;
        start = 1;
      }
      if (length <= 0 || start > static_cast<long long>(text.size())) return Value::Text("");
      return Value::Text(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
    }
    case Function::Left: {
      std::string text = arg(0).AsText();
      std::size_t first = text.find_first_not_of(' ');
      return Value::Text(first == std::string::npos ? "" : text.substr(first));
    }
    case Function::Format: {
      Value v = arg(0);
      return Value::Text(v.isText() ? node.picture->Format(std::string_view(v.text()))
                                    : node.picture->Format(v.number()));
    }
  }
  return Value();
}

}  // namespace quillora
