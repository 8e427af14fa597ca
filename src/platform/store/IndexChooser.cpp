#include "platform/store/internal/IndexChooser.h"

#include <algorithm>
#include <cmath>

#include "platform/store/internal/FileMark.h"

namespace quillora::store_internal {

// An order that no key's index serves is read through an index of its own
// (MakeIndexes makes it), so that reading it stays a range scan. Without it,
// SQLite sorts.
void IndexChooser::ChooseOrderIndex() { orderIndex_ = Exists(OrderIndex()) ? OrderIndex().name : std::string(); }

// The index that serves the order: a key's, or one named after the order.
IndexChooser::WantedIndex IndexChooser::OrderIndex() const {
  if (parts_.empty()) return {};
  const KeyRangeSql sql(file_, parts_, pushed_);
  bool allAscending = true;
  for (const OrderPart& p : parts_) allAscending = allAscending && !p.descending;
  if (allAscending) {
    for (const KeyDesc& key : file_.layout->keys()) {
      if (key.components.size() != parts_.size()) continue;
      bool same = true;
      for (std::size_t i = 0; i < parts_.size() && same; ++i) {
        same = key.components[i] == parts_[i].field &&
               (sql.FieldOf(parts_[i]).kind == FieldKind::kDate || key.options.caseSensitive == parts_[i].caseSensitive);
      }
      if (same) return {IndexName(file_.table, key), {}};
    }
  }
  std::string name = file_.table + "_order";
  std::string columns;
  for (const OrderPart& p : parts_) {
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
  return {name, columns};
}

// An order whose rows must also hold fields ahead of it to one value gets
// an index over those fields and then the order, so that reading it is a
// range scan of exactly the rows the pushed values allow.
void IndexChooser::ChoosePushedIndex() {
  const WantedIndex wanted = PushedIndex();
  const bool exists = Exists(wanted);
  pushedIndex_ = exists ? wanted.name : std::string();
  pushedMissing_ = !wanted.name.empty() && !exists;
}

IndexChooser::WantedIndex IndexChooser::PushedIndex() const {
  if (parts_.empty()) return {};
  const KeyRangeSql sql(file_, parts_, pushed_);
  std::vector<std::size_t> fixed = sql.FixedFields();
  // Fields that lead the order already are served by the order's index.
  std::size_t lead = 0;
  while (lead < parts_.size() && !fixed.empty()) {
    auto it = std::find(fixed.begin(), fixed.end(), parts_[lead].field);
    if (it == fixed.end() || parts_[lead].caseSensitive) break;
    fixed.erase(it);
    ++lead;
  }
  if (fixed.empty()) return {};
  std::string name = file_.table + "_push";
  std::string columns;
  for (std::size_t field : fixed) {
    const FieldDesc& f = file_.layout->fields()[field];
    name += "_" + f.name;
    columns += (columns.empty() ? "" : ", ") + Quote(f.name) + CollateFor(f, false);
  }
  name += "_order";
  for (std::size_t i = lead; i < parts_.size(); ++i) {
    const OrderPart& p = parts_[i];
    if (std::find(fixed.begin(), fixed.end(), p.field) != fixed.end()) continue;
    name += "_" + sql.FieldOf(p).name + (p.descending ? "_desc" : "") +
            (p.caseSensitive && sql.FieldOf(p).kind != FieldKind::kDate ? "_cs" : "");
    columns += ", " + sql.Column(p) + sql.Collate(p) + (p.descending ? " DESC" : "");
  }
  return {name, columns};
}

bool IndexChooser::Lacks() const {
  if (!file_.open || !file_.CanWrite() || file_.inTransaction) return false;
  for (const WantedIndex& w : {OrderIndex(), PushedIndex()})
    if (!w.name.empty() && !Exists(w)) return true;
  return false;
}

Status IndexChooser::MakeIndexes() {
  if (!file_.open || !file_.CanWrite() || file_.inTransaction) return Status::Ok();
  for (const WantedIndex& w : {OrderIndex(), PushedIndex()}) {
    if (w.name.empty() || Exists(w)) continue;
    if (file_.conn.Exec("CREATE INDEX IF NOT EXISTS " + Quote(w.name) + " ON " + Quote(file_.table) + " (" +
                        w.columns + ")") != SQLITE_OK)
      return file_.FailSql();
    file_.knownIndexes.insert(w.name);
  }
  ChooseOrderIndex();
  ChoosePushedIndex();
  return Status::Ok();
}

// Whether the index exists; a key's index is taken to exist (the file's
// open makes the keys' indexes). Asking once per name spares a query at
// every change of order (every tab switch of a list).
bool IndexChooser::Exists(const WantedIndex& index) const {
  if (index.name.empty()) return false;
  if (index.columns.empty() || file_.knownIndexes.count(index.name)) return true;
  bool exists = false;
  if (Statement* q = file_.conn.Cached("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1")) {
    q->BindText(1, index.name);
    exists = q->Step() == SQLITE_ROW;
    q->Reset();
  }
  if (exists) file_.knownIndexes.insert(index.name);
  return exists;
}

std::string IndexChooser::OrderHint() const {
  if (pushed_.empty() || !range_.empty()) return {};
  const std::string& index = pushedIndex_.empty() ? orderIndex_ : pushedIndex_;
  return index.empty() ? std::string() : " INDEXED BY " + Quote(index);
}

// A key whose leading fields the pushed conditions fix and whose next field
// they bound (a date range) gives few rows when the range is narrow; its
// index is not the order's own.
std::string IndexChooser::SparseCandidate() const {
  if (pushed_.empty() || !range_.empty()) return {};
  const KeyRangeSql sql(file_, parts_, pushed_);
  const std::vector<std::size_t> fixed = sql.FixedFields();
  for (const KeyDesc& key : file_.layout->keys()) {
    std::size_t i = 0;
    while (i < key.components.size() &&
           std::find(fixed.begin(), fixed.end(), key.components[i]) != fixed.end()) {
      ++i;
    }
    if (i == key.components.size() || !sql.Bounded(key.components[i])) continue;
    if (!parts_.empty() && parts_.front().field == key.components.front()) return {};  // the order's own index
    return " INDEXED BY " + Quote(IndexName(file_.table, key));
  }
  return {};
}

// Walking the order finds a page of n rows after about n * (rows in the file /
// rows passing) index entries; reading the rows that pass costs a table read
// each, about as much as forty index entries. With a page of twenty, reading
// them is the cheaper while (rows passing)^2 stays under half the file's rows.
std::size_t IndexChooser::SparseRows() const {
  const std::uint64_t own = file_.changeCount, shared = SharedCount(file_);
  if (!rowsSeen_ || rowsSeen_->own != own || rowsSeen_->shared != shared) {
    // Only a guide to the cost: a failed read leaves the fixed limit.
    std::int64_t rows = 0;
    if (Statement* q = file_.conn.Cached("SELECT max(\"_id\") FROM " + Quote(file_.table))) {
      if (q->Step() == SQLITE_ROW) rows = q->Int(0);
      q->Reset();
    }
    rowsSeen_ = RowsSeen{rows, own, shared};
  }
  const double worth = std::sqrt(static_cast<double>(std::max<std::int64_t>(rowsSeen_->rows, 0)) / 2);
  return std::max(kSparseRows, static_cast<std::size_t>(worth));
}

}  // namespace quillora::store_internal
