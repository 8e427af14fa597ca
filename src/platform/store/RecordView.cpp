#include "platform/store/RecordView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "platform/store/internal/FileState.h"

namespace quillora {

namespace err = store_error;
using store_internal::ColumnValue;
using store_internal::FileState;
using store_internal::Quote;
using store_internal::Statement;
using store_internal::StoredRow;

namespace store_internal {

// Database steps between two calls of a view's interrupt check.
constexpr int kInterruptSteps = 4096;

struct ViewState {
  struct Part {
    std::size_t field;
    bool descending;
    bool caseSensitive;
  };
  enum class Anchor { kStart, kEnd, kAt };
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

  FileState* file = nullptr;
  std::vector<Part> parts;
  std::string signature;
  std::function<bool()> filter;
  std::function<bool()> interrupt;
  bool interrupted = false;  // the check stopped the database's scan
  std::vector<std::pair<std::size_t, ColumnValue>> range;
  std::vector<PushedCondition> pushed;
  // The index that serves the order (with the pushed fixed fields ahead of
  // it when there are some); empty when none is known to exist.
  std::string orderIndex;
  std::string pushedIndex;
  int readAhead = 1;

  Anchor anchor = Anchor::kStart;
  std::vector<ColumnValue> anchorValues;
  std::optional<std::int64_t> anchorId;
  Gap gap = Gap::kBefore;

  // The rows fetched ahead: cache[cacheHead, cacheCount). The rows' storage
  // is kept from batch to batch, so that reading a page allocates nothing
  // once the first pages are read.
  std::vector<StoredRow> cache;
  std::size_t cacheHead = 0;
  std::size_t cacheCount = 0;
  // The batch ended the order in its direction: past its rows there are
  // none, while the file stays as it was.
  bool cacheExhausted = false;
  bool cacheForward = true;
  // The batch last fetched since the view was placed (0: none yet) and how
  // many of its rows the filter passed and refused. While the filter refuses
  // rows, the next batch is sized to hold a read-ahead's worth of rows that
  // pass at the rate seen (twice the last when none passed), up to
  // kMostBatchRows: a filter that passes few rows is then read in a few
  // large queries, not in one query per read-ahead of rows.
  std::size_t batchRows = 0;
  std::size_t batchPassed = 0;
  std::size_t batchRefused = 0;
  static constexpr std::size_t kMostBatchRows = 1024;
  // No row of the view passes its filter: a read from one end of the order
  // reached the other end without one. Reads answer so at once while the
  // file stays as that read saw it and the day is the same (a filter may
  // name today); a new order, filter, pushed conditions or range forget it.
  bool nonePass = false;
  DayNumber nonePassDay = 0;
  // The file's mark the batch was read at: the writes counted before it, the
  // data version its reads saw.
  FileStamp cacheStamp;
  std::chrono::steady_clock::time_point lastRead;

  std::optional<ViewPosition> current;
  // The record buffer as it was before a read that its filter may refuse.
  std::string savedRecord;

  const FieldDesc& FieldOf(const Part& p) const { return file->layout->fields()[p.field]; }
  std::string Column(const Part& p) const { return Quote(FieldOf(p).name); }
  std::string Collate(const Part& p) const { return CollateFor(FieldOf(p), p.caseSensitive); }

