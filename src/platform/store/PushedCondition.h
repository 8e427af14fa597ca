#pragma once
// A simple condition on one field of a view's table, which the store tests
// inside the database so that a view with a filter need not read every row
// the filter would refuse. The view's own filter stays the final word: a
// pushed condition may only drop rows that the filter refuses anyway, so the
// caller pushes only conditions that are implied by its filter. The store
// translates each one exactly as stated here, or loosens it (never tightens
// it) where the database cannot say the same thing.

#include <cstddef>
#include <string>

namespace quillora {

struct PushedCondition {
  enum class Test { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains };

  std::size_t field = 0;  // the field's index in the file's layout
  Test test = Test::Equal;

  // Text and char fields: the field's text, trailing blanks ignored, compared
  // byte by byte in the record's code page with `text` (its trailing blanks
  // are ignored too, except by Contains). With `ignoreCase` the field is
  // upper-cased first (ASCII letters), as UPPER() does. Contains: `text`
  // occurs in the field.
  std::string text;
  bool ignoreCase = false;

  // Date fields: the field's day number (0 = no date) compared with `days`,
  // plus today's day number when `fromToday` (taken afresh at every read).
  double days = 0;
  bool fromToday = false;
};

}  // namespace quillora
