#include "platform/store/internal/KeyRangeSql.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Text.h"

namespace quillora::store_internal {

namespace {

// Adds `sql` to the level's WHERE part, joined by AND.
void AddWhere(Level& out, const std::string& sql) {
  if (!out.where.empty()) out.where += " AND ";
  out.where += sql;
}

void BindText(Level& out, std::string text) { out.binds.push_back({ColumnValue(std::move(text)), std::nullopt}); }

}  // namespace

void KeyRangeSql::Equal(const OrderPart& p, const ColumnValue& v, Level& level) const {
  if (!level.where.empty()) level.where += " AND ";
  level.where += Column(p) + (FieldOf(p).kind == FieldKind::kDate ? " IS ?" : " = ?" + Collate(p));
  level.binds.push_back({v, std::nullopt});
}

// The levels that read, in `forward` or backward direction, every row on
// the far side of the anchor: first the rows that share all anchor values,
// then, component by component from the last, the rows that share the
// components before it and lie beyond it in this one. A level that the
// pushed conditions leave no row in (an anchor value other than the one
// they hold a field to, as after adding a note that the filter refuses)
// is left out: the database would walk the index past every row it holds
// to find that out.
std::vector<Level> KeyRangeSql::Levels(bool forward, Anchor anchor, const std::vector<ColumnValue>& anchorValues,
                                       const std::optional<std::int64_t>& anchorId, Gap gap, bool* fromEnd) const {
  std::vector<Level> levels;
  if (fromEnd) *fromEnd = false;
  if (anchor == Anchor::kStart || anchor == Anchor::kEnd) {
    if ((anchor == Anchor::kStart) == forward) {
      levels.emplace_back();
      if (fromEnd) *fromEnd = true;
    }
    return levels;
  }
  const std::size_t m = anchorValues.size();
  const bool inclusive = forward ? gap == Gap::kBefore : gap == Gap::kAfter;
  Place at{anchorValues, {}};
  for (const OrderPart& p : parts) at.fixed.push_back(FixedValue(p.field));
  if (anchorId) {
    if (PossiblePrefix(at, m)) {
      Level level = Prefix(at, m);
      AddWhere(level, std::string("\"_id\" ") + (forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<")) + " ?");
      level.binds.push_back({std::nullopt, anchorId});
      levels.push_back(std::move(level));
    }
  }
  // Without a row id, the rows equal on every anchor value and those beyond
  // the last one (ascending in this direction) are one range: read as one.
  std::size_t beyond = m;
  if (!anchorId && inclusive && PossiblePrefix(at, m)) {
    if (m > 0 && forward != parts[m - 1].descending && anchorValues[m - 1] &&
        Possible(parts[m - 1], at.fixed[m - 1], Term::kAbove, anchorValues[m - 1])) {
      const OrderPart& p = parts[m - 1];
      Level level = Prefix(at, m - 1);
      AddWhere(level, Column(p) + " >= ?" + Collate(p));
      level.binds.push_back({anchorValues[m - 1], std::nullopt});
      levels.push_back(std::move(level));
      beyond = m - 1;
    } else {
      levels.push_back(Prefix(at, m));
    }
  }
  for (std::size_t j = beyond; j-- > 0;) {
    if (j == 0 && fromEnd && levels.empty() && m > 0) {
      // The one level beyond the anchor in the first component, which every
      // row the pushed conditions pass lies in: it reads from the order's end.
      AddBeyond(at, 0, forward, levels);
      const OrderPart& p = parts[0];
      const Term term = forward != p.descending ? (anchorValues[0] ? Term::kAbove : Term::kSome) : Term::kBelow;
      *fromEnd = levels.size() == 1 && Certain(p, at.fixed[0], term, anchorValues[0]);
      continue;
    }
    if (PossiblePrefix(at, j)) AddBeyond(at, j, forward, levels);
  }
  return levels;
}

bool KeyRangeSql::PossiblePrefix(const Place& at, std::size_t count) const {
  for (std::size_t i = 0; i < count; ++i) {
    if (!Possible(parts[i], at.fixed[i], Term::kEqual, at.values[i])) return false;
  }
  return true;
}

Level KeyRangeSql::Prefix(const Place& at, std::size_t count) const {
  Level level;
  for (std::size_t i = 0; i < count; ++i) Equal(parts[i], at.values[i], level);
  return level;
}

void KeyRangeSql::AddBeyond(const Place& at, std::size_t j, bool forward, std::vector<Level>& levels) const {
  const OrderPart& p = parts[j];
  const ColumnValue& v = at.values[j];
  const bool towardsLarger = forward != p.descending;
  const std::string col = Column(p);
  if (towardsLarger) {
    if (!Possible(p, at.fixed[j], v ? Term::kAbove : Term::kSome, v)) return;
    Level level = Prefix(at, j);
    if (v) {
      AddWhere(level, col + " > ?" + Collate(p));
      level.binds.push_back({v, std::nullopt});
    } else {
      AddWhere(level, col + " IS NOT NULL");
    }
    levels.push_back(std::move(level));
  } else if (v) {
    if (Possible(p, at.fixed[j], Term::kBelow, v)) {
      Level below = Prefix(at, j);
      AddWhere(below, col + " < ?" + Collate(p));
      below.binds.push_back({v, std::nullopt});
      levels.push_back(std::move(below));
    }
    if (FieldOf(p).kind == FieldKind::kDate && Possible(p, at.fixed[j], Term::kNone, v)) {
      // no date lies below every date
      Level none = Prefix(at, j);
      AddWhere(none, col + " IS NULL");
      levels.push_back(std::move(none));
    }
  }
}

std::optional<KeyRangeSql::Fixed> KeyRangeSql::FixedValue(std::size_t field) const {
  const FieldDesc& f = file->layout->fields()[field];
  const double lastDay = DayFromDate(9999, 12, 31);
  for (const PushedCondition& c : pushed) {
    if (c.field != field || c.test != PushedCondition::Test::Equal) continue;
    if (f.kind == FieldKind::kDate) {
      if (c.fromToday || !std::isfinite(c.days) || c.days != std::floor(c.days)) continue;
      if (c.days == 0) return Fixed{ColumnValue()};
      if (c.days >= 1 && c.days <= lastDay) return Fixed{ColumnValue(IsoOf(c.days))};
      continue;
    }
    if (c.text.find('\0') != std::string::npos) continue;
    return Fixed{ColumnValue(Cp1252ToUtf8(TrimRight(c.text)))};
  }
  return std::nullopt;
}

// SQLite's NOCASE: ASCII capitals folded to small letters, then bytes.
std::string KeyRangeSql::Folded(const std::string& text) {
  std::string out = text;
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

// False only when no row whose component `p` holds the fixed value can
// meet `term` against `v`; true whenever that is not certain.
bool KeyRangeSql::Possible(const OrderPart& p, const std::optional<Fixed>& fixed, Term term,
                           const ColumnValue& v) const {
  if (!fixed) return true;
  const ColumnValue& f = fixed->value;
  if (FieldOf(p).kind == FieldKind::kDate) {
    switch (term) {
      case Term::kEqual: return f == v;
      case Term::kAbove: return f && v && *f > *v;
      case Term::kBelow: return f && v && *f < *v;
      case Term::kSome: return f.has_value();
      case Term::kNone: return !f.has_value();
    }
    return true;
  }
  if (!f || !v) return true;
  // Equal under either collation implies equal without regard to case; an
  // order under NOCASE compares as the fixed value does.
  const int order = Folded(*f).compare(Folded(*v));
  switch (term) {
    case Term::kEqual: return order == 0;
    case Term::kAbove: return !Collate(p).empty() ? order > 0 : true;
    case Term::kBelow: return !Collate(p).empty() ? order < 0 : true;
    case Term::kSome: case Term::kNone: return true;
  }
  return true;
}

bool KeyRangeSql::Certain(const OrderPart& p, const std::optional<Fixed>& fixed, Term term,
                          const ColumnValue& v) const {
  if (!fixed) return false;
  const ColumnValue& f = fixed->value;
  if (FieldOf(p).kind == FieldKind::kDate) {
    switch (term) {
      case Term::kAbove: return f && v && *f > *v;
      case Term::kBelow: return f && v && *f < *v;
      case Term::kSome: return f.has_value();
      case Term::kEqual: case Term::kNone: return false;
    }
    return false;
  }
  // A text the conditions fix is equal without regard to case; only an
  // order under NOCASE compares every such row as it compares the value.
  if (!f || !v || Collate(p).empty()) return false;
  const int order = Folded(*f).compare(Folded(*v));
  switch (term) {
    case Term::kAbove: return order > 0;
    case Term::kBelow: return order < 0;
    default: return false;
  }
}

// The pushed conditions as one WHERE part with its values; false when no
// row can pass them. Dates are worked out per field as the set of day
// numbers every condition on it allows (today taken now), and that set as
// an ISO range, since ISO dates sort as their day numbers do.
bool KeyRangeSql::PushedLevel(Level& out) const {
  const double lastDay = DayFromDate(9999, 12, 31);
  std::vector<std::pair<std::size_t, Days>> dates;
  const double today = CurrentClock().Today();
  for (const PushedCondition& c : pushed) {
    if (c.field >= file->layout->fields().size()) continue;
    const FieldDesc& f = file->layout->fields()[c.field];
    if (f.kind == FieldKind::kDate) {
      const double v = c.days + (c.fromToday ? today : 0);
      if (!std::isfinite(v) || c.test == PushedCondition::Test::Contains) continue;
      auto it = std::find_if(dates.begin(), dates.end(), [&](const auto& d) { return d.first == c.field; });
      if (it == dates.end()) it = dates.insert(dates.end(), {c.field, Days{1, lastDay, true}});
      NarrowDays(it->second, c.test, v);
      continue;
    }
    if (!AddTextTerm(c, Quote(f.name), out)) return false;
  }
  for (const auto& [field, d] : dates)
    if (!AddDaysTerm(Quote(file->layout->fields()[field].name), d, lastDay, out)) return false;
  return true;
}

void KeyRangeSql::NarrowDays(Days& d, PushedCondition::Test test, double v) {
  using Test = PushedCondition::Test;
  switch (test) {
    case Test::Equal:
      if (v != std::floor(v)) d.hi = 0;
      d.lo = std::max(d.lo, std::ceil(v));
      d.hi = std::min(d.hi, std::floor(v));
      d.none = d.none && v == 0;
      break;
    case Test::NotEqual: d.none = d.none && v != 0; break;  // a gap in the range is left to the filter
    case Test::Less: d.hi = std::min(d.hi, std::ceil(v) - 1); d.none = d.none && 0 < v; break;
    case Test::LessEqual: d.hi = std::min(d.hi, std::floor(v)); d.none = d.none && 0 <= v; break;
    case Test::Greater: d.lo = std::max(d.lo, std::floor(v) + 1); d.none = d.none && 0 > v; break;
    case Test::GreaterEqual: d.lo = std::max(d.lo, std::ceil(v)); d.none = d.none && 0 >= v; break;
    case Test::Contains: break;
  }
}

bool KeyRangeSql::AddTextTerm(const PushedCondition& c, const std::string& col, Level& out) {
  using Test = PushedCondition::Test;
  std::string text = Cp1252ToUtf8(c.test == Test::Contains ? std::string_view(c.text) : TrimRight(c.text));
  bool lower = false, ascii = true;
  for (unsigned char ch : text) {
    lower = lower || (ch >= 'a' && ch <= 'z');
    ascii = ascii && ch < 0x80;
  }
  if (text.find('\0') != std::string::npos) return true;
  if (c.ignoreCase && lower) {
    // UPPER(field) never holds a small letter: equal and contains never hold.
    return c.test != Test::Equal && c.test != Test::Contains;
  }
  switch (c.test) {
    case Test::Equal:
      // Without regard to case even for an exact test: implied by it, it
      // lets the keys' indexes serve (a byte-exact term beside it makes
      // the planner sort); the filter still refuses the other case.
      AddWhere(out, col + " = ? COLLATE NOCASE");
      BindText(out, text);
      break;
    case Test::NotEqual:
      AddWhere(out, col + " <> ?" + (c.ignoreCase ? " COLLATE NOCASE" : ""));
      BindText(out, text);
      break;
    case Test::Less: case Test::LessEqual: case Test::Greater: case Test::GreaterEqual: {
      // Byte order of UTF-8 is the record code page's order only where
      // the value is ASCII (any other character sorts above it in both);
      // folded case orders differently around the characters between Z
      // and a.
      if (c.ignoreCase || !ascii) break;
      const char* op = c.test == Test::Less ? " < ?" : c.test == Test::LessEqual ? " <= ?"
                       : c.test == Test::Greater ? " > ?" : " >= ?";
      AddWhere(out, col + op);
      BindText(out, text);
      break;
    }
    case Test::Contains:
      // A trailing blank could match the field's blank padding, which the
      // stored text no longer has.
      if (text.empty() || text.back() == ' ') break;
      AddWhere(out, std::string("instr(") + (c.ignoreCase ? "upper(" + col + ")" : col) + ", ?) > 0");
      BindText(out, text);
      break;
  }
  return true;
}

bool KeyRangeSql::AddDaysTerm(const std::string& col, const Days& d, double lastDay, Level& out) {
  const bool some = d.lo <= d.hi;
  if (!some && !d.none) return false;
  if (!some) {
    AddWhere(out, col + " IS NULL");
  } else if (!d.none && d.lo == d.hi) {
    AddWhere(out, col + " = ?");
    BindText(out, IsoOf(d.lo));
  } else if (!d.none) {
    AddWhere(out, col + " >= ?");
    BindText(out, IsoOf(d.lo));
    AddWhere(out, col + " <= ?");
    BindText(out, IsoOf(d.hi));
  } else if (d.lo > 1 || d.hi < lastDay) {
    AddWhere(out, "(" + col + " IS NULL OR " + col + " BETWEEN ? AND ?)");
    BindText(out, IsoOf(d.lo));
    BindText(out, IsoOf(d.hi));
  }
  return true;
}

std::string KeyRangeSql::IsoOf(double day) {
  const CivilDate d = DateFromDay(static_cast<DayNumber>(day));
  char iso[16];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.year, d.month, d.day);
  return iso;
}

// The fields that pushed conditions hold to one value, in condition order:
// a text equal to a value (case ignored, as the keys' indexes do) or no date.
std::vector<std::size_t> KeyRangeSql::FixedFields() const {
  std::vector<std::size_t> fixed;
  for (const PushedCondition& c : pushed) {
    if (c.field >= file->layout->fields().size()) continue;
    const FieldDesc& f = file->layout->fields()[c.field];
    bool fixes = false;
    if (f.kind == FieldKind::kDate) {
      fixes = c.test == PushedCondition::Test::Equal && !c.fromToday;
    } else {
      fixes = c.test == PushedCondition::Test::Equal;
    }
    if (fixes && std::find(fixed.begin(), fixed.end(), c.field) == fixed.end()) fixed.push_back(c.field);
  }
  return fixed;
}

// Whether a pushed condition bounds date field `field` away from no date.
bool KeyRangeSql::Bounded(std::size_t field) const {
  const FieldDesc& f = file->layout->fields()[field];
  if (f.kind != FieldKind::kDate) return false;
  for (const PushedCondition& c : pushed) {
    if (c.field != field) continue;
    const double v = c.days + (c.fromToday ? CurrentClock().Today() : 0);
    using Test = PushedCondition::Test;
    if ((c.test == Test::Greater && v >= 0) || (c.test == Test::GreaterEqual && v > 0) ||
        (c.test == Test::Equal && v != 0)) {
      return true;
    }
  }
  return false;
}

std::string KeyRangeSql::OrderBy(bool forward) const {
  std::string out;
  for (const OrderPart& p : parts) {
    out += Column(p) + Collate(p) + ((p.descending == forward) ? " DESC" : "") + ", ";
  }
  return out + "\"_id\"" + (forward ? "" : " DESC");
}

}  // namespace quillora::store_internal
