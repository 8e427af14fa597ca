#include "platform/expr/Value.h"

#include "platform/base/Text.h"
#include "platform/picture/Picture.h"

namespace quillora {

Value Value::Text(std::string text) {
  Value v;
  v.isText_ = true;
  v.text_ = std::move(text);
  return v;
}

Value Value::Number(double number) {
  Value v;
  v.number_ = number;
  return v;
}

double Value::AsNumber() const { return isText_ ? NumberOfText(text_) : number_; }

std::string Value::AsText() const { return isText_ ? text_ : TextOfNumber(number_); }

bool Value::IsTrue() const {
  return isText_ ? text_.find_first_not_of(' ') != std::string::npos : number_ != 0;
}

int CompareValues(const Value& a, const Value& b) {
  if (a.isText() && b.isText()) {
    int c = TrimRight(a.text()).compare(TrimRight(b.text()));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  double x = a.AsNumber(), y = b.AsNumber();
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace quillora
