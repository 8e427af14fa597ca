#include "platform/store/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "platform/base/Date.h"
#include "platform/base/Text.h"
#include "platform/store/internal/FileState.h"

namespace quillora {

using store_internal::ColumnValue;
using store_internal::Connection;
using store_internal::FileState;
using store_internal::Quote;
using store_internal::ShareLock;
using store_internal::Statement;
using store_internal::StoredRow;

namespace store_internal {

Status FileState::Succeed() {
  errorCode = StoreCode::None;
  errorText.clear();
  fileErrorCode.clear();
  fileError.clear();
  return Status::Ok();
}

Status FileState::Fail(StoreCode code, std::string detail) {
  errorCode = code;
  errorText = std::string(StoreErrorText(code));
  fileErrorCode = std::to_string(ShownNumber(code));
  fileError = detail.empty() ? errorText : std::move(detail);
  return Status::Error(code, errorText);
}

Status FileState::Fail(const Status& failed, std::string detail) {
  return Fail(failed.CodeIn<StoreCode>().value_or(StoreCode::FileSystemError), std::move(detail));
}

Status FileState::FailSql(int sqliteCode, const std::string& message) {
  const int primary = sqliteCode & 0xFF;
  if (primary == SQLITE_CONSTRAINT && sqliteCode == SQLITE_CONSTRAINT_UNIQUE) {
    return Fail(StoreCode::CreatesDuplicateKey, message);
  }
  if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH) {
    Status denied = Fail(StoreCode::AccessDenied, message);
    fileErrorCode = std::to_string(sqliteCode);
    return denied;
  }
  errorCode = StoreCode::FileSystemError;
  errorText = std::string(StoreErrorText(errorCode));
  fileErrorCode = std::to_string(sqliteCode);
  fileError = message;
  return Status::Error(errorCode, errorText);
}

Status FileState::FailSql() {
  const int code = conn.ExtendedError();
  // SQLite reports a disk that filled up while it grew a file as a full
  // database, or as a failed write of the file or of the log's index: the
  // user is told the cause in plain words either way.
  const int primary = code & 0xFF;
  const int cause = conn.IsOpen() ? sqlite3_system_errno(conn.db()) : 0;
  if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && (cause == ENOSPC || cause == EDQUOT))) {
    return FailSql(SQLITE_FULL, "the disk is full");
  }
  return FailSql(code, conn.ErrorMessage());
}

Result<ColumnValue> FileState::BufferValue(std::size_t i) const {
  const FieldDesc& f = layout->fields()[i];
  if (f.kind != FieldKind::kDate) {
    return ColumnValue(Cp1252ToUtf8(TrimRight(std::string_view(buffer + f.offset, f.size))));
  }
  const auto* b = reinterpret_cast<const unsigned char*>(buffer + f.offset);
  const int day = b[0], month = b[1], year = b[2] | (b[3] << 8);
  if (day == 0 && month == 0 && year == 0) return ColumnValue();
  if (year > 9999) {
    return Status::Error(StoreCode::FileSystemError, "the date in field " + f.name + " is beyond the year 9999");
  }
  // Bytes that are no valid date read as no date (ReadDate); they are stored
  // as such, so that the column, its key order and the record agree.
  if (DayFromDate(year, month, day) == kNoDate) return ColumnValue();
  char iso[16];
  std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
  return ColumnValue(std::string(iso));
}

void FileState::ReadRow(const Statement& stmt, int first, StoredRow& row) const {
  row.id = stmt.Int(first);
  row.version = stmt.Int(first + 1);
  const std::size_t n = layout->fields().size();
  row.values.resize(n);
  for (std::size_t i = 0; i < n; ++i) stmt.ReadOptionalText(first + 2 + static_cast<int>(i), row.values[i]);
}

bool ShowField(const FieldDesc& f, const ColumnValue& v, char* at) {
  if (f.kind == FieldKind::kDate) {
    std::memset(at, 0, 4);
    const auto digits = [&](std::size_t from, std::size_t n) {
      int value = 0;
      for (std::size_t k = from; k < from + n; ++k) {
        const char c = (*v)[k];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
      }
      return value;
    };
    const bool iso = v && v->size() == 10 && (*v)[4] == '-' && (*v)[7] == '-';
    const int y = iso ? digits(0, 4) : -1, m = iso ? digits(5, 2) : -1, d = iso ? digits(8, 2) : -1;
    if (y > 0 && m >= 0 && d >= 0) {
      at[0] = static_cast<char>(d);
      at[1] = static_cast<char>(m);
      at[2] = static_cast<char>(y & 0xFF);
      at[3] = static_cast<char>((y >> 8) & 0xFF);
    }
    return true;
  }
  if (!v || IsAscii(*v)) {  // the common case: the stored text is the record's text
    const std::size_t n = v ? (v->size() < f.size ? v->size() : f.size) : 0;
    if (n) std::memcpy(at, v->data(), n);
    std::memset(at + n, ' ', f.size - n);
    return !v || TrimRight(*v).size() <= f.size;
  }
  // Text put into the file by another tool may hold characters this code
  // page lacks: every character that fits is kept, each other one reads as '?'.
  std::string text;
  const std::size_t replaced = Utf8ToCp1252Replacing(*v, text);
  const std::size_t n = text.size() < f.size ? text.size() : f.size;
  std::memcpy(at, text.data(), n);
  std::memset(at + n, ' ', f.size - n);
  return replaced == 0 && TrimRight(text).size() <= f.size;
}

