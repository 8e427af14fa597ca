#include "platform/store/RecordView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "platform/store/internal/FileState.h"
#include "platform/store/internal/KeyRangeSql.h"

namespace quillora {

namespace err = store_error;
using store_internal::ColumnValue;
using store_internal::FileState;
using store_internal::KeyRangeSql;
using store_internal::Quote;
using store_internal::Statement;
using store_internal::StoredRow;

namespace store_internal {

// Database steps between two calls of a view's interrupt check.
constexpr int kInterruptSteps = 4096;

struct ViewState {
  using Part = OrderPart;
  using Anchor = store_internal::Anchor;
  using Gap = store_internal::Gap;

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

  // The SQL for the view's order and pushed conditions as they are now.
  KeyRangeSql Sql() const { return KeyRangeSql(*file, parts, pushed); }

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
    const KeyRangeSql sql = Sql();
    const std::vector<std::size_t> fixed = sql.FixedFields();
    for (const KeyDesc& key : file->layout->keys()) {
      std::size_t i = 0;
      while (i < key.components.size() &&
             std::find(fixed.begin(), fixed.end(), key.components[i]) != fixed.end()) {
        ++i;
      }
      if (i == key.components.size() || !sql.Bounded(key.components[i])) continue;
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
    const KeyRangeSql sql = Sql();
    Level rangeLevel;
    for (const auto& [field, value] : range) sql.Equal(Part{field, false, false}, value, rangeLevel);
    if (!sql.PushedLevel(rangeLevel)) return Status::Ok();  // no row passes
    bool sorted = false;
    const std::string head = "SELECT " + file->columnList + " FROM " + Quote(file->table) +
                             ReadingIndex(rangeLevel, sorted) + " WHERE ";
    const std::string tail = " ORDER BY " + sql.OrderBy(forward) + " LIMIT ?";
    std::vector<Level> levels = sql.Levels(forward, anchor, anchorValues, anchorId, gap);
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
    const KeyRangeSql sql = Sql();
    std::vector<std::size_t> fixed = sql.FixedFields();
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
      name += "_" + sql.FieldOf(p).name + (p.descending ? "_desc" : "") +
              (p.caseSensitive && sql.FieldOf(p).kind != FieldKind::kDate ? "_cs" : "");
      columns += ", " + sql.Column(p) + sql.Collate(p) + (p.descending ? " DESC" : "");
    }
    if (MakeIndex(name, columns)) pushedIndex = name;
  }

  // Gives an order that no key's index serves an index of its own, so that
  // reading it stays a range scan. Without write access it is read with
  // SQLite sorting instead.
  void EnsureOrderIndex() {
    orderIndex.clear();
    if (parts.empty() || !file->open || !file->CanWrite() || file->inTransaction) return;
    const KeyRangeSql sql = Sql();
    bool allAscending = true;
    for (const Part& p : parts) allAscending = allAscending && !p.descending;
    if (allAscending) {
      for (const KeyDesc& key : file->layout->keys()) {
        if (key.components.size() != parts.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < parts.size() && same; ++i) {
          same = key.components[i] == parts[i].field &&
                 (sql.FieldOf(parts[i]).kind == FieldKind::kDate || key.options.caseSensitive == parts[i].caseSensitive);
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
      name += "_" + sql.FieldOf(p).name + (p.descending ? "_desc" : "") +
              (p.caseSensitive && sql.FieldOf(p).kind != FieldKind::kDate ? "_cs" : "");
      columns += (columns.empty() ? "" : ", ") + sql.Column(p) + sql.Collate(p) + (p.descending ? " DESC" : "");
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
  const KeyRangeSql sql = v.Sql();
  for (const auto& p : v.parts) {
    if (!v.signature.empty()) v.signature += ",";
    v.signature += (p.descending ? "-" : "+") + sql.FieldOf(p).name +
                   (p.caseSensitive || sql.FieldOf(p).kind == FieldKind::kDate ? "" : "/i");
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
