#include "framework/FilterPushdown.h"

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "platform/base/Text.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordFile.h"

namespace quillora {

namespace {

using Test = PushedCondition::Test;

// A side of a comparison whose value does not depend on the record.
struct Constant {
  ExprValue value;
  bool fromToday = false;  // value is a number to which today's day number adds
};

std::optional<Constant> ConstantOf(const ExprNode& n) {
  switch (n.kind) {
    case ExprNodeKind::Literal: return Constant{n.literal, false};
    case ExprNodeKind::Negate: {
      auto c = ConstantOf(*n.children[0]);
      if (!c || c->fromToday) return std::nullopt;
      return Constant{ExprValue::Number(-c->value.AsNumber()), false};
    }
    case ExprNodeKind::Sum: {
      double sum = 0;
      bool today = false;
      for (std::size_t i = 0; i < n.children.size(); ++i) {
        auto c = ConstantOf(*n.children[i]);
        const bool minus = i > 0 && n.signs[i - 1] == '-';
        if (!c || (c->fromToday && (today || minus))) return std::nullopt;
        today = today || c->fromToday;
        sum += minus ? -c->value.AsNumber() : c->value.AsNumber();
      }
      return Constant{ExprValue::Number(sum), today};
    }
    case ExprNodeKind::Call:
      if (n.function == ExprFunction::Today) return Constant{ExprValue::Number(0), true};
      if (n.function == ExprFunction::Upper) {
        auto c = ConstantOf(*n.children[0]);
        if (!c) return std::nullopt;
        if (c->value.isText()) c->value = ExprValue::Text(UpperAscii(c->value.text()));
        return c;
      }
      return std::nullopt;
    default: return std::nullopt;
  }
}

Test Mirror(Test t) {
  switch (t) {
    case Test::Less: return Test::Greater;
    case Test::Greater: return Test::Less;
    case Test::LessEqual: return Test::GreaterEqual;
    case Test::GreaterEqual: return Test::LessEqual;
    default: return t;
  }
}

Test TestOf(ExprCompare c) {
  switch (c) {
    case ExprCompare::Equal: return Test::Equal;
    case ExprCompare::NotEqual: return Test::NotEqual;
    case ExprCompare::Less: return Test::Less;
    case ExprCompare::Greater: return Test::Greater;
    case ExprCompare::LessEqual: return Test::LessEqual;
    case ExprCompare::GreaterEqual: return Test::GreaterEqual;
  }
  return Test::Equal;
}

class Collector {
 public:
  explicit Collector(RecordFile& file) : file_(file) {}

  void Walk(const ExprNode& n) {
    if (n.kind == ExprNodeKind::And) {
      for (const auto& child : n.children) Walk(*child);
    } else if (n.kind == ExprNodeKind::Compare) {
      Compare(n);
    }
  }

  std::vector<PushedCondition> out;

 private:
  // A field of the file, bare or in UPPER().
  struct FieldSide {
    std::size_t field;
    bool upper;
  };

  std::optional<FieldSide> FieldSideOf(const ExprNode& n) {
    if (n.kind == ExprNodeKind::Field) {
      if (auto f = Resolve(n)) return FieldSide{*f, false};
    } else if (n.kind == ExprNodeKind::Call && n.function == ExprFunction::Upper &&
               n.children[0]->kind == ExprNodeKind::Field) {
      if (auto f = Resolve(*n.children[0])) return FieldSide{*f, true};
    }
    return std::nullopt;
  }

  // The field of the file that `n` reads: the name's field, provided its
  // accessor sees two probe values written into that field of the buffer.
  std::optional<std::size_t> Resolve(const ExprNode& n) {
    if (auto it = resolved_.find(n.name); it != resolved_.end()) return it->second;
    std::optional<std::size_t> result;
    const auto index = file_.layout().FindField(n.name);
    if (index && n.field) {
      const FieldDesc& f = file_.layout().fields()[*index];
      char* buffer = file_.buffer();
      const std::string saved(buffer + f.offset, f.size);
      bool same = true;
      for (int probe = 1; probe <= 2 && same; ++probe) {
        if (f.kind == FieldKind::kDate) {
          WriteDate(buffer, f, probe);
          const ExprValue v = n.field->Read();
          same = n.field->kind() == ExprFieldKind::Date && !v.isText() && v.number() == probe;
        } else {
          const std::string text(1, static_cast<char>(probe));
          WriteText(buffer, f, text);
          const ExprValue v = n.field->Read();
          same = n.field->kind() == ExprFieldKind::Text && v.isText() && TrimRight(v.text()) == text;
        }
      }
      std::memcpy(buffer + f.offset, saved.data(), f.size);
      if (same) result = index;
    }
    resolved_[n.name] = result;
    return result;
  }

