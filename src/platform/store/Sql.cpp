#include "platform/store/internal/Sql.h"

namespace quillora::store_internal {

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    sqlite3_finalize(stmt_);
    stmt_ = o.stmt_;
    o.stmt_ = nullptr;
  }
  return *this;
}

void Statement::BindText(int i, std::string_view text) {
  sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void Statement::BindInt(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }

void Statement::BindNull(int i) { sqlite3_bind_null(stmt_, i); }

void Statement::BindOptional(int i, const std::optional<std::string>& v) {
  if (v) {
    BindText(i, *v);
  } else {
    BindNull(i);
  }
}

std::string_view Statement::Text(int col) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  if (!p) return {};
  return std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
}

void Statement::ReadOptionalText(int col, std::optional<std::string>& out) const {
  // Only NULL reads as no text: an empty text is an empty string.
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
  if (!p) {
    out.reset();
    return;
  }
  const std::string_view text(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
  if (out)
    out->assign(text);
  else
    out.emplace(text);
}

int Connection::Open(const std::string& path, int flags) {
  Close();
  const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // Keep the handle for its error message; Close() releases it.
    return rc;
  }
  sqlite3_extended_result_codes(db_, 1);
  return rc;
}

void Connection::Close() {
  cache_.clear();
  if (db_) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

int Connection::Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

Statement Connection::Prepare(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return Statement();
  }
  return Statement(stmt);
}

Statement* Connection::Cached(const std::string& sql) {
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    Statement s = Prepare(sql);
    if (!s) return nullptr;
    it = cache_.emplace(sql, std::make_unique<Statement>(std::move(s))).first;
  }
  it->second->Reset();
  return it->second.get();
}

std::string Quote(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

ReadTogether::ReadTogether(Connection& conn) {
  if (!conn.IsOpen() || !sqlite3_get_autocommit(conn.db())) return;
  Statement* begin = conn.Cached("BEGIN DEFERRED");
  if (!begin) return;
  const int rc = begin->Step();
  begin->Reset();
  if (rc == SQLITE_DONE) conn_ = &conn;
}

// A transaction that only read has nothing to keep: ending it gives back
// the read lock. Should it still be open, it is rolled back.
ReadTogether::~ReadTogether() {
  if (!conn_ || sqlite3_get_autocommit(conn_->db())) return;
  if (Statement* commit = conn_->Cached("COMMIT")) {
    commit->Step();
    commit->Reset();
  }
  if (!sqlite3_get_autocommit(conn_->db())) conn_->Exec("ROLLBACK");
}

}  // namespace quillora::store_internal
