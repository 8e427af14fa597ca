#pragma once
// A small keyed file for the file and relation manager tests: a layout with
// a name, a date, a memo and a code (the code's key refuses duplicates), the
// record buffer, a handle, and managers set up the way a program's file
// managers set theirs up. Runs on the test's own thread.

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/ErrorReporter.h"
#include "framework/FileManager.h"
#include "framework/RelationManager.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordFile.h"

namespace quillora::testing_support {

inline const RecordLayout& ItemsLayout() {
  static const RecordLayout layout = [] {
    RecordLayout l("items");
    l.AddText("NAME", 20);
    l.AddDate("WHEN");
    l.AddText("MEMO", 30);
    l.AddText("CODE", 6);
    l.AddKey("BYNAME", {0});
    l.AddKey("BYWHEN", {1, 0});
    l.AddKey("BYCODE", {3}, KeyOptions{true, false});
    return l;
  }();
  return layout;
}

inline constexpr std::size_t kName = 0, kWhen = 1, kMemo = 2, kCode = 3;
inline constexpr std::size_t kByName = 0, kByWhen = 1, kByCode = 2;

class ItemsFileManager : public FileManager {
 public:
  ItemsFileManager(RecordFile& file, char* buffer) : file_(file), buffer_(buffer) {}

  void Init() override {
    SetRecordBuffer(buffer_, ItemsLayout().recordSize());
    SetFileName("Items");
    SetFieldPrefix("ITM");
    FileSetErrorReporter(AppErrorReporter());
    SetFile(&file_);
    FileInit();
  }
  void SetDefaults() override { WriteText(Buffer(), ItemsLayout().fields()[kMemo], "new item"); }
  Severity EnsureOpen(std::uint8_t useType) override {
    if (useType != UseSetUpOnly) EnsureOpen(UseSetUpOnly);
    if (useType == UseSetUpOnly && !IsSetUp()) {
      ++setUps;
      FileInitWithFile(file_, AppErrorReporter());
      SetOpenMode(0x22);
      FileDescribeKey(kByName, "itm:byname", false);
      FileDescribeKey(kByWhen, "itm:bywhen", false);
      FileDescribeKey(kByCode, "itm:bycode", false);
    }
    return FileEnsureOpen(useType);
  }

  int setUps = 0;

 private:
  RecordFile& file_;
  char* buffer_;
};

// The file "items.db" in the current directory with its managers, as one thread has them.
struct Items {
  explicit Items(std::string name = "items.db")
      : buffer(ItemsLayout().recordSize()), file(ItemsLayout(), std::move(name), buffer.data()),
        access(file, buffer.data()) {
    ClearRecord(buffer.data(), ItemsLayout());
    access.Init();
    relate.RelationInit(access, true);
  }
  ~Items() {
    access.Shutdown();
    relate.Shutdown();
  }

  void Set(std::size_t field, std::string_view text) {
    WriteText(buffer.data(), ItemsLayout().fields()[field], text);
  }
  std::string Get(std::size_t field) const { return ReadText(buffer.data(), ItemsLayout().fields()[field]); }
  // A new record with `name` and `code` through the manager (no message expected).
  Severity Add(std::string_view name, std::string_view code) {
    ClearRecord(buffer.data(), ItemsLayout());
    Set(kName, name);
    Set(kCode, code);
    return access.FileInsert();
  }

  std::vector<char> buffer;
  RecordFile file;
  ItemsFileManager access;
  RelationManager relate;
};

// Runs `sql` on the database file `path` through a connection of its own; true when it worked.
inline bool ExecSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(db, 10000);
    ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  sqlite3_close(db);
  return ok;
}

// The number of rows of table `table` in `path`; -1 on failure.
inline int CountRows(const std::string& path, const std::string& table) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM \"" + table + "\"").c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      n = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return n;
}

}  // namespace quillora::testing_support
