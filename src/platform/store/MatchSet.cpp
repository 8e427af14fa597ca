#include "platform/store/internal/MatchSet.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/store/internal/FileMark.h"

namespace quillora::store_internal {

bool MatchSet::Wanted(const FileState& file, const std::vector<OrderPart>& parts,
                      const std::vector<PushedCondition>& pushed) {
  const auto& fields = file.layout->fields();
  const std::vector<std::size_t> fixed = KeyRangeSql(file, parts, pushed).FixedFields();
  auto isFixed = [&](std::size_t field) { return std::find(fixed.begin(), fixed.end(), field) != fixed.end(); };
  for (const PushedCondition& c : pushed) {
    if (c.field >= fields.size()) continue;
    if (c.test == PushedCondition::Test::Contains) return true;
    if (isFixed(c.field)) continue;
    bool narrowed = false;
    for (const KeyDesc& key : file.layout->keys()) {
      std::size_t i = 0;
      while (i < key.components.size() && isFixed(key.components[i])) ++i;
      narrowed = narrowed || (i < key.components.size() && key.components[i] == c.field);
    }
    if (!narrowed) return true;
  }
  return false;
}

bool MatchSet::SameParts(const std::vector<OrderPart>& a, const std::vector<OrderPart>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].field != b[i].field || a[i].descending != b[i].descending || a[i].caseSensitive != b[i].caseSensitive)
      return false;
  return true;
}

// SQLite's NOCASE folds ASCII capitals to small letters and then compares
// bytes: the folded text compares as the column does.
void MatchSet::FoldInPlace(std::string& text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
}

// The column's text into `out` (nullopt for NULL), reusing its storage;
// folded as FoldInPlace does with `fold`, in the same pass over the bytes.
void MatchSet::ReadFolded(const Statement& stmt, int col, bool fold, ColumnValue& out) {
  const auto* text = sqlite3_column_text(stmt.get(), col);
  if (!text) {
    out.reset();
    return;
  }
  const std::size_t n = static_cast<std::size_t>(sqlite3_column_bytes(stmt.get(), col));
  std::string& to = out ? *out : out.emplace();
  to.resize(n);
  char* at = to.data();
  if (!fold) {
    std::memcpy(at, text, n);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ch = text[i];
    at[i] = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  }
}

ColumnValue MatchSet::Folded(std::size_t part, const ColumnValue& v) const {
  if (!v || !nocase_[part]) return v;
  std::string out = *v;
  FoldInPlace(out);
  return out;
}

