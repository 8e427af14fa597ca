#include "platform/expr/ExprValue.h"

#include "platform/base/Text.h"
#include "platform/picture/Picture.h"

namespace quillora {

ExprValue ExprValue::Text(std::string text) {
  ExprValue v;
  v.isText_ = true;
  v.text_ = std::move(text);
  return v;
}

ExprValue ExprValue::Number(double number) {
  ExprValue v;
  v.number_ = number;
  return v;
}

double ExprValue::AsNumber() const { return isText_ ? NumberOfText(text_) : number_; }

std::string ExprValue::AsText() const { return isText_ ? text_ : TextOfNumber(number_); }

bool ExprValue::IsTrue() const {
  return isText_ ? text_.find_first_not_of(' ') != std::string::npos : number_ != 0;
}

int CompareValues(const ExprValue& a, const ExprValue& b) {
  if (a.isText() && b.isText()) {
    int c = TrimRight(a.text()).compare(TrimRight(b.text()));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  double x = a.AsNumber(), y = b.AsNumber();
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace quillora
