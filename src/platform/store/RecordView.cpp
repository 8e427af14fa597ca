#include "platform/store/RecordView.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "platform/store/internal/FileState.h"
#include "platform/store/internal/FileMark.h"
#include "platform/store/internal/IndexChooser.h"
#include "platform/store/internal/KeyRangeSql.h"
#include "platform/store/internal/MatchSet.h"
#include "platform/store/internal/RowCache.h"

namespace quillora {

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

  explicit ViewState(FileState& f) : file(&f), indexes(f, parts, pushed, range) {}

  FileState* file = nullptr;
  std::vector<Part> parts;
  std::string signature;
  std::function<bool()> filter;
  std::function<bool()> interrupt;
  bool interrupted = false;  // the check stopped the database's scan
  std::vector<std::pair<std::size_t, ColumnValue>> range;
  std::vector<PushedCondition> pushed;
  int readAhead = 1;
  IndexChooser indexes;  // refers to file, parts, pushed and range above

  Anchor anchor = Anchor::kStart;
  std::vector<ColumnValue> anchorValues;
  std::optional<std::int64_t> anchorId;
  Gap gap = Gap::kBefore;

  RowCache cache;
  MatchSet matches;
  std::vector<std::int64_t> matchIds;  // storage for the ids of one batch
  std::vector<std::int64_t> endIds;    // the set's row at the other end from a batch's
  std::vector<const StoredRow*> matchRows;  // their rows, when the match set keeps them whole
  std::vector<StoredRow> fetched;      // storage for the rows of one query by ids
  static constexpr std::size_t kIdsPerQuery = 32;
  // The first row of a batch that began at the order's end in its
  // direction (RowCache::fromEnd), with the batch's mark: while the file
  // stays as it was, a read the other way from just beyond it finds no row
  // without asking the database. A new order, pushed conditions or range
  // forget it.
  struct EdgeRow {
    std::int64_t id = 0;
    bool forward = true;
    FileStamp stamp;
  };
  std::optional<EdgeRow> edge;

  // No row of the view passes its filter: a read from one end of the order
  // reached the other end without one. Reads answer so at once while the
  // file stays as that read saw it and the day is the same (a filter may
  // name today); a new order, filter, pushed conditions or range forget it.
  bool nonePass = false;
  DayNumber nonePassDay = 0;

  std::optional<ViewPosition> current;
  // The record buffer as it was before a read that its filter may refuse.
  std::string savedRecord;