namespace {
// No value (NULL) sorts before every value, as in SQLite; texts by bytes.
int CompareValues(const ColumnValue& a, const ColumnValue& b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  const int c = a->compare(*b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}
}  // namespace

// Bytes compare as unsigned in both: a differing lead decides as the texts
// would; a NULL and an empty text both lead with 0 and go on to the texts.
std::uint64_t MatchSet::Lead(const ColumnValue& v) {
  std::uint64_t lead = 0;
  const std::size_t n = v ? std::min<std::size_t>(v->size(), 8) : 0;
  for (std::size_t i = 0; i < 8; ++i)
    lead = lead << 8 | (i < n ? static_cast<unsigned char>((*v)[i]) : 0u);
  return lead;
}

int MatchSet::CompareRows(const Row& a, const Row& b) const {
  if (!parts_.empty() && a.lead != b.lead) return (a.lead < b.lead) != parts_[0].descending ? -1 : 1;
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const int c = CompareValues(a.values[i], b.values[i]);
    if (c != 0) return parts_[i].descending ? -c : c;
  }
  return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

int MatchSet::CompareToAnchor(const Row& row, const std::vector<ColumnValue>& folded,
                              const std::optional<std::int64_t>& anchorId) const {
  const std::size_t m = std::min(folded.size(), parts_.size());
  for (std::size_t i = 0; i < m; ++i) {
    const int c = CompareValues(row.values[i], folded[i]);
    if (c != 0) return parts_[i].descending ? -c : c;
  }
  if (!anchorId) return 0;
  return row.id < *anchorId ? -1 : row.id > *anchorId ? 1 : 0;
}

Result<bool> MatchSet::Find(FileState& file, const std::vector<OrderPart>& parts, const Level& where,
                            const std::string& hint, std::size_t most, bool wholeRows) {
  most = std::min(most, wholeRows ? kWholeRowsMost : kMostRows);
  std::vector<ColumnValue> binds;
  binds.reserve(where.binds.size());
  for (const Bind& b : where.binds) binds.push_back(b.value);
  FileStamp stamp;
  stamp.own = file.changeCount;
  stamp.shared = SharedCount(file);
  const bool sameQuery = key_ && SameParts(key_->parts, parts) && key_->where == where.where &&
                         key_->hint == hint && key_->most == most && key_->wholeRows == wholeRows &&
                         key_->binds == binds;
  // That too many rows passed only sends the reads along the order, which
  // finds the rows however many pass: it stands while the file changes.
  if (sameQuery && !key_->held) return false;
  const bool same = sameQuery && key_->stamp.own == stamp.own && key_->stamp.shared == stamp.shared;
  // Reads in one burst (as when filling a page) take the file as one
  // snapshot, as the view's batches do: another program's changes are asked
  // about only when the view has been idle for a moment.
  const auto now = std::chrono::steady_clock::now();
  const bool burst = now - checked_ < std::chrono::milliseconds(2);
  checked_ = now;
  if (same && burst) return true;
  if (same) {
    stamp.version = DataVersion(file);
    if (key_->stamp.version == stamp.version) return key_->held;
  }
  key_.reset();
  order_.clear();
  whole_.clear();
  parts_ = parts;
  nocase_.clear();
  std::string columns = "\"_id\"";
  for (const OrderPart& p : parts) {
    const FieldDesc& f = file.layout->fields()[p.field];
    nocase_.push_back(!CollateFor(f, p.caseSensitive).empty());
    columns += ", " + Quote(f.name);
  }
  const std::string table = " FROM " + Quote(file.table) + hint + " WHERE " +
                            (where.where.empty() ? std::string("1") : where.where) + " LIMIT " +
                            std::to_string(most + 1);
  // Binds the conditions' values from parameter `i` on; gives the next.
  auto bind = [&](Statement& stmt, int i) {
    for (const Bind& b : where.binds) {
      if (b.id)
        stmt.BindInt(i++, *b.id);
      else
        stmt.BindOptional(i++, b.value);
    }
    return i;
  };
  auto failed = [&](Statement& stmt) {
    Status st = file.FailSql();
    stmt.Reset();
    order_.clear();
    whole_.clear();
    return st;
  };
  // Counted as far as one row past `most`, through the index named or
  // whichever the planner picks: a set of more rows is not read (its rows'
  // fields fetched from the table only to be thrown away).
  const std::string counted = "SELECT count(*) FROM (SELECT 1" + table + ")";
  auto tooMany = [&]() -> Result<bool> {
    Statement* count = file.conn.Cached(counted);
    if (!count) return file.FailSql();
    bind(*count, 1);
    if (count->Step() != SQLITE_ROW) return failed(*count);
    const bool over = count->Int(0) > static_cast<std::int64_t>(most);
    count->Reset();
    return over;
  };
  auto notHeld = [&] {
    stamp.version = SeenDataVersion(file);
    key_ = Key{parts, where.where, hint, most, std::move(binds), stamp, false, wholeRows};
    return false;
  };
  // Through a named index a pass reads its first rows without counting:
  // most sets are that small, and a count would walk their index entries a
  // second time. Once it reaches kCountAfter rows, the rows passing are
  // counted (as the pass's own snapshot: its statement is still running) and
  // a set of more than `most` is not read further.
  const bool countOnTheWay = !wholeRows && !hint.empty();
  if (wholeRows) {
    Result<bool> over = tooMany();
    if (!over.ok()) return over.status();
    if (over.value()) return notHeld();
    columns = file.columnList;
  }
  // One pass without an order: the database reads the table (or the index
  // named, or one its planner picks for the conditions) and sorts nothing;
  // the rows found are sorted here.
  Statement* stmt = file.conn.Cached("SELECT " + columns + table);
  if (!stmt) return file.FailSql();
  bind(*stmt, 1);
  int rc;
  while ((rc = stmt->Step()) == SQLITE_ROW) {
    if (countOnTheWay && order_.size() == kCountAfter) {
      Result<bool> over = tooMany();
      if (!over.ok() || over.value()) {
        stmt->Reset();
        order_.clear();
        if (!over.ok()) return over.status();
        return notHeld();
      }
    }
    if (order_.size() == rows_.size()) rows_.emplace_back();
    Row& row = rows_[order_.size()];
    order_.push_back(static_cast<std::uint32_t>(order_.size()));
    row.values.resize(parts.size());
    if (wholeRows) {
      row.whole = whole_.size();
      StoredRow& stored = whole_.emplace_back();
      file.ReadRow(*stmt, 0, stored);
      row.id = stored.id;
      for (std::size_t k = 0; k < parts.size(); ++k) row.values[k] = stored.values[parts[k].field];
      for (std::size_t k = 0; k < parts.size(); ++k)
        if (nocase_[k] && row.values[k]) FoldInPlace(*row.values[k]);
    } else {
      row.id = stmt->Int(0);
      for (std::size_t k = 0; k < parts.size(); ++k) ReadFolded(*stmt, static_cast<int>(k) + 1, nocase_[k], row.values[k]);
    }
    row.lead = parts.empty() ? 0 : Lead(row.values[0]);
  }
  if (rc != SQLITE_DONE) return failed(*stmt);
  stmt->Reset();
  // The version the pass read at.
  stamp.version = SeenDataVersion(file);
  const bool held = order_.size() <= most;
  if (held) {
    // Sorted by lead bytes held side by side with the places, most pairs
    // told apart without reaching the rows; level leads compare the rows.
    keys_.resize(order_.size());
    for (std::uint32_t k = 0; k < order_.size(); ++k) keys_[k] = {rows_[k].lead, k};
    const bool descending = !parts.empty() && parts.front().descending;
    std::sort(keys_.begin(), keys_.end(), [this, descending](const SortKey& a, const SortKey& b) {
      if (a.lead != b.lead) return (a.lead < b.lead) != descending;
      return CompareRows(rows_[a.place], rows_[b.place]) < 0;
    });
    for (std::size_t k = 0; k < keys_.size(); ++k) order_[k] = keys_[k].place;
  } else {
    order_.clear();
    whole_.clear();
  }
  key_ = Key{parts, where.where, hint, most, std::move(binds), stamp, held, wholeRows};
  return held;
}

void MatchSet::Beyond(bool forward, Anchor anchor, const std::vector<ColumnValue>& anchorValues,
                      const std::optional<std::int64_t>& anchorId, Gap gap, std::size_t n,
                      std::vector<std::int64_t>& ids, std::vector<const StoredRow*>* whole) const {
  ids.clear();
  if (whole) whole->clear();
  std::size_t from = 0, to = order_.size();  // the rows beyond the anchor: [from, to)
  if (anchor == Anchor::kStart) {
    if (!forward) return;
  } else if (anchor == Anchor::kEnd) {
    if (forward) return;
  } else {
    const bool inclusive = forward ? gap == Gap::kBefore : gap == Gap::kAfter;
    // Folded once, not at every comparison.
    std::vector<ColumnValue> folded;
    folded.reserve(anchorValues.size());
    for (std::size_t i = 0; i < anchorValues.size(); ++i)
      folded.push_back(i < parts_.size() ? Folded(i, anchorValues[i]) : anchorValues[i]);
    auto cut = [&](bool takeLevel) {
      // The first row after the anchor, or level with it when `takeLevel`.
      return static_cast<std::size_t>(
          std::partition_point(order_.begin(), order_.end(),
                               [&](std::uint32_t r) {
                                 const int c = CompareToAnchor(rows_[r], folded, anchorId);
                                 return takeLevel ? c < 0 : c <= 0;
                               }) -
          order_.begin());
    };
    if (forward)
      from = cut(inclusive);
    else
      to = cut(!inclusive);
  }
  const bool withWhole = whole && KeepsWholeRows();
  auto take = [&](const Row& row) {
    ids.push_back(row.id);
    if (withWhole) whole->push_back(&whole_[row.whole]);
  };
  if (forward) {
    for (std::size_t k = from; k < to && ids.size() < n; ++k) take(rows_[order_[k]]);
  } else {
    for (std::size_t k = to; k > from && ids.size() < n; --k) take(rows_[order_[k - 1]]);
  }
}

}  // namespace quillora::store_internal
