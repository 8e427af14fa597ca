#pragma once
// The SQL a view reads its rows with: the WHERE parts that read the rows
// beyond a place in the order, one index range each, the WHERE part the
// pushed conditions add, and the ORDER BY that reads them in order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/PushedCondition.h"
#include "platform/store/internal/FileState.h"

namespace quillora::store_internal {

// One component of a view's order.
struct OrderPart {
  std::size_t field;
  bool descending;
  bool caseSensitive;
};

// Where a view stands: before its first row, past its last, or at key values.
enum class Anchor { kStart, kEnd, kAt };
// Which side of the anchor values the view stands on.
enum class Gap { kBefore, kAfter, kOn };  // kOn: on a row read, which neither direction reads again

// One bound value of a query: a column value or a row id.
struct Bind {
  ColumnValue value;
  std::optional<std::int64_t> id;
};
// One index range to read, in reading order.
struct Level {
  std::string where;
  std::vector<Bind> binds;
};

// Writes the SQL for one file, order and set of pushed conditions, which it
// refers to and must outlive it.
class KeyRangeSql {
 public:
  KeyRangeSql(const FileState& file, const std::vector<OrderPart>& parts, const std::vector<PushedCondition>& pushed)
      : file(&file), parts(parts), pushed(pushed) {}

  const FieldDesc& FieldOf(const OrderPart& p) const { return file->layout->fields()[p.field]; }
  std::string Column(const OrderPart& p) const { return Quote(FieldOf(p).name); }
  std::string Collate(const OrderPart& p) const { return CollateFor(FieldOf(p), p.caseSensitive); }

  // Adds "component = value" to `level`, with the value bound.
  void Equal(const OrderPart& p, const ColumnValue& v, Level& level) const;
  // The ranges that read, in `forward` or backward direction, every row on
  // the far side of the anchor, in reading order. With `fromEnd`, tells
  // whether they read from the order's end in that direction: no row the
  // pushed conditions pass lies on the near side of the anchor (false when
  // that is not certain).
  std::vector<Level> Levels(bool forward, Anchor anchor, const std::vector<ColumnValue>& anchorValues,
                            const std::optional<std::int64_t>& anchorId, Gap gap, bool* fromEnd = nullptr) const;
  // Adds the pushed conditions to `out`; false when no row can pass them.
  bool PushedLevel(Level& out) const;
  // The ORDER BY list that reads the order in `forward` or backward direction.
  std::string OrderBy(bool forward) const;
  // The fields the pushed conditions hold to one value, in condition order.
  std::vector<std::size_t> FixedFields() const;
  // Whether a pushed condition bounds date field `field` away from no date.
  bool Bounded(std::size_t field) const;

 private:
  // The one value pushed conditions hold a field to: a text (the column's
  // text equals it without regard to case, as pushed equal texts are tested)
  // or, for a date field, one day (its ISO text) or no date (null).
  struct Fixed {
    ColumnValue value;
  };
  // A level's test of one order component against an anchor value, as
  // Levels writes it: = (IS for dates), >, <, IS NOT NULL, IS NULL.
  enum class Term { kEqual, kAbove, kBelow, kSome, kNone };

  // The days a date field may hold under the pushed conditions on it.
  struct Days {
    double lo = 1, hi = 0;
    bool none = true;  // day 0 (no date) passes
  };
  // Narrows `d` by one condition on its field, `v` being the condition's day.
  static void NarrowDays(Days& d, PushedCondition::Test test, double v);
  // Adds the term of a condition on text column `col` to `out` (or none
  // where the filter alone can test it); false when no row can pass it.
  static bool AddTextTerm(const PushedCondition& c, const std::string& col, Level& out);
  // Adds the term that holds date column `col` to the days `d`; false when
  // no day and no date are left.
  static bool AddDaysTerm(const std::string& col, const Days& d, double lastDay, Level& out);

  // The anchor values and the value the pushed conditions hold each order
  // component to, if any.
  struct Place {
    const std::vector<ColumnValue>& values;
    std::vector<std::optional<Fixed>> fixed;
  };
  // Whether rows equal on the first `count` anchor values may pass the pushed conditions.
  bool PossiblePrefix(const Place& at, std::size_t count) const;
  // The level of the rows equal on the first `count` anchor values.
  Level Prefix(const Place& at, std::size_t count) const;
  // Adds the levels of the rows that share the components before `j` and lie
  // beyond the anchor in component `j`.
  void AddBeyond(const Place& at, std::size_t j, bool forward, std::vector<Level>& levels) const;

  std::optional<Fixed> FixedValue(std::size_t field) const;
  static std::string Folded(const std::string& text);
  bool Possible(const OrderPart& p, const std::optional<Fixed>& fixed, Term term, const ColumnValue& v) const;
  // True only when every row whose component `p` holds the fixed value meets `term` against `v`.
  bool Certain(const OrderPart& p, const std::optional<Fixed>& fixed, Term term, const ColumnValue& v) const;
  static std::string IsoOf(double day);

  const FileState* file;
  const std::vector<OrderPart>& parts;
  const std::vector<PushedCondition>& pushed;
};

}  // namespace quillora::store_internal
