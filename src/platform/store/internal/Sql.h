#pragma once
// Thin RAII wrappers over SQLite connections and statements, used only inside
// the store. One Connection belongs to one thread (opened without SQLite's
// own mutex).

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quillora::store_internal {

class Statement {
 public:
  Statement() = default;
  explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  void BindText(int i, std::string_view text);
  void BindInt(int i, std::int64_t v);
  void BindNull(int i);
  void BindOptional(int i, const std::optional<std::string>& v);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(stmt_); }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
  bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }
  std::string_view Text(int col) const;
  // The column's text into `out` (nullopt for NULL), reusing the storage it
  // holds.
  void ReadOptionalText(int col, std::optional<std::string>& out) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
 public:
  Connection() = default;
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens `path` with SQLite flags; the SQLite result code.
  int Open(const std::string& path, int flags);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  sqlite3* db() const { return db_; }

  // Runs statements without results; the SQLite result code.
  int Exec(const std::string& sql);
  // A prepared statement, or an empty one on failure (see ErrorMessage).
  Statement Prepare(std::string_view sql);
  // A statement kept for the life of the connection, reset before it is
  // handed out; nullptr on failure.
  Statement* Cached(const std::string& sql);

  std::string ErrorMessage() const { return db_ ? sqlite3_errmsg(db_) : "not open"; }
  int ExtendedError() const { return db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE; }

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<Statement>> cache_;
};

// While it lives, the statements run on `conn` read one snapshot of the
// file under one read lock, instead of each statement taking and giving
// back its own. Does nothing inside a transaction already open.
class ReadTogether {
 public:
  explicit ReadTogether(Connection& conn);
  ~ReadTogether();
  ReadTogether(const ReadTogether&) = delete;
  ReadTogether& operator=(const ReadTogether&) = delete;

 private:
  Connection* conn_ = nullptr;  // null: nothing begun
};

// `name` as a quoted SQL identifier.
std::string Quote(std::string_view name);

}  // namespace quillora::store_internal
