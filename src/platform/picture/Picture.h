#pragma once
// A display picture: how a value is shown as text and how an entered text is
// turned back into a value. Parsed once from its text; immutable afterwards,
// so one Picture may be shared by any threads.
//
// The pictures ('@' optional, kind letter in either case):
//   @sN           text of at most N characters (N 1..65535)
//   @n[-][0|_][W][.P][B]
//                 number; '-' allows negatives, '0' fills the width with
//                 leading zeros, '_' drops the thousands commas (otherwise
//                 groups of three are separated by ','), W the most characters
//                 shown, P the decimal places (default 0), B blank for zero
//   @dF[B]        date (a day number; 0 = no date) in form F:
//                 1 mm/dd/yy, 2 mm/dd/yyyy, 4 "October 31, 2026" (English),
//                 17 the desktop's short date, 18 its long date (DateLocale).
//                 Day 0 means "no date" and shows blank, so the trailing B
//                 (blank for zero) is accepted but changes nothing; a blank
//                 entry gives 0 with or without it
//   @p...p        pattern: '#' a digit, '<' a digit left out while it would be a
//                 leading zero, any other character literal; the closing
//                 delimiter is the same letter as the opening one (p or P)
//
// Format never fails: a value a number or pattern picture cannot hold (too
// wide, negative without '-') shows as '#' in every place. For values a
// picture can hold, Deformat(Format(v)) gives v back, and Format(Deformat(t))
// gives t back for every text Deformat accepts in its shown form.

#include <string>
#include <string_view>
#include <variant>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/picture/PictureErrors.h"

namespace quillora {

class Picture {
 public:
  enum class Kind { Text, Number, Date, Pattern };

  // The picture `text` describes, or PictureCode::Bad with a text naming the
  // fault.
  static Result<Picture> Parse(std::string_view text);

  Kind kind() const;
  // The picture as it was given to Parse.
  const std::string& text() const { return text_; }
  // The most characters a text picture holds; 0 for the other kinds.
  int textLength() const;

  // `value` shown through the picture. A text picture cuts it to its length and
  // drops trailing blanks; the other kinds take the text's number (NumberOfText).
  std::string Format(std::string_view value) const;
  // `value` shown through the picture; dates take day numbers. A text picture
  // shows the number's plain decimal text (TextOfNumber).
  std::string Format(double value) const;

  // The text a text picture takes from `entered` (trailing blanks dropped), or
  // PictureCode::Refused when it is longer than the picture allows or the
  // picture is not a text picture.
  Result<std::string> DeformatText(std::string_view entered) const;
  // The number (a day number for dates) a number, date or pattern picture takes
  // from `entered`, or PictureCode::Refused saying why not. A blank entry is 0
  // for numbers and dates (no date). Two-digit years: ResolveTwoDigitYear
  // against the current clock's year.
  Result<double> DeformatNumber(std::string_view entered) const;

  // What an entry through this picture must look like, in words for the
  // user whose entry was refused: "a date such as 12/31/2026" (the last day of
  // the current year, shown through the picture, so day and month cannot be
  // mistaken), "a number", "text of at most 60 characters", or the pattern's
  // form.
  std::string Expected() const;

 private:
  // (No member initialisers: the variant must be default-constructible here.)
  struct TextForm { int length; };
  struct NumberForm {
    bool negative, zeroFill, grouping, blankZero;
    int width;  // 0: no limit
    int places;
  };
  struct DateForm { int form; bool blankZero; };
  struct PatternForm { std::string body; };

  std::string FormatNumber(const NumberForm& f, double value) const;
  Result<double> ReadNumber(const NumberForm& f, std::string_view entered) const;
  std::string FormatDate(const DateForm& f, double value) const;
  Result<double> ReadDate(const DateForm& f, std::string_view entered) const;
  std::string FormatPattern(const PatternForm& f, double value) const;
  Result<double> ReadPattern(const PatternForm& f, std::string_view entered) const;
  Status Refused(std::string_view entered, const std::string& why) const;

  std::string text_;
  std::variant<TextForm, NumberForm, DateForm, PatternForm> form_;
};

// The plain decimal text of `value`: no grouping, no trailing zeros, "12",
// "-3.5", "0.25"; integers up to 15 digits exactly.
std::string TextOfNumber(double value);
// The number a text starts with after leading blanks: an optional sign, digits,
// an optional '.' and digits ("12abc" is 12, "  -3.5" is -3.5); 0 when it does
// not start with one ("", "abc").
double NumberOfText(std::string_view text);

}  // namespace quillora