  // The SQL for the view's order and pushed conditions as they are now.
  KeyRangeSql Sql() const { return KeyRangeSql(*file, parts, pushed); }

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
    // A batch read in more than one statement (a one-pass set and its rows
    // read by id, or the ranges on each side of a place) sees the file as
    // one snapshot, under one read lock. Ended after the interrupt check is
    // taken away.
    std::optional<ReadTogether> together;
    InterruptDuringScan scan(*this);
    const std::size_t lastBatch = cache.lastBatch;
    const FileStamp lastStamp = cache.stamp;
    cache.lastBatch = 0;
    cache.spare = 0;
    cache.Clear();
    cache.forward = forward;
    cache.batchRows = n;
    cache.batchPassed = cache.batchRefused = 0;
    cache.stamp.own = file->changeCount;
    cache.stamp.shared = SharedCount(*file);
    cache.lastRead = std::chrono::steady_clock::now();
    // Taken after the reads: the version of the rows they read.
    struct SeenVersion {
      ViewState& v;
      ~SeenVersion() {
        v.cache.stamp.version = SeenDataVersion(*v.file);
        v.cache.lastBatch = v.cache.count + v.cache.spare;
      }
    } seen{*this};
    const KeyRangeSql sql = Sql();
    Level rangeLevel;
    for (const auto& [field, value] : range) sql.Equal(Part{field, false, false}, value, rangeLevel);
    if (!sql.PushedLevel(rangeLevel)) return Status::Ok();  // no row passes
    // Few rows through a key's index, or conditions no index narrows along
    // the order (none at all, or the index for the values they fix is not
    // made): the rows that pass are found once, sorted here and kept while
    // the file stays the same.
    const std::string sparse = indexes.SparseCandidate();
    if (!sparse.empty() || indexes.PushedIndexMissing() || MatchSet::Wanted(*file, parts, pushed)) {
      together.emplace(file->conn);
      Result<bool> held = matches.Find(*file, parts, rangeLevel, sparse,
                                       sparse.empty() ? MatchSet::kMostRows : indexes.SparseRows());
      if (!held.ok()) return interrupted ? file->Fail(StoreCode::ReadInterrupted) : held.status();
      if (held.value()) {
        // The set as the file is now; the last batch's rows, when read as it is now too, need no query.
        const bool lastCurrent = lastStamp.own == cache.stamp.own && lastStamp.shared == cache.stamp.shared &&
                                 lastStamp.version == SeenDataVersion(*file);
        return FetchMatches(forward, n, lastCurrent ? lastBatch : 0);
      }
    } else if (FirstComponentFixed(sql)) {
      // The conditions hold the order's first field to one value (a query
      // for one topic): when few rows hold it, they are read whole in one
      // pass and kept, and every read in either direction is answered from
      // them while the file stays the same.
      together.emplace(file->conn);
      Result<bool> held = matches.Find(*file, parts, rangeLevel, {}, MatchSet::kWholeRowsMost, true);
      if (!held.ok()) return interrupted ? file->Fail(StoreCode::ReadInterrupted) : held.status();
      if (held.value()) return FetchMatches(forward, n);
    }
    const std::string head = "SELECT " + file->columnList + " FROM " + Quote(file->table) + indexes.OrderHint() +
                             " WHERE ";
    const std::string tail = " ORDER BY " + sql.OrderBy(forward) + " LIMIT ?";
    bool fromEnd = false;
    const std::vector<Level> levels = sql.Levels(forward, anchor, anchorValues, anchorId, gap, &fromEnd);
    if (levels.size() > 1 && !together) together.emplace(file->conn);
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
      stmt->BindInt(i, static_cast<std::int64_t>(n - cache.count));
      int rc;
      while ((rc = stmt->Step()) == SQLITE_ROW) {
        file->ReadRow(*stmt, 0, cache.Add());
      }
      if (rc != SQLITE_DONE) {
        Status st = interrupted ? file->Fail(StoreCode::ReadInterrupted) : file->FailSql();
        stmt->Reset();
        cache.Clear();
        return st;
      }
      stmt->Reset();
      if (cache.count >= n) break;
    }
    cache.exhausted = cache.count < n;
    cache.fromEnd = fromEnd;
    return Status::Ok();
  }

  // The batch from the rows the match set holds, read by their ids: up to
  // kIdsPerQuery rows per query, placed in the order the set gives them.
  bool FirstComponentFixed(const KeyRangeSql& sql) const {
    if (parts.empty() || !range.empty()) return false;
    const std::vector<std::size_t> fixed = sql.FixedFields();
    return std::find(fixed.begin(), fixed.end(), parts.front().field) != fixed.end();
  }

  // `reusable`: how many rows of the last batch, still in the cache's
  // storage, are as the file is now (none: 0).
  Status FetchMatches(bool forward, std::size_t n, std::size_t reusable = 0) {
    matches.Beyond(forward, anchor, anchorValues, anchorId, gap, n, matchIds, &matchRows);
    if (matches.KeepsWholeRows()) {
      // Kept whole by the set, as the file is now.
      for (const StoredRow* row : matchRows) cache.Add() = *row;
      cache.exhausted = matchIds.size() < n;
      return Status::Ok();
    }
    // Every row wanted was in the last batch (the first row read again, as
    // a list reads its ends after filling its first page): moved into place.
    auto inLast = [&](std::int64_t id) {
      for (std::size_t j = 0; j < reusable; ++j)
        if (cache.rows[j].id == id) return true;
      return false;
    };
    if (!matchIds.empty() && std::all_of(matchIds.begin(), matchIds.end(), inLast)) {
      for (std::size_t k = 0; k < matchIds.size(); ++k) {
        std::size_t j = k;
        while (j < reusable && cache.rows[j].id != matchIds[k]) ++j;
        if (j < reusable) std::swap(cache.rows[k], cache.rows[j]);  // ids are distinct: always found
      }
      cache.count = matchIds.size();
      cache.spare = reusable - cache.count;  // the rest, still as the file is now
      cache.exhausted = matchIds.size() < n;
      return Status::Ok();
    }
    // The set's first and last rows are read with the batch, when not in
    // it, and kept past it: a list reads both ends of its order after
    // filling a page, to scale its scroll steps.
    // Only when the batch's last query has room for them: never a query of their own.
    const std::size_t wanted = matchIds.size();
    const std::size_t inLastQuery = wanted % kIdsPerQuery == 0 ? kIdsPerQuery : wanted % kIdsPerQuery;
    for (const bool last : {false, true}) {
      if (wanted == 0 || inLastQuery + 2 > kIdsPerQuery) break;
      matches.Beyond(!last, last ? Anchor::kEnd : Anchor::kStart, {}, {}, Gap::kBefore, 1, endIds);
      if (!endIds.empty() && std::find(matchIds.begin(), matchIds.end(), endIds[0]) == matchIds.end())
        matchIds.push_back(endIds[0]);
    }
    std::vector<StoredRow>& rows = fetched;
    for (std::size_t from = 0; from < matchIds.size(); from += kIdsPerQuery) {
      const std::size_t count = std::min(kIdsPerQuery, matchIds.size() - from);
      // Each id looked up in turn, as a join to the list of them: no
      // temporary index of the ids, as an IN list makes.
      std::string sql = "SELECT " + file->qualifiedColumnList + " FROM (VALUES (?)";
      for (std::size_t k = 1; k < count; ++k) sql += ",(?)";
      Statement* stmt = file->conn.Cached(sql + ") AS \"_wanted\" CROSS JOIN " + Quote(file->table) + " ON " +
                                          Quote(file->table) + ".\"_id\" = \"_wanted\".\"column1\"");
      if (!stmt) return file->FailSql();
      for (std::size_t k = 0; k < count; ++k) stmt->BindInt(static_cast<int>(k) + 1, matchIds[from + k]);
      std::size_t got = 0;
      int rc;
      while ((rc = stmt->Step()) == SQLITE_ROW) {
        if (got == rows.size()) rows.emplace_back();
        file->ReadRow(*stmt, 0, rows[got++]);
      }
      if (rc != SQLITE_DONE) {
        Status st = file->FailSql();
        stmt->Reset();
        cache.Clear();
        return st;
      }
      stmt->Reset();
      // A row taken out since is skipped: the set is found again at the next change seen.
      for (std::size_t k = 0; k < count; ++k)
        for (std::size_t r = 0; r < got; ++r)
          if (rows[r].id == matchIds[from + k]) {
            std::swap(cache.Add(), rows[r]);
            break;
          }
    }
    // The ends' rows, those read, came last: kept past the batch.
    for (std::size_t k = matchIds.size(); k > wanted; --k) {
      if (cache.count > 0 && cache.rows[cache.count - 1].id == matchIds[k - 1]) {
        --cache.count;
        ++cache.spare;
      }
    }
    matchIds.resize(wanted);
    cache.exhausted = matchIds.size() < n;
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

  // Whether a read in direction `forward` from where the view stands would
  // start just beyond the edge row the other way, the file as it was then.
  bool PastEdge(bool forward) {
    if (!edge || edge->forward == forward || anchor != Anchor::kAt || anchorId != edge->id) return false;
    const bool inclusive = forward ? gap == Gap::kBefore : gap == Gap::kAfter;
    if (inclusive) return false;
    if (!(edge->stamp == cache.stamp) || cache.Stale(*file)) {
      edge.reset();
      return false;
    }
    return true;
  }

  Status Readable() {
    if (!file->open) return file->Fail(StoreCode::FileNotOpen);
    if (!file->CanRead()) return file->Fail(StoreCode::AccessDenied, "the file is open for writing only");
    return Status::Ok();
  }

  Status Read(bool forward) {
    if (Status st = Readable(); !st.ok()) return st;
    auto end = [&] {
      anchor = forward ? Anchor::kEnd : Anchor::kStart;
      anchorValues.clear();
      anchorId.reset();
      return file->Fail(StoreCode::RecordNotAvailable, forward ? "end of the view" : "beginning of the view");
    };
    if (nonePass) {
      if (nonePassDay == CurrentClock().Today() && !cache.Stale(*file)) return end();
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
      const bool atEnd = cache.Empty() && cache.exhausted && cache.forward == forward && !cache.Stale(*file);
      if (atEnd || cache.Empty() || cache.forward != forward || cache.Stale(*file)) {
        const bool pastEdge = !atEnd && PastEdge(forward);
        if (pastEdge) {
          cache.Clear();
          cache.forward = forward;
          cache.exhausted = true;
        }
        Status st = atEnd || pastEdge ? Status::Ok()
                    : interrupt && interrupt() ? file->Fail(StoreCode::ReadInterrupted)
                                               : FetchBatch(forward, cache.NextBatchRows(batch, forward));
        if (st.ok() && !atEnd && !pastEdge && cache.fromEnd && cache.count > 0)
          edge = EdgeRow{cache.rows[0].id, forward, cache.stamp};
        if (!st.ok()) {
          if (isSaved) {
            std::copy(saved.begin(), saved.end(), file->buffer);
            file->currentId = savedId;
            file->currentVersion = savedVersion;
          }
          return st;
        }
        if (!atEnd && !firstStamp) firstStamp = cache.stamp;
        if (cache.Empty()) {
          if (isSaved) {
            std::copy(saved.begin(), saved.end(), file->buffer);
            file->currentId = savedId;
            file->currentVersion = savedVersion;
          }
          // Only when every batch of this read saw the file as the first did.
          if (wholeOrder && firstStamp && *firstStamp == cache.stamp) {
            nonePass = true;
            nonePassDay = CurrentClock().Today();
          }
          return end();
        }
      }
      const StoredRow& row = cache.Take();
      PlaceOn(row, Gap::kOn);
      if (filter && !isSaved) {
        saved.assign(file->buffer, file->layout->recordSize());
        savedId = file->currentId;
        savedVersion = file->currentVersion;
        isSaved = true;
      }
      file->LoadRow(row);
      if (!filter || filter()) {
        ++cache.batchPassed;
        SetCurrent(row);
        return file->Succeed();
      }
      ++cache.batchRefused;
    }
  }

};

}  // namespace store_internal