  bool IsDate(std::size_t field) const { return file_.layout().fields()[field].kind == FieldKind::kDate; }

  void Compare(const ExprNode& n) {
    const ExprNode* left = n.children[0].get();
    const ExprNode* right = n.children[1].get();
    Test test = TestOf(n.compare);
    if (InString(*left, *right, test) || InString(*right, *left, Mirror(test))) return;
    if (SubEquals(*left, *right, test) || SubEquals(*right, *left, test)) return;
    std::optional<FieldSide> side = FieldSideOf(*left);
    std::optional<Constant> constant = ConstantOf(*right);
    if (!side || !constant) {
      side = FieldSideOf(*right);
      constant = ConstantOf(*left);
      test = Mirror(test);
    }
    if (!side || !constant) return;
    PushedCondition c;
    c.field = side->field;
    c.test = test;
    if (IsDate(side->field)) {
      // UPPER() leaves a day number as it is; a text compares by its number.
      c.days = constant->value.AsNumber();
      c.fromToday = constant->fromToday;
    } else {
      // A text field against a number compares numbers: not pushed.
      if (!constant->value.isText() || constant->fromToday) return;
      if (side->upper && test != Test::Equal && test != Test::NotEqual) return;
      c.text = constant->value.text();
      c.ignoreCase = side->upper;
    }
    out.push_back(std::move(c));
  }

  // INSTRING(sub, text field, 1, 1) <> 0, or > 0.
  bool InString(const ExprNode& call, const ExprNode& other, Test test) {
    if (call.kind != ExprNodeKind::Call || call.function != ExprFunction::InString) return false;
    if (test != Test::NotEqual && test != Test::Greater) return false;
    auto zero = ConstantOf(other);
    if (!zero || zero->fromToday || zero->value.isText() || zero->value.number() != 0) return false;
    auto sub = ConstantOf(*call.children[0]);
    auto step = ConstantOf(*call.children[2]);
    auto start = ConstantOf(*call.children[3]);
    auto side = FieldSideOf(*call.children[1]);
    // A step and a start below 2 both count as 1: every place is tried.
    auto one = [](const std::optional<Constant>& c) {
      return c && !c->fromToday && !(std::trunc(c->value.AsNumber()) > 1);
    };
    if (!sub || sub->fromToday || !sub->value.isText() || !one(step) || !one(start) || !side ||
        IsDate(side->field)) {
      return true;  // an INSTRING condition, but not one to push
    }
    PushedCondition c;
    c.field = side->field;
    c.test = Test::Contains;
    c.text = sub->value.text();
    c.ignoreCase = side->upper;
    out.push_back(std::move(c));
    return true;
  }

  // SUB(text field, start, length) = 'text': the part is a piece of the
  // field, so the text (its trailing blanks dropped, as the comparison drops
  // them) occurs in the field, wherever the part begins. Pushed as that.
  // UPPER(SUB(...)) = 'TEXT' likewise, the field's text upper-cased.
  bool SubEquals(const ExprNode& outer, const ExprNode& other, Test test) {
    const bool upper = outer.kind == ExprNodeKind::Call && outer.function == ExprFunction::Upper &&
                       outer.children[0]->kind == ExprNodeKind::Call &&
                       outer.children[0]->function == ExprFunction::Sub;
    const ExprNode& call = upper ? *outer.children[0] : outer;
    if (call.kind != ExprNodeKind::Call || call.function != ExprFunction::Sub) return false;
    if (test != Test::Equal) return true;  // a SUB condition, but not one to push
    auto text = ConstantOf(other);
    auto side = FieldSideOf(*call.children[0]);
    if (!text || text->fromToday || !text->value.isText() || !side || IsDate(side->field)) return true;
    const std::string piece(TrimRight(text->value.text()));
    if (piece.empty()) return true;  // an empty part equals it too
    PushedCondition c;
    c.field = side->field;
    c.test = Test::Contains;
    c.text = piece;
    c.ignoreCase = side->upper || upper;
    out.push_back(std::move(c));
    return true;
  }

  RecordFile& file_;
  std::map<std::string, std::optional<std::size_t>> resolved_;
};

}  // namespace

std::vector<PushedCondition> PushableConditions(const Expression& filter, RecordFile& file) {
  if (filter.empty()) return {};
  Collector collector(file);
  collector.Walk(*filter.root());
  return std::move(collector.out);
}

}  // namespace quillora