  void Equal(const Part& p, const ColumnValue& v, Level& level) const {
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
  std::vector<Level> Levels(bool forward) const {
    std::vector<Level> levels;
    if (anchor == Anchor::kStart || anchor == Anchor::kEnd) {
      if ((anchor == Anchor::kStart) == forward) levels.emplace_back();
      return levels;
    }
    const std::size_t m = anchorValues.size();
    const bool inclusive = forward ? gap == Gap::kBefore : gap == Gap::kAfter;
    std::vector<std::optional<Fixed>> fixed;
    for (const Part& p : parts) fixed.push_back(FixedValue(p.field));
    auto possible = [&](std::size_t count) {
      for (std::size_t i = 0; i < count; ++i) {
        if (!Possible(parts[i], fixed[i], Term::kEqual, anchorValues[i])) return false;
      }
      return true;
    };
    auto prefix = [&](std::size_t count) {
      Level level;
      for (std::size_t i = 0; i < count; ++i) Equal(parts[i], anchorValues[i], level);
      return level;
    };
    if (anchorId) {
      if (possible(m)) {
        Level level = prefix(m);
        if (!level.where.empty()) level.where += " AND ";
        level.where += std::string("\"_id\" ") + (forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<")) + " ?";
        level.binds.push_back({std::nullopt, anchorId});
        levels.push_back(std::move(level));
      }
    }
    // Without a row id, the rows equal on every anchor value and those beyond
    // the last one (ascending in this direction) are one range: read as one.
    std::size_t beyond = m;
    if (!anchorId && inclusive && possible(m)) {
      if (m > 0 && forward != parts[m - 1].descending && anchorValues[m - 1] &&
          Possible(parts[m - 1], fixed[m - 1], Term::kAbove, anchorValues[m - 1])) {
        const Part& p = parts[m - 1];
        Level level = prefix(m - 1);
        if (!level.where.empty()) level.where += " AND ";
        level.where += Column(p) + " >= ?" + Collate(p);
        level.binds.push_back({anchorValues[m - 1], std::nullopt});
        levels.push_back(std::move(level));
        beyond = m - 1;
      } else {
        levels.push_back(prefix(m));
      }
    }
    for (std::size_t j = beyond; j-- > 0;) {
      const Part& p = parts[j];
      const ColumnValue& v = anchorValues[j];
      const bool towardsLarger = forward != p.descending;
      const std::string col = Column(p);
      if (!possible(j)) continue;
      if (towardsLarger) {
        if (!Possible(p, fixed[j], v ? Term::kAbove : Term::kSome, v)) continue;
        Level level = prefix(j);
        if (!level.where.empty()) level.where += " AND ";
        if (v) {
          level.where += col + " > ?" + Collate(p);
          level.binds.push_back({v, std::nullopt});
        } else {
          level.where += col + " IS NOT NULL";
        }
        levels.push_back(std::move(level));
      } else if (v) {
        if (Possible(p, fixed[j], Term::kBelow, v)) {
          Level below = prefix(j);
          if (!below.where.empty()) below.where += " AND ";
          below.where += col + " < ?" + Collate(p);
          below.binds.push_back({v, std::nullopt});
          levels.push_back(std::move(below));
        }
        if (FieldOf(p).kind == FieldKind::kDate && Possible(p, fixed[j], Term::kNone, v)) {
          // no date lies below every date
          Level none = prefix(j);
          if (!none.where.empty()) none.where += " AND ";
          none.where += col + " IS NULL";
          levels.push_back(std::move(none));
        }
      }
    }
    return levels;
  }

  // The one value pushed conditions hold a field to: a text (the column's
  // text equals it without regard to case, as pushed equal texts are tested)
  // or, for a date field, one day (its ISO text) or no date (null).
  struct Fixed {
    ColumnValue value;
  };
  std::optional<Fixed> FixedValue(std::size_t field) const {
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

  // A level's test of one order component against an anchor value, as
  // Levels writes it: = (IS for dates), >, <, IS NOT NULL, IS NULL.
  enum class Term { kEqual, kAbove, kBelow, kSome, kNone };

  // SQLite's NOCASE: ASCII capitals folded to small letters, then bytes.
  static std::string Folded(const std::string& text) {
    std::string out = text;
    for (char& ch : out) {
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return out;
  }

  // False only when no row whose component `p` holds the fixed value can
  // meet `term` against `v`; true whenever that is not certain.
  bool Possible(const Part& p, const std::optional<Fixed>& fixed, Term term, const ColumnValue& v) const {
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

  // The pushed conditions as one WHERE part with its values; false when no
  // row can pass them. Dates are worked out per field as the set of day
  // numbers every condition on it allows (today taken now), and that set as
  // an ISO range, since ISO dates sort as their day numbers do.
  bool PushedLevel(Level& out) const {
    struct Days {
      double lo = 1, hi = 0;
      bool none = true;  // day 0 (no date) passes
    };
    const double lastDay = DayFromDate(9999, 12, 31);
    std::vector<std::pair<std::size_t, Days>> dates;
    const double today = CurrentClock().Today();
    auto add = [&out](const std::string& sql) {
      if (!out.where.empty()) out.where += " AND ";
      out.where += sql;
    };
    auto bind = [&out](std::string text) { out.binds.push_back({ColumnValue(std::move(text)), std::nullopt}); };
    using Test = PushedCondition::Test;
    for (const PushedCondition& c : pushed) {
      if (c.field >= file->layout->fields().size()) continue;
      const FieldDesc& f = file->layout->fields()[c.field];
      const std::string col = Quote(f.name);
      if (f.kind == FieldKind::kDate) {
        const double v = c.days + (c.fromToday ? today : 0);
        if (!std::isfinite(v) || c.test == Test::Contains) continue;
        auto it = std::find_if(dates.begin(), dates.end(), [&](const auto& d) { return d.first == c.field; });
        if (it == dates.end()) it = dates.insert(dates.end(), {c.field, Days{1, lastDay, true}});
        Days& d = it->second;
        switch (c.test) {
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
        continue;
      }
      std::string text = Cp1252ToUtf8(c.test == Test::Contains ? std::string_view(c.text) : TrimRight(c.text));
      bool lower = false, ascii = true;
      for (unsigned char ch : text) {
        lower = lower || (ch >= 'a' && ch <= 'z');
        ascii = ascii && ch < 0x80;
      }
      if (text.find('\0') != std::string::npos) continue;
      if (c.ignoreCase && lower) {
        // UPPER(field) never holds a small letter: equal and contains never hold.
        if (c.test == Test::Equal || c.test == Test::Contains) return false;
        continue;
      }
      switch (c.test) {
        case Test::Equal:
          // Without regard to case even for an exact test: implied by it, it
          // lets the keys' indexes serve (a byte-exact term beside it makes
          // the planner sort); the filter still refuses the other case.
          add(col + " = ? COLLATE NOCASE");
          bind(text);
          break;
        case Test::NotEqual:
          add(col + " <> ?" + (c.ignoreCase ? " COLLATE NOCASE" : ""));
          bind(text);
          break;
        case Test::Less: case Test::LessEqual: case Test::Greater: case Test::GreaterEqual: {
          // Byte order of UTF-8 is the record code page's order only where
          // the value is ASCII (any other character sorts above it in both);
          // folded case orders differently around the characters between Z
          // and a.
          if (c.ignoreCase || !ascii) break;
          const char* op = c.test == Test::Less ? " < ?" : c.test == Test::LessEqual ? " <= ?"
                           : c.test == Test::Greater ? " > ?" : " >= ?";
          add(col + op);
          bind(text);
          break;
        }
        case Test::Contains:
          // A trailing blank could match the field's blank padding, which the
          // stored text no longer has.
          if (text.empty() || text.back() == ' ') break;
          add(std::string("instr(") + (c.ignoreCase ? "upper(" + col + ")" : col) + ", ?) > 0");
          bind(text);
          break;
      }
    }
    for (const auto& [field, d] : dates) {
      const std::string col = Quote(file->layout->fields()[field].name);
      const bool some = d.lo <= d.hi;
      if (!some && !d.none) return false;
      if (!some) {
        add(col + " IS NULL");
      } else if (!d.none && d.lo == d.hi) {
        add(col + " = ?");
        bind(IsoOf(d.lo));
      } else if (!d.none) {
        add(col + " >= ?");
        bind(IsoOf(d.lo));
        add(col + " <= ?");
        bind(IsoOf(d.hi));
      } else if (d.lo > 1 || d.hi < lastDay) {
        add("(" + col + " IS NULL OR " + col + " BETWEEN ? AND ?)");
        bind(IsoOf(d.lo));
        bind(IsoOf(d.hi));
      }
    }
    return true;
  }

  static std::string IsoOf(double day) {
    const CivilDate d = DateFromDay(static_cast<DayNumber>(day));
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.year, d.month, d.day);
    return iso;
  }

  // The fields that pushed conditions hold to one value, in condition order:
  // a text equal to a value (case ignored, as the keys' indexes do) or no date.
  std::vector<std::size_t> FixedFields() const {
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

  // When the pushed conditions fix a key's leading fields and bound a date
  // that follows them, and so few rows pass them that sorting those rows
  // costs less than walking the order's index past every row they refuse,
  // " INDEXED BY" that key's index; otherwise nothing. The count is taken
  // again whenever the file has changed since it was last taken (or the
  // values differ), so that the choice follows the file's changes.
  std::string SparseIndex(const Level& pushedLevel) {
    if (pushed.empty() || range.size() > 0) return {};
    std::vector<ColumnValue> binds;
    binds.reserve(pushedLevel.binds.size());
    for (const Bind& b : pushedLevel.binds) binds.push_back(b.value);
    const FileStamp stamp = Stamp();
    SparseChoice& last = sparseChoice;
    if (last.taken && last.where == pushedLevel.where && last.binds == binds && last.stamp == stamp) return last.hint;
    last.hint = TakeSparseIndex(pushedLevel);
    last.where = pushedLevel.where;
    last.binds = std::move(binds);
    last.stamp = stamp;
    last.taken = true;
    return last.hint;
  }

  // The choice SparseIndex last made and what it was made for.
  struct SparseChoice {
    bool taken = false;
    std::string where;
    std::vector<ColumnValue> binds;
    FileStamp stamp;
    std::string hint;
  };
  SparseChoice sparseChoice;

  std::string TakeSparseIndex(const Level& pushedLevel) {
    const std::vector<std::size_t> fixed = FixedFields();
    for (const KeyDesc& key : file->layout->keys()) {
      std::size_t i = 0;
      while (i < key.components.size() &&
             std::find(fixed.begin(), fixed.end(), key.components[i]) != fixed.end()) {
        ++i;
      }
      if (i == key.components.size() || !Bounded(key.components[i])) continue;
      if (!parts.empty() && parts.front().field == key.components.front()) return {};  // the order's own index
      const std::string hint = " INDEXED BY " + Quote(IndexName(file->table, key));
      Statement* probe = file->conn.Cached("SELECT count(*) FROM (SELECT 1 FROM " + Quote(file->table) + hint +
                                           " WHERE " + pushedLevel.where + " LIMIT " +
                                           std::to_string(kSparseRows) + ")");
      if (!probe) return {};
      int n = 1;
      for (const Bind& b : pushedLevel.binds) probe->BindOptional(n++, b.value);
      const bool sparse = probe->Step() == SQLITE_ROW && probe->Int(0) < kSparseRows;
      probe->Reset();
      return sparse ? hint : std::string();
    }
    return {};
  }
  static constexpr int kSparseRows = 1000;

  // The index to read with: the sparse one, else the order's own (so that the
  // planner does not take a key that serves only the pushed values and sort).
  // `sorted`: the rows are read through the sparse index and sorted.
  std::string ReadingIndex(const Level& pushedLevel, bool& sorted) {
    sorted = false;
    if (pushed.empty() || !range.empty()) return {};
    std::string sparse = SparseIndex(pushedLevel);
    sorted = !sparse.empty();
    if (sorted) return sparse;
    const std::string& index = pushedIndex.empty() ? orderIndex : pushedIndex;
    return index.empty() ? std::string() : " INDEXED BY " + Quote(index);
  }

  // Whether a pushed condition bounds date field `field` away from no date.
  bool Bounded(std::size_t field) const {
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

  std::string OrderBy(bool forward) const {
    std::string out;
    for (const Part& p : parts) {
      out += Column(p) + Collate(p) + ((p.descending == forward) ? " DESC" : "") + ", ";
    }
    return out + "\"_id\"" + (forward ? "" : " DESC");
  }

  // The data version of the file as the connection's last read transaction
  // saw it: it changes with every change committed, through this connection
  // or any other.
  std::int64_t SeenDataVersion() const {
    unsigned int version = 0;
    if (sqlite3_file_control(file->conn.db(), "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return -1;
    return version;
  }

  // The file's mark as the connection's last read transaction saw it.
  FileStamp Stamp() const {
    FileStamp stamp;
    stamp.own = file->changeCount;
    stamp.shared = SharedCount();
    if (file->open) stamp.version = SeenDataVersion();
    return stamp;
  }

  // The data version as it is now: a read transaction (a trivial statement)
  // brings the connection up to date first.
  std::int64_t DataVersion() {
    if (Statement* q = file->conn.Cached("PRAGMA data_version")) {
      q->Step();
      q->Reset();
    }
    return SeenDataVersion();
  }

  // Changes through this process's handles are seen at once through the
  // change counters. Asking SQLite about other processes' changes costs a read
  // transaction, so rows read in one burst (as when filling a page) are taken
  // as one snapshot, like the rows of one query: the data version is checked
  // again only when the view has been idle for a moment.
  bool Stale() {
    if (cacheStamp.own != file->changeCount || cacheStamp.shared != SharedCount()) return true;
    const auto now = std::chrono::steady_clock::now();
    const bool idle = now - lastRead > std::chrono::milliseconds(2);
    lastRead = now;
    return idle && cacheStamp.version != DataVersion();
  }

  std::uint64_t SharedCount() const { return file->sharedChanges ? file->sharedChanges->load() : 0; }

  bool CacheEmpty() const { return cacheHead >= cacheCount; }

  // While a batch is read, the database asks the interrupt check every few
  // thousand steps: a filter that passes few rows can make one step scan a
  // large part of the file.
  struct InterruptDuringScan {
    ViewState& v;
    explicit InterruptDuringScan(ViewState& view) : v(view) {
      v.interrupted = false;
      if (v.interrupt) sqlite3_progress_handler(v.file->conn.db(), kInterruptSteps, &Ask, &v);
    }
    ~InterruptDuringScan() {
      if (v.interrupt) sqlite3_progress_handler(v.file->conn.db(), 0, nullptr, nullptr);
    }
    static int Ask(void* view) {
      ViewState& v = *static_cast<ViewState*>(view);
      if (v.interrupt()) v.interrupted = true;
      return v.interrupted ? 1 : 0;
    }
  };

  Status FetchBatch(bool forward, std::size_t n) {
    InterruptDuringScan scan(*this);
    Clear();
    cacheForward = forward;
    batchRows = n;
    batchPassed = batchRefused = 0;
    cacheStamp.own = file->changeCount;
    cacheStamp.shared = SharedCount();
    lastRead = std::chrono::steady_clock::now();
    // Taken after the reads: the version of the rows they read.
    struct SeenVersion {
      ViewState& v;
      ~SeenVersion() { v.cacheStamp.version = v.SeenDataVersion(); }
    } seen{*this};
    Level rangeLevel;
    for (const auto& [field, value] : range) Equal(Part{field, false, false}, value, rangeLevel);
    if (!PushedLevel(rangeLevel)) return Status::Ok();  // no row passes
    bool sorted = false;
    const std::string head = "SELECT " + file->columnList + " FROM " + Quote(file->table) +
                             ReadingIndex(rangeLevel, sorted) + " WHERE ";
    const std::string tail = " ORDER BY " + OrderBy(forward) + " LIMIT ?";
    std::vector<Level> levels = Levels(forward);
    if (sorted && levels.size() > 1) {
      // The few rows the sparse index gives are sorted anyway: the ranges,
      // which follow each other in the order, are read as one.
      Level all;
      for (Level& level : levels) {
        all.where += (all.where.empty() ? "(" : " OR (") + level.where + ")";
        for (Bind& b : level.binds) all.binds.push_back(std::move(b));
      }
      all.where = "(" + all.where + ")";  // beside the pushed conditions' AND
      levels.assign(1, std::move(all));
    }
    for (const Level& level : levels) {
      std::string where = rangeLevel.where;
      if (!level.where.empty()) where += (where.empty() ? "" : " AND ") + level.where;
      Statement* stmt = file->conn.Cached(head + (where.empty() ? "1" : where) + tail);
      if (!stmt) return file->FailSql();
      int i = 1;
      for (const Bind& b : rangeLevel.binds) stmt->BindOptional(i++, b.value);
      for (const Bind& b : level.binds) {
        if (b.id) {
          stmt->BindInt(i++, *b.id);
        } else {
          stmt->BindOptional(i++, b.value);
        }
      }
      stmt->BindInt(i, static_cast<std::int64_t>(n - cacheCount));
      int rc;
      while ((rc = stmt->Step()) == SQLITE_ROW) {
        if (cacheCount == cache.size()) cache.emplace_back();
        file->ReadRow(*stmt, 0, cache[cacheCount++]);
      }
      if (rc != SQLITE_DONE) {
        Status st = interrupted ? file->Fail(err::kReadInterrupted) : file->FailSql();
        stmt->Reset();
        Clear();
        return st;
      }
      stmt->Reset();
      if (cacheCount >= n) break;
    }
    cacheExhausted = cacheCount < n;
    return Status::Ok();
  }

  // The row's values of the order's components into `values`, reusing the
  // storage it holds.
  void CopyOrderValues(const StoredRow& row, std::vector<ColumnValue>& values) const {
    values.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) values[i] = row.values[parts[i].field];
  }

  std::vector<ColumnValue> OrderValues(const StoredRow& row) const {
    std::vector<ColumnValue> values;
    CopyOrderValues(row, values);
    return values;
  }

  void PlaceOn(const StoredRow& row, Gap g) {
    anchor = Anchor::kAt;
    CopyOrderValues(row, anchorValues);
    anchorId = row.id;
    gap = g;
  }

  // The current position: the row's.
  void SetCurrent(const StoredRow& row) {
    if (!current) current.emplace();
    current->order = signature;
    CopyOrderValues(row, current->values);
    current->id = row.id;
  }

  void Clear() {
    cacheHead = cacheCount = 0;
    cacheExhausted = false;
  }

  // Reads the row with this id without touching the buffer; false when gone.
  Result<bool> ReadById(std::int64_t id, StoredRow& row) {
    Statement* stmt = file->conn.Cached("SELECT " + file->columnList + " FROM " + Quote(file->table) +
                                        " WHERE \"_id\" = ?1");
    if (!stmt) return file->FailSql();
    stmt->BindInt(1, id);
    const int rc = stmt->Step();
    if (rc == SQLITE_ROW) file->ReadRow(*stmt, 0, row);
    Status st = rc == SQLITE_ROW || rc == SQLITE_DONE ? Status::Ok() : file->FailSql();
    stmt->Reset();
    if (!st.ok()) return st;
    return rc == SQLITE_ROW;
  }

  Status Readable() {
    if (!file->open) return file->Fail(err::kFileNotOpen);
    if (!file->CanRead()) return file->Fail(err::kAccessDenied, "the file is open for writing only");
    return Status::Ok();
  }

  Status Read(bool forward) {
    if (Status st = Readable(); !st.ok()) return st;
    auto end = [&] {
      anchor = forward ? Anchor::kEnd : Anchor::kStart;
      anchorValues.clear();
      anchorId.reset();
      return file->Fail(err::kRecordNotAvailable, forward ? "end of the view" : "beginning of the view");
    };
    if (nonePass) {
      if (nonePassDay == CurrentClock().Today() && !Stale()) return end();
      nonePass = false;
    }
    // A read from one end of the order that reaches the other end without a
    // row passing the filter has read the whole order.
    const bool wholeOrder = anchor == (forward ? Anchor::kStart : Anchor::kEnd);
    std::optional<FileStamp> firstStamp;
    std::string& saved = savedRecord;
    std::optional<std::int64_t> savedId;
    std::int64_t savedVersion = 0;
    bool isSaved = false;
    const std::size_t batch = static_cast<std::size_t>(file->quickScan && readAhead < 64 ? 64 : readAhead);
    for (;;) {
      // Past the end of a batch that ended the order there is nothing to
      // fetch, unless the file changed since.
      const bool atEnd = CacheEmpty() && cacheExhausted && cacheForward == forward && !Stale();
      if (atEnd || CacheEmpty() || cacheForward != forward || Stale()) {
        Status st = atEnd ? Status::Ok() : interrupt && interrupt() ? file->Fail(err::kReadInterrupted)
                                                                  : FetchBatch(forward, NextBatchRows(batch, forward));
        if (!st.ok()) {
          if (isSaved) {
            std::copy(saved.begin(), saved.end(), file->buffer);
            file->currentId = savedId;
            file->currentVersion = savedVersion;
          }
          return st;
        }
        if (!atEnd && !firstStamp) firstStamp = cacheStamp;
        if (CacheEmpty()) {
          if (isSaved) {
            std::copy(saved.begin(), saved.end(), file->buffer);
            file->currentId = savedId;
            file->currentVersion = savedVersion;
          }
          // Only when every batch of this read saw the file as the first did.
          if (wholeOrder && firstStamp && *firstStamp == cacheStamp) {
            nonePass = true;
            nonePassDay = CurrentClock().Today();
          }
          return end();
        }
      }
      const StoredRow& row = cache[cacheHead++];
      PlaceOn(row, Gap::kOn);
      if (filter && !isSaved) {
        saved.assign(file->buffer, file->layout->recordSize());
        savedId = file->currentId;
        savedVersion = file->currentVersion;
        isSaved = true;
      }
      file->LoadRow(row);
      if (!filter || filter()) {
        ++batchPassed;
        SetCurrent(row);
        return file->Succeed();
      }
      ++batchRefused;
    }
  }

  // The rows to fetch next, `base` being the read-ahead's: more when the
  // filter refused rows of the last batch read in this direction.
  std::size_t NextBatchRows(std::size_t base, bool forward) const {
    if (batchRows == 0 || batchRefused == 0 || cacheForward != forward) return base;
    std::size_t rows = batchPassed == 0 ? 2 * batchRows : (base * (batchPassed + batchRefused) + batchPassed - 1) / batchPassed;
    if (rows > kMostBatchRows) rows = kMostBatchRows;
    return rows < base ? base : rows;
  }

  // A new place, filter or order: batches start again from the read-ahead.
  void RestartBatches() {
    Clear();
    batchRows = batchPassed = batchRefused = 0;
  }

  // Makes index `name` over `columns` unless it exists; true when it exists
  // now. Asking first spares parsing the statement at every change of order
  // (every tab switch of a list).
  bool MakeIndex(const std::string& name, const std::string& columns) {
    if (file->knownIndexes.count(name)) return true;
    bool exists = false;
    if (Statement* q = file->conn.Cached("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1")) {
      q->BindText(1, name);
      exists = q->Step() == SQLITE_ROW;
      q->Reset();
    }
    if (!exists)
      exists = file->conn.Exec("CREATE INDEX IF NOT EXISTS " + Quote(name) + " ON " + Quote(file->table) + " (" +
                               columns + ")") == SQLITE_OK;
    if (exists) file->knownIndexes.insert(name);
    return exists;
  }

  // Gives an order whose rows must also hold fields ahead of it to one value
  // an index over those fields and then the order, so that reading it is a
  // range scan of exactly the rows the pushed values allow.
  void EnsurePushedIndex() {
    pushedIndex.clear();
    if (parts.empty() || !file->open || !file->CanWrite() || file->inTransaction) return;
    std::vector<std::size_t> fixed = FixedFields();
    // Fields that lead the order already are served by the order's index.
    std::size_t lead = 0;
    while (lead < parts.size() && !fixed.empty()) {
      auto it = std::find(fixed.begin(), fixed.end(), parts[lead].field);
      if (it == fixed.end() || parts[lead].caseSensitive) break;
      fixed.erase(it);
      ++lead;
    }
    if (fixed.empty()) return;
    std::string name = file->table + "_push";
    std::string columns;
    for (std::size_t field : fixed) {
      const FieldDesc& f = file->layout->fields()[field];
      name += "_" + f.name;
      columns += (columns.empty() ? "" : ", ") + Quote(f.name) + CollateFor(f, false);
    }
    name += "_order";
    for (std::size_t i = lead; i < parts.size(); ++i) {
      const Part& p = parts[i];
      if (std::find(fixed.begin(), fixed.end(), p.field) != fixed.end()) continue;
      name += "_" + FieldOf(p).name + (p.descending ? "_desc" : "") +
              (p.caseSensitive && FieldOf(p).kind != FieldKind::kDate ? "_cs" : "");
      columns += ", " + Column(p) + Collate(p) + (p.descending ? " DESC" : "");
    }
    if (MakeIndex(name, columns)) pushedIndex = name;
  }

  // Gives an order that no key's index serves an index of its own, so that
  // reading it stays a range scan. Without write access it is read with
  // SQLite sorting instead.
  void EnsureOrderIndex() {
    orderIndex.clear();
    if (parts.empty() || !file->open || !file->CanWrite() || file->inTransaction) return;
    bool allAscending = true;
    for (const Part& p : parts) allAscending = allAscending && !p.descending;
    if (allAscending) {
      for (const KeyDesc& key : file->layout->keys()) {
        if (key.components.size() != parts.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < parts.size() && same; ++i) {
          same = key.components[i] == parts[i].field &&
                 (FieldOf(parts[i]).kind == FieldKind::kDate || key.options.caseSensitive == parts[i].caseSensitive);
        }
        if (same) {
          orderIndex = IndexName(file->table, key);
          return;
        }
      }
    }
    std::string name = file->table + "_order";
    std::string columns;
    for (const Part& p : parts) {
      name += "_" + FieldOf(p).name + (p.descending ? "_desc" : "") +
              (p.caseSensitive && FieldOf(p).kind != FieldKind::kDate ? "_cs" : "");
      columns += (columns.empty() ? "" : ", ") + Column(p) + Collate(p) + (p.descending ? " DESC" : "");
    }
    if (!allAscending) {
      // Ties are in ascending row-id order; SQLite takes an index's implicit
      // row id as serving that only when every column ascends.
      name += "_id";
      columns += ", \"_id\"";
    }
    if (MakeIndex(name, columns)) orderIndex = name;
  }
};

}  // namespace store_internal

using store_internal::ViewState;

RecordView::RecordView(RecordFile& file) : state_(std::make_unique<ViewState>()) {
  state_->file = file.state_.get();
}

RecordView::~RecordView() = default;

Status RecordView::SetOrder(std::optional<std::size_t> key, std::string_view appended) {
  ViewState& v = *state_;
  FileState& f = *v.file;
  std::vector<ViewState::Part> parts;
  auto has = [&](std::size_t field) {
    for (const auto& p : parts) {
      if (p.field == field) return true;
    }
    return false;
  };
  if (key) {
    const KeyDesc& k = f.layout->keys()[*key];
    for (std::size_t field : k.components) {
      if (!has(field)) parts.push_back({field, false, k.options.caseSensitive});
    }
  }
  std::string_view rest = appended;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    item = TrimRight(item);
    if (item.empty()) continue;
    bool descending = false;
    if (item.front() == '-' || item.front() == '+') {
      descending = item.front() == '-';
      item.remove_prefix(1);
    }
    bool caseSensitive = true;
    if (item.size() > 7 && EqualNoCase(item.substr(0, 6), "UPPER(") && item.back() == ')') {
      caseSensitive = false;
      item = item.substr(6, item.size() - 7);
    }
    const auto field = f.layout->FindField(item);
    if (!field) return f.Fail(err::kInvalidViewOrder, "no field " + std::string(item) + " in the order");
    if (!has(*field)) parts.push_back({*field, descending, caseSensitive});
  }
  v.parts = std::move(parts);
  v.signature.clear();
  for (const auto& p : v.parts) {
    if (!v.signature.empty()) v.signature += ",";
    v.signature += (p.descending ? "-" : "+") + v.FieldOf(p).name +
                   (p.caseSensitive || v.FieldOf(p).kind == FieldKind::kDate ? "" : "/i");
  }
  v.sparseChoice = {};
  v.nonePass = false;
  v.EnsureOrderIndex();
  v.EnsurePushedIndex();
  SetToFirst();
  return f.Succeed();
}

void RecordView::SetInterruptCheck(std::function<bool()> stop) { state_->interrupt = std::move(stop); }

void RecordView::SetFilter(std::function<bool()> filter) {
  state_->filter = std::move(filter);
  state_->nonePass = false;
  state_->RestartBatches();
}

void RecordView::SetPushedConditions(std::vector<PushedCondition> conditions) {
  state_->pushed = std::move(conditions);
  state_->sparseChoice = {};
  state_->nonePass = false;
  state_->RestartBatches();
  state_->EnsurePushedIndex();
}

Status RecordView::SetRange(const std::vector<std::size_t>& fields) {
  ViewState& v = *state_;
  std::vector<std::pair<std::size_t, ColumnValue>> range;
  for (std::size_t field : fields) {
    auto value = v.file->BufferValue(field);
    if (!value.ok()) return v.file->Fail(value.status().code(), value.status().text());
    range.emplace_back(field, value.value());
  }
  v.range = std::move(range);
  v.sparseChoice = {};
  v.nonePass = false;
  SetToFirst();
  return v.file->Succeed();
}

void RecordView::SetReadAhead(int rows) {
  state_->readAhead = rows < 1 ? 1 : rows;
}

int RecordView::ReadAhead() const { return state_->readAhead; }

void RecordView::SetToFirst() {
  ViewState& v = *state_;
  v.anchor = ViewState::Anchor::kStart;
  v.anchorValues.clear();
  v.anchorId.reset();
  v.RestartBatches();
}

void RecordView::SetToLast() {
  SetToFirst();
  state_->anchor = ViewState::Anchor::kEnd;
}

Status RecordView::SetToKeyValues(std::size_t components) {
  ViewState& v = *state_;
  if (components > v.parts.size()) components = v.parts.size();
  std::vector<ColumnValue> values;
  for (std::size_t i = 0; i < components; ++i) {
    auto value = v.file->BufferValue(v.parts[i].field);
    if (!value.ok()) return v.file->Fail(value.status().code(), value.status().text());
    values.push_back(value.value());
  }
  SetToFirst();
  if (components > 0) {
    v.anchor = ViewState::Anchor::kAt;
    v.anchorValues = std::move(values);
    v.gap = ViewState::Gap::kBefore;
  }
  return v.file->Succeed();
}

Status RecordView::SetToPosition(const ViewPosition& position, bool after) {
  ViewState& v = *state_;
  SetToFirst();
  std::vector<ColumnValue> values;
  if (position.order == v.signature && position.values.size() == v.parts.size()) {
    values = position.values;
  } else {
    if (Status st = v.Readable(); !st.ok()) return st;
    StoredRow row;
    auto found = v.ReadById(position.id, row);
    if (!found.ok()) return found.status();
    if (!found.value()) return v.file->Fail(err::kRecordNotAvailable, "the row of that position no longer exists");
    values = v.OrderValues(row);
  }
  v.anchor = ViewState::Anchor::kAt;
  v.anchorValues = std::move(values);
  v.anchorId = position.id;
  v.gap = after ? ViewState::Gap::kAfter : ViewState::Gap::kBefore;
  return v.file->Succeed();
}

Status RecordView::Next() { return state_->Read(true); }

Status RecordView::Previous() { return state_->Read(false); }

Status RecordView::Fetch(const ViewPosition& position) {
  ViewState& v = *state_;
  if (Status st = v.Readable(); !st.ok()) return st;
  StoredRow row;
  auto found = v.ReadById(position.id, row);
  if (!found.ok()) return found.status();
  if (!found.value()) {
    // A position of another order is placed by its row, which is gone too:
    // that 33 is the one below; any other failure is the store's own.
    if (Status placed = SetToPosition(position); !placed.ok() && placed.code() != err::kRecordNotAvailable)
      return placed;
    return v.file->Fail(err::kRecordNotAvailable, "the record was deleted");
  }
  v.RestartBatches();
  v.PlaceOn(row, ViewState::Gap::kOn);
  v.file->LoadRow(row);
  v.SetCurrent(row);
  return v.file->Succeed();
}

const std::optional<ViewPosition>& RecordView::Position() const { return state_->current; }

void RecordView::Flush() { state_->RestartBatches(); }

const std::string& RecordView::OrderSignature() const { return state_->signature; }

FileStamp RecordView::Stamp() const { return state_->Stamp(); }

}  // namespace quillora