void FileState::LoadRow(const StoredRow& row) {
  const auto& fields = layout->fields();
  for (std::size_t i = 0; i < fields.size(); ++i) ShowField(fields[i], row.values[i], buffer + fields[i].offset);
  currentId = row.id;
  currentVersion = row.version;
}

std::vector<FieldSight> FileState::Compare(const StoredRow& row) const {
  const auto& fields = layout->fields();
  std::vector<FieldSight> sights(fields.size());
  std::string shown;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDesc& f = fields[i];
    shown.assign(f.size, '\0');
    sights[i].inFull = ShowField(f, row.values[i], shown.data());
    sights[i].changed = std::memcmp(shown.data(), buffer + f.offset, f.size) != 0;
  }
  return sights;
}

Result<StoredRow> FileState::ReadCurrent() {
  Statement* stmt = conn.Cached("SELECT " + columnList + " FROM " + Quote(table) + " WHERE \"_id\" = ?1");
  if (!stmt) return FailSql();
  stmt->BindInt(1, *currentId);
  const int rc = stmt->Step();
  if (rc == SQLITE_DONE) {
    stmt->Reset();
    // Deleted elsewhere: say so now rather than as a change, and let no
    // later rewrite or delete meant for it hit some other record.
    currentId.reset();
    return Fail(StoreCode::RecordNotAvailable, "the record no longer exists");
  }
  if (rc != SQLITE_ROW) {
    Status st = FailSql();
    stmt->Reset();
    return st;
  }
  StoredRow row;
  ReadRow(*stmt, 0, row);
  stmt->Reset();
  if (row.version != currentVersion) return Fail(StoreCode::RecordChangedByAnotherStation);
  return row;
}

std::shared_ptr<std::atomic<std::uint64_t>> SharedChangeCounter(const std::string& path, const std::string& table) {
  static std::mutex mutex;  // guards counters
  static std::map<std::string, std::weak_ptr<std::atomic<std::uint64_t>>> counters;
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  const std::string id = (ec ? path : absolute.lexically_normal().string()) + "\\!" + UpperAscii(table);
  std::lock_guard<std::mutex> guard(mutex);
  auto counter = counters[id].lock();
  if (!counter) {
    counter = std::make_shared<std::atomic<std::uint64_t>>(0);
    counters[id] = counter;
  }
  return counter;
}

std::string CollateFor(const FieldDesc& field, bool caseSensitive) {
  if (field.kind == FieldKind::kDate || caseSensitive) return "";
  return " COLLATE NOCASE";
}

std::string IndexName(const std::string& table, const KeyDesc& key) { return table + "_" + key.name; }

std::string IndexSql(const std::string& table, const RecordLayout& layout, const KeyDesc& key) {
  std::string sql = std::string("CREATE ") + (key.options.unique ? "UNIQUE " : "") + "INDEX " +
                    Quote(IndexName(table, key)) + " ON " + Quote(table) + " (";
  for (std::size_t i = 0; i < key.components.size(); ++i) {
    const FieldDesc& f = layout.fields()[key.components[i]];
    if (i) sql += ", ";
    sql += Quote(f.name) + CollateFor(f, key.options.caseSensitive);
  }
  return sql + ")";
}

}  // namespace store_internal

namespace {

constexpr int kBusyMillis = 10000;

void ResolveName(const std::string& name, const RecordLayout& layout, std::string& path, std::string& table) {
  const auto split = name.find("\\!");
  const std::string file(TrimRight(std::string_view(name).substr(0, split)));
  table = split == std::string::npos ? layout.table() : name.substr(split + 2);
  std::filesystem::path p(file);
  if (!p.has_extension()) p += ".db";
  path = p.string();
}

// Checks the first bytes of an open record file before anything else reads
// it, so that a file that is no database, or a truncated one, is refused
// instead of read as half a file. Returns an empty text when the file looks
// usable (an empty file is: it is an empty database).
//
// The bytes are read through SQLite's own handle on the file. Opening and
// closing a second descriptor would drop every fcntl lock this process holds
// on the file, SQLite's included, for all its connections.
std::string CheckFileHeader(sqlite3* db, const std::string& path) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods) {
    return "the file cannot be read";
  }
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return "the file's size cannot be read";
  if (size == 0) {
    // A FIFO or a device also reports no size: the path may have been
    // replaced by one since it was checked before the open.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return path + " is not a regular file";
    return {};
  }
  unsigned char h[100];
  if (size < static_cast<sqlite3_int64>(sizeof h) || file->pMethods->xRead(file, h, sizeof h, 0) != SQLITE_OK)
    return "file is not a database";
  if (std::memcmp(h, "SQLite format 3", 16) != 0) return "file is not a database";
  std::uint64_t pageSize = (h[16] << 8) | h[17];
  if (pageSize == 1) pageSize = 65536;
  const std::uint32_t changeCounter = (h[24] << 24) | (h[25] << 16) | (h[26] << 8) | h[27];
  const std::uint32_t pages = (h[28] << 24) | (h[29] << 16) | (h[30] << 8) | h[31];
  const std::uint32_t validFor = (h[92] << 24) | (h[93] << 16) | (h[94] << 8) | h[95];
  // With a write-ahead log present the file may legitimately lag behind its
  // header until the log is checkpointed again.
  std::error_code ec;
  const auto walSize = std::filesystem::file_size(path + "-wal", ec);
  const bool walHasData = !ec && walSize > 0;
  if (validFor == changeCounter && pages > 0 && !walHasData &&
      static_cast<std::uint64_t>(size) < pageSize * pages) {
    return "database disk image is malformed (the file is shorter than its header says)";
  }
  return {};
}

