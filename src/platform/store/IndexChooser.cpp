#include "platform/store/internal/IndexChooser.h"

#include <algorithm>

#include "platform/store/internal/FileMark.h"

namespace quillora::store_internal {

// An order that no key's index serves gets an index of its own, so that
// reading it stays a range scan. Without write access it is read with
// SQLite sorting instead.
void IndexChooser::ChooseOrderIndex() {
  orderIndex_.clear();
  if (parts_.empty() || !file_.open || !file_.CanWrite() || file_.inTransaction) return;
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
      if (same) {
        orderIndex_ = IndexName(file_.table, key);
        return;
      }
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
  if (MakeIndex(name, columns)) orderIndex_ = name;
}

// An order whose rows must also hold fields ahead of it to one value gets
// an index over those fields and then the order, so that reading it is a
// range scan of exactly the rows the pushed values allow.
void IndexChooser::ChoosePushedIndex() {
  pushedIndex_.clear();
  if (parts_.empty() || !file_.open || !file_.CanWrite() || file_.inTransaction) return;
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
  if (fixed.empty()) return;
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
  if (MakeIndex(name, columns)) pushedIndex_ = name;
}

// Makes index `name` over `columns` unless it exists; true when it exists
// now. Asking first spares parsing the statement at every change of order
// (every tab switch of a list).
bool IndexChooser::MakeIndex(const std::string& name, const std::string& columns) {
  if (file_.knownIndexes.count(name)) return true;
  bool exists = false;
  if (Statement* q = file_.conn.Cached("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1")) {
    q->BindText(1, name);
    exists = q->Step() == SQLITE_ROW;
    q->Reset();
  }
  if (!exists)
    exists = file_.conn.Exec("CREATE INDEX IF NOT EXISTS " + Quote(name) + " ON " + Quote(file_.table) + " (" +
                             columns + ")") == SQLITE_OK;
  if (exists) file_.knownIndexes.insert(name);
  return exists;
}

// The sparse index, else the order's own (so that the planner does not take
// a key that serves only the pushed values and sort).
std::string IndexChooser::ReadingIndex(const Level& pushedLevel, bool& sorted) {
  sorted = false;
  if (pushed_.empty() || !range_.empty()) return {};
  std::string sparse = SparseIndex(pushedLevel);
  sorted = !sparse.empty();
  if (sorted) return sparse;
  const std::string& index = pushedIndex_.empty() ? orderIndex_ : pushedIndex_;
  return index.empty() ? std::string() : " INDEXED BY " + Quote(index);
}

// When the pushed conditions fix a key's leading fields and bound a date
// that follows them, and so few rows pass them that sorting those rows
// costs less than walking the order's index past every row they refuse,
// " INDEXED BY" that key's index; otherwise nothing. The count is taken
// again whenever the file has changed since it was last taken (or the
// values differ), so that the choice follows the file's changes.
std::string IndexChooser::SparseIndex(const Level& pushedLevel) {
  if (pushed_.empty() || range_.size() > 0) return {};
  std::vector<ColumnValue> binds;
  binds.reserve(pushedLevel.binds.size());
  for (const Bind& b : pushedLevel.binds) binds.push_back(b.value);
  const FileStamp stamp = SeenStamp(file_);
  SparseChoice& last = sparseChoice_;
  if (last.taken && last.where == pushedLevel.where && last.binds == binds && last.stamp == stamp) return last.hint;
  last.hint = TakeSparseIndex(pushedLevel);
  last.where = pushedLevel.where;
  last.binds = std::move(binds);
  last.stamp = stamp;
  last.taken = true;
  return last.hint;
}

std::string IndexChooser::TakeSparseIndex(const Level& pushedLevel) {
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
    const std::string hint = " INDEXED BY " + Quote(IndexName(file_.table, key));
    Statement* probe = file_.conn.Cached("SELECT count(*) FROM (SELECT 1 FROM " + Quote(file_.table) + hint +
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

}  // namespace quillora::store_internal
