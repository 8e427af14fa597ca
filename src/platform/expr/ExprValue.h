#pragma once
// A value of the expression language: a text or a number. Dates are numbers
// (day numbers, 0 = no date); conditions give 1 or 0.

#include <string>

namespace quillora {

class ExprValue {
 public:
  ExprValue() = default;  // the number 0
  static ExprValue Text(std::string text);
  static ExprValue Number(double number);
  static ExprValue Truth(bool b) { return Number(b ? 1 : 0); }

  bool isText() const { return isText_; }
  const std::string& text() const { return text_; }  // Requires: isText()
  double number() const { return number_; }          // Requires: !isText()

  // The number a text starts with (NumberOfText: '' and "abc" are 0).
  double AsNumber() const;
  // A number's plain decimal text (TextOfNumber).
  std::string AsText() const;
  // A number is true when not 0, a text when not blank.
  bool IsTrue() const;

 private:
  bool isText_ = false;
  std::string text_;
  double number_ = 0;
};

// Orders two values: <0, 0, >0. Two texts compare byte by byte, with regard to
// letter case, without regard to trailing blanks. When either is a number both
// compare as numbers (a text by its AsNumber), so a date compared with ''
// compares its day number with 0.
int CompareValues(const ExprValue& a, const ExprValue& b);

}  // namespace quillora