// Opens the connection and checks the file's header through it; on a bad
// header the connection is closed again and the text says why. `uri`, when
// given, is the name handed to SQLite instead of the path.
int OpenChecked(Connection& c, const std::string& path, int flags, std::string& bad, const std::string& uri = {}) {
  const int rc = c.Open(uri.empty() ? path : uri, uri.empty() ? flags : flags | SQLITE_OPEN_URI);
  if (rc != SQLITE_OK) return rc;
  bad = CheckFileHeader(c.db(), path);
  if (!bad.empty()) c.Close();
  return SQLITE_OK;
}

// Whether new files can be made beside the file: the write-ahead log and its
// index live there, so a file in a folder that cannot be written (a read-only
// medium, a folder without write permission) cannot be written either, nor
// read the usual way.
// 0 when the folder of `path` can be written, else why not (an errno).
int FolderOfPathWriteError(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool FolderOfPathWritable(const std::string& path) { return FolderOfPathWriteError(path) == 0; }

// Whether the folder exists and cannot be written: a read-only medium, a
// folder without write permission (not a folder that is missing).
bool FolderOfPathReadOnly(const std::string& path) {
  const int error = FolderOfPathWriteError(path);
  return error != 0 && error != ENOENT && error != ENOTDIR;
}

// The name under which a file in such a folder is read: as an unchanging
// file, which SQLite reads without the log's index that it cannot make there
// and without locks (nobody can write it while the folder stays so). Empty
// when the usual open serves: the folder is writable, or the index exists,
// or a log that still holds changes exists, which only the usual way reads
// (the open then fails rather than show the file without them).
std::string ReadOnlyMediumUri(const std::string& path) {
  if (FolderOfPathWritable(path)) return {};
  std::error_code ec;
  if (std::filesystem::exists(path + "-shm", ec)) return {};
  const auto walSize = std::filesystem::file_size(path + "-wal", ec);
  if (!ec && walSize > 0) return {};
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[static_cast<unsigned char>(c) >> 4];
      uri += kHex[c & 0x0F];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

RecordFile::RecordFile(const RecordLayout& layout, std::string name, char* buffer)
    : state_(std::make_unique<FileState>()) {
  FileState& s = *state_;
  s.layout = &layout;
  s.name = std::move(name);
  s.buffer = buffer;
  ResolveName(s.name, layout, s.path, s.table);
  s.columnList = "\"_id\", \"_version\"";
  for (const FieldDesc& f : layout.fields()) s.columnList += ", " + Quote(f.name);
  const std::string table = Quote(s.table) + ".";
  s.qualifiedColumnList = table + "\"_id\", " + table + "\"_version\"";
  for (const FieldDesc& f : layout.fields()) s.qualifiedColumnList += ", " + table + Quote(f.name);
}

RecordFile::~RecordFile() { (void)Close(); }  // closing cannot fail

namespace {

// Whether the file holds tables and none of them is a record table (one
// with the row version column): a database of another program, which must
// not get a table of ours added.
bool HoldsOnlyOtherProgramsTables(FileState& s) {
  Statement q = s.conn.Prepare(
      "SELECT count(*), (SELECT count(*) FROM sqlite_master m, pragma_table_info(m.name) c"
      " WHERE m.type = 'table' AND c.name = '_version')"
      " FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
  if (!q || q.Step() != SQLITE_ROW) return false;
  return q.Int(0) > 0 && q.Int(1) == 0;
}

// Checks that the table exists and holds every layout column. Code 2 when
// the table is missing; 90 when the file is another program's database.
Status CheckTable(FileState& s) {
  Statement info = s.conn.Prepare("PRAGMA table_info(" + Quote(s.table) + ")");
  if (!info) return s.FailSql();
  std::set<std::string> columns;
  int rc;
  while ((rc = info.Step()) == SQLITE_ROW) columns.insert(UpperAscii(info.Text(1)));
  if (rc != SQLITE_DONE) return s.FailSql();
  if (columns.empty()) {
    if (HoldsOnlyOtherProgramsTables(s))
      return s.Fail(StoreCode::FileSystemError, s.path + " holds another program's tables, not the table " + s.table);
    return s.Fail(StoreCode::FileNotFound, "no table " + s.table + " in " + s.path);
  }
  std::vector<std::string> wanted = {"_ID", "_VERSION"};
  for (const FieldDesc& f : s.layout->fields()) wanted.push_back(UpperAscii(f.name));
  for (const std::string& w : wanted) {
    if (!columns.count(w)) {
      return s.Fail(StoreCode::InvalidRecordDeclaration, "table " + s.table + " in " + s.path + " has no column " + w);
    }
  }
  return s.Succeed();
}

Status CheckIndexes(FileState& s) {
  Statement q = s.conn.Prepare("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1");
  if (!q) return s.FailSql();
  q.BindText(1, s.table);
  std::map<std::string, std::string> indexes;
  int rc;
  while ((rc = q.Step()) == SQLITE_ROW) indexes[std::string(q.Text(0))] = std::string(q.Text(1));
  if (rc != SQLITE_DONE) return s.FailSql();
  for (const KeyDesc& key : s.layout->keys()) {
    const auto it = indexes.find(store_internal::IndexName(s.table, key));
    if (it == indexes.end() || it->second != store_internal::IndexSql(s.table, *s.layout, key)) {
      return s.Fail(StoreCode::KeyFileMustBeRebuilt, "the index of key " + key.name + " is missing or differs");
    }
  }
  return s.Succeed();
}

std::string CreateTableSql(const FileState& s) {
  std::string sql = "CREATE TABLE " + Quote(s.table) +
                    " (\"_id\" INTEGER PRIMARY KEY AUTOINCREMENT, \"_version\" INTEGER NOT NULL DEFAULT 1";
  for (const FieldDesc& f : s.layout->fields()) {
    sql += ", " + Quote(f.name) + (f.kind == FieldKind::kDate ? " TEXT" : " TEXT NOT NULL DEFAULT ''");
  }
  if (!s.layout->blob().empty()) sql += ", " + Quote(s.layout->blob()) + " BLOB";
  return sql + ")";
}

// The trigger that raises a row's version on every update that leaves the
// version as it was: a rewrite by another program (the sqlite3 tool, a
// script) then counts as a change like one of ours, which raise it themselves.
std::string VersionTriggerName(const FileState& s) { return s.table + "_raises_version"; }

std::string VersionTriggerSql(const FileState& s) {
  const std::string table = Quote(s.table);
  return "CREATE TRIGGER " + Quote(VersionTriggerName(s)) + " AFTER UPDATE ON " + table +
         " FOR EACH ROW WHEN NEW.\"_version\" IS OLD.\"_version\" BEGIN UPDATE " + table +
         " SET \"_version\" = OLD.\"_version\" + 1 WHERE \"_id\" = NEW.\"_id\"; END";
}

// Adds the version trigger when the table lacks it (or has another one under
// its name). Needs write access; runs inside the caller's transaction, if any.
Status EnsureVersionTrigger(FileState& s) {
  Statement q = s.conn.Prepare("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?1");
  if (!q) return s.FailSql();
  q.BindText(1, VersionTriggerName(s));
  const int rc = q.Step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return s.FailSql();
  const bool present = rc == SQLITE_ROW;
  if (present && q.Text(0) == VersionTriggerSql(s)) return s.Succeed();
  q = Statement();
  if ((present && s.conn.Exec("DROP TRIGGER " + Quote(VersionTriggerName(s))) != SQLITE_OK) ||
      s.conn.Exec(VersionTriggerSql(s)) != SQLITE_OK) {
    return s.FailSql();
  }
  return s.Succeed();
}

Status BuildIndexes(FileState& s) {
  for (const KeyDesc& key : s.layout->keys()) {
    if (s.conn.Exec("DROP INDEX IF EXISTS " + Quote(store_internal::IndexName(s.table, key))) != SQLITE_OK ||
        s.conn.Exec(store_internal::IndexSql(s.table, *s.layout, key)) != SQLITE_OK) {
      return s.FailSql();
    }
  }
  return s.Succeed();
}

void Configure(FileState& s, bool write) {
  sqlite3_busy_timeout(s.conn.db(), kBusyMillis);
  if (write) s.conn.Exec("PRAGMA synchronous = FULL");
  // Pages are read through SQLite's page cache. A view whose filter passes
  // few rows reads a few thousand rows for a page of them, each on a page of
  // its own: 16 MiB (SQLite's default is 2 MiB) holds them, so reading that
  // place again takes them from the cache. The cache grows only as pages are
  // read: a small file never fills it.
  s.conn.Exec("PRAGMA cache_size = -16384");
  // No memory map: an I/O error on a mapped page, or the file shortened by
  // another program, would end the program with a signal instead of an
  // error it can report, and mapped pages would count as the program's own.
  s.conn.Exec("PRAGMA mmap_size = 0");
}

enum class PathKind { Missing, RegularFile, Other };

// What the path names, asked without opening it: opening a FIFO for reading
// waits for a writer, and opening and closing a descriptor of a file would
// drop this process's locks on it.
PathKind KindOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return PathKind::Missing;
  return S_ISREG(st.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

// Open, Create and BuildKeys refuse a path that exists and is not a regular
// file (a FIFO, a device, a folder) before SQLite opens it.
std::optional<Status> RefuseIfNotAFile(FileState& s) {
  if (KindOf(s.path) != PathKind::Other) return std::nullopt;
  return s.Fail(StoreCode::FileSystemError, s.path + " is not a regular file");
}

// Removes a file that a failed Create made, with the log, its index and
// the journal SQLite may have left beside it, so that a failed creation
// leaves nothing behind (a half-made file would be taken as the notes next
// time).
void RemoveMadeFile(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
}

// A read-only open of a file that cannot exist: its table, empty, in memory,
// with the keys views order by. Takes no share lock: there is no file to share.
Status OpenEmptyInMemory(FileState& s) {
  if (s.conn.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) {
    Status st = s.FailSql();
    s.conn.Close();
    return st;
  }
  Configure(s, false);
  Status st = s.conn.Exec(CreateTableSql(s)) == SQLITE_OK ? BuildIndexes(s) : s.FailSql();
  if (!st.ok()) {
    s.conn.Close();
    return st;
  }
  s.sharedChanges = store_internal::SharedChangeCounter(s.path, s.table);
  s.open = true;
  s.currentId.reset();
  s.Changed();
  return s.Succeed();
}

}  // namespace

bool RecordFile::FolderReadOnly() const { return FolderOfPathReadOnly(state_->path); }

Status RecordFile::Create() {
  FileState& s = *state_;
  if (s.open) return s.Fail(StoreCode::FileAlreadyOpen);
  if (auto refused = RefuseIfNotAFile(s)) return *refused;
  Connection& c = s.conn;
  const bool existed = KindOf(s.path) != PathKind::Missing;
  std::string bad;
  if (OpenChecked(c, s.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, bad) != SQLITE_OK) {
    Status st = s.FailSql();
    c.Close();
    if (!existed) RemoveMadeFile(s.path);
    return st;
  }
  if (!bad.empty()) return s.FailSql(SQLITE_NOTADB, bad);
  Configure(s, true);
  Status result = CheckTable(s);
  if (result.Is(StoreCode::FileNotFound)) {
    // A new table: the whole file joins the write-ahead log first (a no-op
    // when it is in it already), then table and keys in one transaction.
    Statement wal = c.Prepare("PRAGMA journal_mode = WAL");
    if (wal) wal.Step();
    wal = Statement();
    if (c.Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
      result = s.FailSql();
    } else if (c.Exec(CreateTableSql(s)) != SQLITE_OK) {
      result = s.FailSql();
      c.Exec("ROLLBACK");
    } else if (!(result = BuildIndexes(s)).ok() || !(result = EnsureVersionTrigger(s)).ok()) {
      c.Exec("ROLLBACK");
    } else if (c.Exec("COMMIT") != SQLITE_OK) {
      result = s.FailSql();
      c.Exec("ROLLBACK");
    } else {
      result = s.Succeed();
    }
  }
  c.Close();
  if (!result.ok() && !existed) RemoveMadeFile(s.path);
  return result;
}

Status RecordFile::Open(int mode) {
  FileState& s = *state_;
  if (s.open) return s.Fail(StoreCode::FileAlreadyOpen);
  s.mode = mode;
  const bool write = s.CanWrite();
  if (KindOf(s.path) == PathKind::Missing) {
    if (write || !FolderOfPathReadOnly(s.path)) return s.Fail(StoreCode::FileNotFound, s.path + " does not exist");
    return OpenEmptyInMemory(s);
  }
  if (auto refused = RefuseIfNotAFile(s)) return *refused;

  if (write && !FolderOfPathWritable(s.path)) {
    return s.Fail(StoreCode::AccessDenied, "the folder of " + s.path + " cannot be written");
  }
  auto lock = ShareLock::Acquire(s.path, s.table, mode);
  if (!lock.ok()) return s.Fail(lock.status(), lock.status().text());

  const int flags = (write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
  std::string bad;
  if (OpenChecked(s.conn, s.path, flags, bad, write ? std::string() : ReadOnlyMediumUri(s.path)) != SQLITE_OK) {
    Status st = s.FailSql();
    s.conn.Close();
    return st;
  }
  if (!bad.empty()) return s.FailSql(SQLITE_NOTADB, bad);
  // SQLite quietly falls back to reading only when the file cannot be
  // written (its permissions, an immutable file, a read-only medium): a
  // write open must be refused instead, so that the caller knows.
  if (write && sqlite3_db_readonly(s.conn.db(), "main") == 1) {
    s.conn.Close();
    return s.Fail(StoreCode::AccessDenied, s.path + " cannot be written");
  }
  Configure(s, write);
  Status st = CheckTable(s);
  if (st.ok()) st = CheckIndexes(s);
  if (st.ok() && write) {
    Statement mode_q = s.conn.Prepare("PRAGMA journal_mode");
    if (mode_q && mode_q.Step() == SQLITE_ROW && !EqualNoCase(mode_q.Text(0), "wal")) {
      mode_q = Statement();
      s.conn.Exec("PRAGMA journal_mode = WAL");
    }
    mode_q = Statement();
    st = EnsureVersionTrigger(s);
  }
  if (!st.ok()) {
    s.conn.Close();
    return st;
  }
  s.share = std::move(lock.value());
  s.sharedChanges = store_internal::SharedChangeCounter(s.path, s.table);
  s.open = true;
  s.currentId.reset();
  s.Changed();
  return s.Succeed();
}

Status RecordFile::Close() {
  FileState& s = *state_;
  if (!s.open) return s.Succeed();
  if (s.inTransaction) s.conn.Exec("ROLLBACK");
  s.inTransaction = false;
  s.conn.Close();
  s.share.reset();
  s.knownIndexes.clear();
  s.open = false;
  s.currentId.reset();
  s.Changed();
  return s.Succeed();
}

bool RecordFile::IsOpen() const { return state_->open; }
int RecordFile::Mode() const { return state_->mode; }

namespace {

Status BindFields(FileState& s, Statement& stmt) {
  const std::size_t n = s.layout->fields().size();
  for (std::size_t i = 0; i < n; ++i) {
    auto v = s.BufferValue(i);
    if (!v.ok()) return s.Fail(v.status(), v.status().text());
    stmt.BindOptional(static_cast<int>(i) + 1, v.value());
  }
  return Status::Ok();
}

Status Writable(FileState& s) {
  if (!s.open) return s.Fail(StoreCode::FileNotOpen);
  if (!s.CanWrite()) return s.Fail(StoreCode::AccessDenied, "the file is open for reading only");
  return Status::Ok();
}

Status Readable(FileState& s) {
  if (!s.open) return s.Fail(StoreCode::FileNotOpen);
  if (!s.CanRead()) return s.Fail(StoreCode::AccessDenied, "the file is open for writing only");
  return Status::Ok();
}

// Steps `stmt`, bound already, and loads the row it gives into the buffer as
// the current record. False when it gives none: the buffer is then untouched.
Result<bool> LoadRowFrom(FileState& s, Statement& stmt) {
  const int rc = stmt.Step();
  if (rc == SQLITE_DONE) {
    stmt.Reset();
    return false;
  }
  if (rc != SQLITE_ROW) {
    Status st = s.FailSql();
    stmt.Reset();
    return st;
  }
  StoredRow row;
  s.ReadRow(stmt, 0, row);
  stmt.Reset();
  s.LoadRow(row);
  return true;
}

// The insert of a whole record: every layout field, bound in layout order.
std::string InsertSql(const FileState& s) {
  std::string sql = "INSERT INTO " + Quote(s.table) + " (";
  std::string values;
  for (std::size_t i = 0; i < s.layout->fields().size(); ++i) {
    sql += (i ? ", " : "") + Quote(s.layout->fields()[i].name);
    values += (i ? ", ?" : "?") + std::to_string(i + 1);
  }
  return sql + ") VALUES (" + values + ")";
}

// Runs a prepared insert; the row it adds becomes the current record.
Status RunInsert(FileState& s, Statement& stmt) {
  const int rc = stmt.Step();
  stmt.Reset();
  if (rc != SQLITE_DONE) return s.FailSql();
  s.Changed();
  s.currentId = sqlite3_last_insert_rowid(s.conn.db());
  s.currentVersion = 1;
  return s.Succeed();
}

}  // namespace

Status RecordFile::Add() {
  FileState& s = *state_;
  if (Status st = Writable(s); !st.ok()) return st;
  Statement* stmt = s.conn.Cached(InsertSql(s));
  if (!stmt) return s.FailSql();
  if (Status st = BindFields(s, *stmt); !st.ok()) return st;
  return RunInsert(s, *stmt);
}

Status RecordFile::Put() {
  FileState& s = *state_;
  if (Status st = Writable(s); !st.ok()) return st;
  if (!s.currentId) return s.Fail(StoreCode::RecordNotAvailable, "there is no current record to rewrite");
  Result<StoredRow> stored = s.ReadCurrent();
  if (!stored.ok()) return stored.status();
  // Only the fields the buffer changed are written: every other one keeps
  // its stored value byte for byte, text the buffer could not hold included.
  const std::vector<store_internal::FieldSight> sights = s.Compare(stored.value());
  std::vector<std::size_t> written;
  std::string sql = "UPDATE " + Quote(s.table) + " SET ";
  for (std::size_t i = 0; i < sights.size(); ++i) {
    if (!sights[i].changed) continue;
    written.push_back(i);
    sql += Quote(s.layout->fields()[i].name) + " = ?" + std::to_string(written.size()) + ", ";
  }
  const std::size_t n = written.size();
  sql += "\"_version\" = \"_version\" + 1 WHERE \"_id\" = ?" + std::to_string(n + 1) + " AND \"_version\" = ?" +
         std::to_string(n + 2);
  Statement* stmt = s.conn.Cached(sql);
  if (!stmt) return s.FailSql();
  for (std::size_t k = 0; k < n; ++k) {
    auto v = s.BufferValue(written[k]);
    if (!v.ok()) {
      stmt->Reset();
      return s.Fail(v.status(), v.status().text());
    }
    stmt->BindOptional(static_cast<int>(k) + 1, v.value());
  }
  stmt->BindInt(static_cast<int>(n) + 1, *s.currentId);
  stmt->BindInt(static_cast<int>(n) + 2, s.currentVersion);
  const int rc = stmt->Step();
  stmt->Reset();
  if (rc != SQLITE_DONE) return s.FailSql();
  if (sqlite3_changes(s.conn.db()) == 0) return s.Fail(StoreCode::RecordChangedByAnotherStation);
  s.Changed();
  ++s.currentVersion;
  return s.Succeed();
}

Status RecordFile::Delete() {
  FileState& s = *state_;
  if (Status st = Writable(s); !st.ok()) return st;
  if (!s.currentId) return s.Fail(StoreCode::RecordNotAvailable, "there is no current record to delete");
  if (Result<StoredRow> stored = s.ReadCurrent(); !stored.ok()) return stored.status();
  Statement* stmt =
      s.conn.Cached("DELETE FROM " + Quote(s.table) + " WHERE \"_id\" = ?1 AND \"_version\" = ?2");
  if (!stmt) return s.FailSql();
  stmt->BindInt(1, *s.currentId);
  stmt->BindInt(2, s.currentVersion);
  const int rc = stmt->Step();
  stmt->Reset();
  if (rc != SQLITE_DONE) return s.FailSql();
  if (sqlite3_changes(s.conn.db()) == 0) return s.Fail(StoreCode::RecordChangedByAnotherStation);
  s.Changed();
  s.currentId.reset();
  return s.Succeed();
}

Result<std::vector<std::size_t>> RecordFile::FieldsLosingStoredText() {
  FileState& s = *state_;
  if (Status st = Readable(s); !st.ok()) return st;
  std::vector<std::size_t> losing;
  if (!s.currentId) {
    (void)s.Succeed();
    return losing;
  }
  Result<StoredRow> stored = s.ReadCurrent();
  if (!stored.ok()) return stored.status();
  const std::vector<store_internal::FieldSight> sights = s.Compare(stored.value());
  for (std::size_t i = 0; i < sights.size(); ++i)
    if (sights[i].changed && !sights[i].inFull) losing.push_back(i);
  (void)s.Succeed();
  return losing;
}

Status RecordFile::ShowStoredField(std::size_t field) {
  FileState& s = *state_;
  if (Status st = Readable(s); !st.ok()) return st;
  if (!s.currentId) return s.Fail(StoreCode::RecordNotAvailable, "there is no current record");
  Result<StoredRow> stored = s.ReadCurrent();
  if (!stored.ok()) return stored.status();
  const FieldDesc& f = s.layout->fields()[field];
  store_internal::ShowField(f, stored->values[field], s.buffer + f.offset);
  return s.Succeed();
}

namespace {

// The field of `source`'s layout that carries field `f` of another layout:
// the same name, kind and size. nullopt when there is none.
std::optional<std::size_t> MatchingField(const RecordLayout& source, const FieldDesc& f) {
  const std::optional<std::size_t> j = source.FindField(f.name);
  if (!j) return std::nullopt;
  const FieldDesc& g = source.fields()[*j];
  if (g.kind != f.kind || g.size != f.size) return std::nullopt;
  return j;
}

}  // namespace

Status RecordFile::AddCopy(RecordFile& source) {
  FileState& s = *state_;
  FileState& from = *source.state_;
  if (Status st = Writable(s); !st.ok()) return st;
  if (!from.open || !from.currentId) return s.Fail(StoreCode::RecordNotAvailable, "the record to copy is not read");
  Result<StoredRow> stored = from.ReadCurrent();
  if (!stored.ok()) return s.Fail(stored.status(), from.fileError);
  std::vector<ColumnValue> row;
  std::string shown;
  for (std::size_t i = 0; i < s.layout->fields().size(); ++i) {
    const FieldDesc& f = s.layout->fields()[i];
    // A field that shows what the source holds takes the source's stored
    // value itself, so that text the buffer shows only in part is not cut.
    if (const std::optional<std::size_t> j = MatchingField(*from.layout, f)) {
      shown.assign(f.size, '\0');
      store_internal::ShowField(f, stored->values[*j], shown.data());
      if (std::memcmp(shown.data(), s.buffer + f.offset, f.size) == 0) {
        row.push_back(stored->values[*j]);
        continue;
      }
    }
    auto v = s.BufferValue(i);
    if (!v.ok()) return s.Fail(v.status(), v.status().text());
    row.push_back(std::move(v.value()));
  }
  Statement* stmt = s.conn.Cached(InsertSql(s));
  if (!stmt) return s.FailSql();
  for (std::size_t i = 0; i < row.size(); ++i) stmt->BindOptional(static_cast<int>(i) + 1, row[i]);
  return RunInsert(s, *stmt);
}

Result<std::optional<RowId>> RecordFile::FindCopyOf(RecordFile& source) {
  FileState& s = *state_;
  FileState& from = *source.state_;
  if (Status st = Readable(s); !st.ok()) return st;
  if (!from.open || !from.currentId) return s.Fail(StoreCode::RecordNotAvailable, "the record to look for is not read");
  Result<StoredRow> stored = from.ReadCurrent();
  if (!stored.ok()) return s.Fail(stored.status(), from.fileError);
  std::string where;
  std::vector<ColumnValue> wanted;
  for (const FieldDesc& f : s.layout->fields()) {
    const std::optional<std::size_t> j = MatchingField(*from.layout, f);
    if (!j) return s.Fail(StoreCode::InvalidRecordDeclaration, "the two layouts differ in field " + f.name);
    where += std::string(where.empty() ? "" : " AND ") + Quote(f.name) + " IS ?" + std::to_string(wanted.size() + 1);
    wanted.push_back(stored->values[*j]);
  }
  Statement* stmt = s.conn.Cached("SELECT \"_id\" FROM " + Quote(s.table) + " WHERE " + where + " ORDER BY \"_id\" LIMIT 1");
  if (!stmt) return s.FailSql();
  for (std::size_t i = 0; i < wanted.size(); ++i) stmt->BindOptional(static_cast<int>(i) + 1, wanted[i]);
  const int rc = stmt->Step();
  std::optional<RowId> found;
  if (rc == SQLITE_ROW) found = stmt->Int(0);
  stmt->Reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return s.FailSql();
  (void)s.Succeed();
  return found;
}

Status RecordFile::Get(std::size_t keyIndex) {
  FileState& s = *state_;
  if (Status st = Readable(s); !st.ok()) return st;
  const KeyDesc& key = s.layout->keys()[keyIndex];
  std::string where, order;
  for (std::size_t i = 0; i < key.components.size(); ++i) {
    const FieldDesc& f = s.layout->fields()[key.components[i]];
    const std::string col = Quote(f.name), coll = store_internal::CollateFor(f, key.options.caseSensitive);
    where += (i ? " AND " : "") + col + " IS ?" + std::to_string(i + 1) + coll;
    order += (i ? ", " : "") + col + coll;
  }
  Statement* stmt = s.conn.Cached("SELECT " + s.columnList + " FROM " + Quote(s.table) + " WHERE " + where +
                                  " ORDER BY " + order + ", \"_id\" LIMIT 1");
  if (!stmt) return s.FailSql();
  for (std::size_t i = 0; i < key.components.size(); ++i) {
    auto v = s.BufferValue(key.components[i]);
    if (!v.ok()) return s.Fail(v.status(), v.status().text());
    stmt->BindOptional(static_cast<int>(i) + 1, v.value());
  }
  Result<bool> loaded = LoadRowFrom(s, *stmt);
  if (!loaded.ok()) return loaded.status();
  if (!loaded.value()) return s.Fail(StoreCode::RecordNotFound);
  return s.Succeed();
}

Status RecordFile::GetAt(RowId id) {
  FileState& s = *state_;
  if (Status st = Readable(s); !st.ok()) return st;
  Statement* stmt = s.conn.Cached("SELECT " + s.columnList + " FROM " + Quote(s.table) + " WHERE \"_id\" = ?1");
  if (!stmt) return s.FailSql();
  stmt->BindInt(1, id);
  Result<bool> loaded = LoadRowFrom(s, *stmt);
  if (!loaded.ok()) return loaded.status();
  if (!loaded.value()) {
    // The handle must not stay on some other record that a rewrite or a
    // delete meant for this one would then hit.
    s.currentId.reset();
    return s.Fail(StoreCode::RecordNotAvailable, "the record no longer exists");
  }
  return s.Succeed();
}

std::optional<RowId> RecordFile::CurrentRowId() const { return state_->currentId; }

Status RecordFile::Begin(int timeoutSeconds) {
  FileState& s = *state_;
  if (!s.open) return s.Fail(StoreCode::FileNotOpen);
  if (s.inTransaction) return s.Fail(StoreCode::TransactionAlreadyActive);
  if (!s.CanWrite()) return s.Fail(StoreCode::AccessDenied, "the file is open for reading only");
  sqlite3_busy_timeout(s.conn.db(), timeoutSeconds > 0 ? timeoutSeconds * 1000 : 0);
  const int rc = s.conn.Exec("BEGIN IMMEDIATE");
  Status st = rc == SQLITE_OK ? s.Succeed() : s.FailSql();
  sqlite3_busy_timeout(s.conn.db(), kBusyMillis);
  if (st.ok()) s.inTransaction = true;
  return st;
}

Status RecordFile::Commit() {
  FileState& s = *state_;
  if (!s.inTransaction) return s.Fail(StoreCode::NoTransactionActive);
  if (s.conn.Exec("COMMIT") != SQLITE_OK) return s.FailSql();
  s.inTransaction = false;
  s.Changed();
  return s.Succeed();
}

Status RecordFile::Rollback() {
  FileState& s = *state_;
  if (!s.inTransaction) return s.Fail(StoreCode::NoTransactionActive);
  const int rc = s.conn.Exec("ROLLBACK");
  s.inTransaction = false;
  s.Changed();
  // The current record's version may have moved inside the transaction:
  // take it from the file again so that a later rewrite is judged fairly.
  if (s.currentId) {
    Statement* q = s.conn.Cached("SELECT \"_version\" FROM " + Quote(s.table) + " WHERE \"_id\" = ?1");
    if (q) {
      q->BindInt(1, *s.currentId);
      if (q->Step() == SQLITE_ROW) {
        s.currentVersion = q->Int(0);
      } else {
        s.currentId.reset();
      }
      q->Reset();
    }
  }
  return rc == SQLITE_OK ? s.Succeed() : s.FailSql();
}

bool RecordFile::InTransaction() const { return state_->inTransaction; }

Status RecordFile::Send(std::string_view command) {
  FileState& s = *state_;
  const std::string_view text = TrimRight(command);
  const auto eq = text.find('=');
  const std::string_view name = TrimRight(text.substr(0, eq));
  const std::string_view value = eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);
  if (EqualNoCase(name, "RECOVER")) {
    bool digits = !value.empty();
    for (char c : value) digits = digits && c >= '0' && c <= '9';
    if (!digits) return s.Fail(StoreCode::UnsupportedFunction, "Recover needs a number of seconds");
    return s.Succeed();
  }
  if (EqualNoCase(name, "QUICKSCAN")) {
    if (EqualNoCase(value, "on")) {
      s.quickScan = true;
    } else if (EqualNoCase(value, "off")) {
      s.quickScan = false;
    } else {
      return s.Fail(StoreCode::UnsupportedFunction, "QUICKSCAN takes on or off");
    }
    return s.Succeed();
  }
  return s.Fail(StoreCode::UnsupportedFunction, "unknown command " + std::string(text));
}

Status RecordFile::BuildKeys() {
  FileState& s = *state_;
  const bool wasOpen = s.open;
  if (wasOpen && !s.CanWrite()) return s.Fail(StoreCode::AccessDenied, "the file is open for reading only");
  std::unique_ptr<ShareLock> lock;
  if (!wasOpen) {
    if (KindOf(s.path) == PathKind::Missing) return s.Fail(StoreCode::FileNotFound, s.path + " does not exist");
    if (auto refused = RefuseIfNotAFile(s)) return *refused;
    auto acquired = ShareLock::Acquire(s.path, s.table, open_mode::kReadWrite | open_mode::kDenyNone);
    if (!acquired.ok()) return s.Fail(acquired.status(), acquired.status().text());
    lock = std::move(acquired.value());
    std::string bad;
    if (OpenChecked(s.conn, s.path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, bad) != SQLITE_OK) {
      Status st = s.FailSql();
      s.conn.Close();
      return st;
    }
    if (!bad.empty()) return s.FailSql(SQLITE_NOTADB, bad);
    Configure(s, true);
  }
  Status st = CheckTable(s);
  if (st.ok()) {
    const bool own = !s.inTransaction;
    if (own && s.conn.Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
      st = s.FailSql();
    } else {
      st = BuildIndexes(s);
      if (own) {
        if (st.ok() && s.conn.Exec("COMMIT") != SQLITE_OK) st = s.FailSql();
        if (!st.ok()) s.conn.Exec("ROLLBACK");
      }
    }
  }
  if (!wasOpen) s.conn.Close();
  s.Changed();
  return st;
}

StoreCode RecordFile::ErrorCode() const { return state_->errorCode; }
const std::string& RecordFile::ErrorText() const { return state_->errorText; }
const std::string& RecordFile::FileErrorCode() const { return state_->fileErrorCode; }
const std::string& RecordFile::FileError() const { return state_->fileError; }
const RecordLayout& RecordFile::layout() const { return *state_->layout; }
char* RecordFile::buffer() const { return state_->buffer; }
const std::string& RecordFile::name() const { return state_->name; }
const std::string& RecordFile::path() const { return state_->path; }
const std::string& RecordFile::table() const { return state_->table; }

}  // namespace quillora
