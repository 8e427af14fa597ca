#include "platform/expr/internal/Evaluator.h"

#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Text.h"

namespace quillora::expr_internal {

namespace {

// A count argument as an integer, clamped so that arithmetic on it stays sane.
long long Count(const ExprValue& v) {
  double n = std::trunc(v.AsNumber());
  if (!(n > -1e9)) return -1000000000;
  if (n > 1e9) return 1000000000;
  return static_cast<long long>(n);
}

bool Holds(ExprCompare op, int order) {
  switch (op) {
    case ExprCompare::Equal: return order == 0;
    case ExprCompare::NotEqual: return order != 0;
    case ExprCompare::Less: return order < 0;
    case ExprCompare::Greater: return order > 0;
    case ExprCompare::LessEqual: return order <= 0;
    case ExprCompare::GreaterEqual: return order >= 0;
  }
  return false;
}

}  // namespace

ExprValue Evaluator::Evaluate(const ExprNode& node) {
  switch (node.kind) {
    case ExprNodeKind::Literal: return node.literal;
    case ExprNodeKind::Field: return node.field->Read();
    case ExprNodeKind::Not: return ExprValue::Truth(!Evaluate(*node.children[0]).IsTrue());
    case ExprNodeKind::Negate: return ExprValue::Number(-Evaluate(*node.children[0]).AsNumber());
    case ExprNodeKind::And:
      for (const auto& child : node.children)
        if (!Evaluate(*child).IsTrue()) return ExprValue::Truth(false);
      return ExprValue::Truth(true);
    case ExprNodeKind::Or:
      for (const auto& child : node.children)
        if (Evaluate(*child).IsTrue()) return ExprValue::Truth(true);
      return ExprValue::Truth(false);
    case ExprNodeKind::Compare:
      return ExprValue::Truth(
          Holds(node.compare, CompareValues(Evaluate(*node.children[0]), Evaluate(*node.children[1]))));
    case ExprNodeKind::Sum: {
      double sum = Evaluate(*node.children[0]).AsNumber();
      for (std::size_t i = 1; i < node.children.size(); ++i) {
        double term = Evaluate(*node.children[i]).AsNumber();
        sum = node.signs[i - 1] == '-' ? sum - term : sum + term;
      }
      return ExprValue::Number(sum);
    }
    case ExprNodeKind::Call: return Call(node);
  }
  return ExprValue();
}

ExprValue Evaluator::Call(const ExprNode& node) {
  auto arg = [&node](std::size_t i) { return Evaluate(*node.children[i]); };
  switch (node.function) {
    case ExprFunction::Today: return ExprValue::Number(CurrentClock().Today());
    case ExprFunction::Upper: {
      ExprValue v = arg(0);
      return v.isText() ? ExprValue::Text(UpperAscii(v.text())) : v;
    }
    case ExprFunction::InString: {
      std::string sub = arg(0).AsText(), text = arg(1).AsText();
      long long step = std::max(1LL, Count(arg(2)));
      long long start = std::max(1LL, Count(arg(3)));
      if (sub.empty()) return ExprValue::Number(0);
      for (long long at = start; at - 1 + static_cast<long long>(sub.size()) <= static_cast<long long>(text.size());
           at += step)
        if (text.compare(static_cast<std::size_t>(at - 1), sub.size(), sub) == 0) return ExprValue::Number(double(at));
      return ExprValue::Number(0);
    }
    case ExprFunction::Sub: {
      std::string text = arg(0).AsText();
      long long start = Count(arg(1)), length = Count(arg(2));
      if (start < 1) {  // the part before the text's first character is empty
        length += start - 1;
        start = 1;
      }
      if (length <= 0 || start > static_cast<long long>(text.size())) return ExprValue::Text("");
      return ExprValue::Text(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
    }
    case ExprFunction::Left: {
      std::string text = arg(0).AsText();
      std::size_t first = text.find_first_not_of(' ');
      return ExprValue::Text(first == std::string::npos ? "" : text.substr(first));
    }
    case ExprFunction::Format: {
      ExprValue v = arg(0);
      return ExprValue::Text(v.isText() ? node.picture->Format(std::string_view(v.text()))
                                    : node.picture->Format(v.number()));
    }
  }
  return ExprValue();
}

}  // namespace quillora::expr_internal