using store_internal::ViewState;

RecordView::RecordView(RecordFile& file) : state_(std::make_unique<ViewState>(*file.state_)) {}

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
    if (!field) return f.Fail(StoreCode::InvalidViewOrder, "no field " + std::string(item) + " in the order");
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
  v.nonePass = false;
  v.edge.reset();
  v.indexes.ChooseOrderIndex();
  v.indexes.ChoosePushedIndex();
  SetToFirst();
  return f.Succeed();
}

bool RecordView::LacksIndexes() const { return state_->indexes.Lacks(); }

Status RecordView::MakeIndexes() {
  if (Status st = state_->indexes.MakeIndexes(); !st.ok()) return st;
  return state_->file->Succeed();
}

bool RecordView::HoldsMoreRowsThan(std::int64_t rows) const {
  ViewState& v = *state_;
  if (!v.file->open || !v.file->CanRead()) return false;
  Statement* q = v.file->conn.Cached("SELECT count(*) FROM (SELECT 1 FROM " + Quote(v.file->table) + " LIMIT ?1)");
  if (!q) return false;
  q->BindInt(1, rows + 1);
  const bool more = q->Step() == SQLITE_ROW && q->Int(0) > rows;
  q->Reset();
  return more;
}

void RecordView::SetInterruptCheck(std::function<bool()> stop) { state_->interrupt = std::move(stop); }

