#pragma once
// What a RecordFile handle holds, shared with its views.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Status.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/StoreError.h"
#include "platform/store/internal/ShareLock.h"
#include "platform/store/internal/Sql.h"

namespace quillora::store_internal {

// A field's value as stored in its column: UTF-8 text without trailing
// blanks, an ISO date, or nullopt for no date.
using ColumnValue = std::optional<std::string>;

struct StoredRow {
  std::int64_t id = 0;
  std::int64_t version = 0;
  std::vector<ColumnValue> values;  // one per layout field
};

// How a field of the buffer stands against the stored row it was read from.
struct FieldSight {
  bool changed = false;  // the buffer no longer shows the stored value
  bool inFull = true;    // the buffer showed the stored value whole ('?' for
                         // no character and no cut-off length)
};

// Writes the stored value `v` of field `f` into the field's bytes at `at`, as
// the buffer shows it; false when that is not the whole stored value.
bool ShowField(const FieldDesc& f, const ColumnValue& v, char* at);

struct FileState {
  const RecordLayout* layout = nullptr;
  std::string name;
  char* buffer = nullptr;
  std::string path;
  std::string table;

  Connection conn;
  std::unique_ptr<ShareLock> share;
  int mode = 0;
  bool open = false;
  bool inTransaction = false;
  bool quickScan = false;

  std::optional<std::int64_t> currentId;
  std::int64_t currentVersion = 0;
  std::uint64_t changeCount = 0;  // bumped by every write of this handle
  // Bumped by every write of any handle of this process on the same table,
  // so that views see another thread's change without asking SQLite.
  std::shared_ptr<std::atomic<std::uint64_t>> sharedChanges;
  void Changed() {
    ++changeCount;
    if (sharedChanges) ++*sharedChanges;
  }

  StoreCode errorCode = StoreCode::None;
  std::string errorText;
  std::string fileErrorCode;
  std::string fileError;

  std::string columnList;  // "_id","_version","F1",...
  // The same, each named with its table ("T"."_id",...): a field may share
  // the name of a column in a join.
  std::string qualifiedColumnList;
  // Indexes made or found since the file was opened; the program never
  // drops one.
  std::set<std::string, std::less<>> knownIndexes;

  // Record the result of an operation and return it.
  Status Succeed();
  Status Fail(StoreCode code, std::string detail = {});
  // Records a failure another store call returned, with `detail` as the
  // store's own text. Requires: a store failure (any other is recorded as
  // StoreCode::FileSystemError).
  Status Fail(const Status& failed, std::string detail);
  Status FailSql(int sqliteCode, const std::string& message);
  Status FailSql();  // from the connection's last error

  bool CanRead() const { return (mode & 0x0F) != 0x01; }
  bool CanWrite() const { return (mode & 0x0F) == 0x01 || (mode & 0x0F) == 0x02; }

  // The buffer's value of field i as stored; a date beyond year 9999 gives
  // a failure.
  Result<ColumnValue> BufferValue(std::size_t field) const;
  // Reads a row (columns from `first` on: _id, _version, fields) into `row`.
  void ReadRow(const Statement& stmt, int first, StoredRow& row) const;
  // Writes a stored row's fields into the buffer and makes it current.
  void LoadRow(const StoredRow& row);
  // The current record as stored now. 33 when it is gone (there is then no
  // current record), 89 when its version moved since this handle read it.
  // Requires: a current record.
  Result<StoredRow> ReadCurrent();
  // Each field of the buffer against `row`, the row the buffer was read from.
  std::vector<FieldSight> Compare(const StoredRow& row) const;
};

// The process-wide change counter of table `table` in file `path`.
std::shared_ptr<std::atomic<std::uint64_t>> SharedChangeCounter(const std::string& path, const std::string& table);

// Column definition pieces shared by create, check and the views.
std::string CollateFor(const FieldDesc& field, bool caseSensitive);
std::string IndexName(const std::string& table, const KeyDesc& key);
std::string IndexSql(const std::string& table, const RecordLayout& layout, const KeyDesc& key);

}  // namespace quillora::store_internal
