#pragma once
// A date layout such as "MM/dd/yyyy" or "MMMM d, yyyy", parsed once, that
// writes a day number as text and reads such a text back.
//
// Letters: d day (1-31), dd day in two digits, ddd/dddd weekday name short/long,
// M month, MM month in two digits, MMM/MMMM month name short/long, yy year in
// two digits, yyyy year in four. Text between single quotes ('' is a quote) and
// every other non-letter character is literal.
//
// Reading is strict but not fussy: day and month take one or two digits, a year
// two or four (two digits: see ResolveTwoDigitYear), names any letter case, a
// blank in the layout matches any run of blanks. Anything else is refused.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Status.h"
#include "platform/picture/DateLocale.h"

namespace quillora {

// The year meant by a two-digit year `yy` (0-99): the one year ending in those
// digits within the window [currentYear - 80, currentYear + 19]. A note keeper
// looks back at old notes and ahead at reminders, rarely further.
int ResolveTwoDigitYear(int yy, int currentYear);

class DatePattern {
 public:
  // The pattern, or an error naming the first letter run it does not know.
  static Result<DatePattern> Parse(std::string_view pattern);

  // `day` in this layout with `names`; "" for kNoDate or a day out of range.
  std::string Format(DayNumber day, const DateLocale& names) const;

  // The day number `text` stands for (blanks around it ignored), or an error
  // saying why not. `currentYear` anchors two-digit years. A blank text is an
  // error here: whether blank means "no date" is the picture's decision.
  Result<DayNumber> Read(std::string_view text, const DateLocale& names, int currentYear) const;

  // Whether the layout holds a day, a month and a year.
  bool IsComplete() const;

 private:
  enum class Field { Literal, Day, Day2, WeekdayShort, WeekdayLong, Month, Month2, MonthShort, MonthLong, Year2, Year4 };
  struct Piece {
    Field field = Field::Literal;
    std::string literal;
  };
  std::vector<Piece> pieces_;
};

}  // namespace quillora