void RecordView::SetFilter(std::function<bool()> filter) {
  state_->filter = std::move(filter);
  state_->nonePass = false;
  state_->cache.RestartBatches();
}

void RecordView::SetPushedConditions(std::vector<PushedCondition> conditions) {
  state_->pushed = std::move(conditions);
  if (state_->pushed.empty()) state_->matches.Forget();
  state_->nonePass = false;
  state_->edge.reset();
  state_->cache.RestartBatches();
  state_->indexes.ChoosePushedIndex();
}

Status RecordView::SetRange(const std::vector<std::size_t>& fields) {
  ViewState& v = *state_;
  std::vector<std::pair<std::size_t, ColumnValue>> range;
  for (std::size_t field : fields) {
    auto value = v.file->BufferValue(field);
    if (!value.ok()) return v.file->Fail(value.status(), value.status().text());
    range.emplace_back(field, value.value());
  }
  v.range = std::move(range);
  v.nonePass = false;
  v.edge.reset();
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
  v.cache.RestartBatches();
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
    if (!value.ok()) return v.file->Fail(value.status(), value.status().text());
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
    if (!found.value()) return v.file->Fail(StoreCode::RecordNotAvailable, "the row of that position no longer exists");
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
    if (Status placed = SetToPosition(position); !placed.ok() && !placed.Is(StoreCode::RecordNotAvailable))
      return placed;
    return v.file->Fail(StoreCode::RecordNotAvailable, "the record was deleted");
  }
  v.cache.RestartBatches();
  v.PlaceOn(row, ViewState::Gap::kOn);
  v.file->LoadRow(row);
  v.SetCurrent(row);
  return v.file->Succeed();
}

const std::optional<ViewPosition>& RecordView::Position() const { return state_->current; }

void RecordView::Flush() { state_->cache.RestartBatches(); }

const std::string& RecordView::OrderSignature() const { return state_->signature; }

FileStamp RecordView::Stamp() const { return SeenStamp(*state_->file); }

}  // namespace quillora
