#pragma once
// One handle on a table of a record file (an SQLite database), reading and
// writing the caller's record buffer. A handle belongs to the thread that
// uses it; several handles, in several threads or processes, may have the
// same table open at once.
//
// Names: "QVX\!notes" is the table "notes" in the file "QVX.db" (".db" is
// added when the file name has no extension); "arcnotes.tps" is that file
// with the table named after the layout. Relative names are taken from the
// current directory at Create/Open time.
//
// Every operation returns Ok or a Status with one of the codes of
// StoreError.h and its text; the handle also keeps that last result
// (ErrorCode, ErrorText) and the store's own detail (FileErrorCode,
// FileError: for StoreCode::FileSystemError the SQLite code and message).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Status.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/StoreError.h"

namespace quillora {

using RowId = std::int64_t;

// Open modes: one access value plus one sharing value (0x22 = read-write,
// deny write to others).
namespace open_mode {
inline constexpr int kReadOnly = 0x00;
inline constexpr int kWriteOnly = 0x01;
inline constexpr int kReadWrite = 0x02;
inline constexpr int kDenyAll = 0x10;
inline constexpr int kDenyWrite = 0x20;
inline constexpr int kDenyRead = 0x30;
inline constexpr int kDenyNone = 0x40;
}  // namespace open_mode

namespace store_internal {
struct FileState;
}

class RecordFile {
 public:
  // Requires: `layout` and `buffer` (layout.recordSize() bytes) outlive the handle.
  RecordFile(const RecordLayout& layout, std::string name, char* buffer);
  ~RecordFile();  // closes the table (an open transaction is rolled back)
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Creates the file when missing and the table with its keys when missing.
  // A table that exists already is left as it is (Ok when it has this
  // layout's columns, 47 otherwise). A file that is not a record file: 90.
  // A file this call made but could not finish is removed again (with its
  // log); a full disk is 90 with FileError "the disk is full" (FileErrorCode
  // 13), from any store call.
  Status Create();

  // Opens the table with an open_mode value. 2 when the file or table is
  // missing, except that a read-only open of a missing file in a folder that
  // is read-only (FolderReadOnly) opens an empty table instead, kept
  // in memory: nothing can make the file there, so it holds no records.
  // 90 when the path is no regular file (a FIFO, a folder), or a database
  // that holds other tables and none of this store's; 5 when another
  // process's opener denies this access or this
  // opener would deny what another process does; 46 when a key's index is
  // missing or differs; 47 when the table lacks a layout column; 52 when this
  // handle is open already; 90 when the file is not a readable record file.
  // A failed open changes nothing on disk.
  Status Open(int mode);
  Status Close();
  bool IsOpen() const;
  int Mode() const;

  // Record operations on the buffer. Add inserts it as a new record (40 when
  // a unique key would repeat); Put rewrites the current record and Delete
  // removes it, both failing with 89 when the stored row changed since this
  // handle read it, and with 33 when it is gone or there is no current record
  // (there is none afterwards). Put writes only the fields whose bytes no
  // longer show what was read: the others keep their stored value byte for
  // byte, text the buffer shows only in part included. Writes need write
  // access (5 otherwise). The record added or read becomes the current one.
  Status Add();
  Status Put();
  Status Delete();

  // Add for a copy of `source`'s current record (another handle, of this
  // table or of another with the same field names): each field whose bytes
  // show what that record holds in its field of the same name, kind and
  // size takes that stored value as it is, so that a copy never cuts text
  // the buffer shows only in part; the other fields come from the buffer.
  // 33 or 89 when `source`'s current record is gone or changed since read
  // (a record gone leaves `source` without a current record, as its own Put
  // would).
  // Requires: `source` is open and belongs to the calling thread too.
  Status AddCopy(RecordFile& source);

  // The first record (in row order) whose every field holds, byte for byte,
  // what `source`'s current record holds in its field of the same name:
  // its row id, or nullopt when there is none. Neither buffer changes.
  // 33 or 89 as for AddCopy; 47 when `source` lacks one of the fields.
  // Requires: as for AddCopy.
  Result<std::optional<RowId>> FindCopyOf(RecordFile& source);

  // The fields (layout indexes) that a Put now would write although the
  // buffer never showed their stored value whole (characters shown as "?",
  // text longer than the field): a rewrite would replace text the user never
  // saw. Empty without a current record; 33 or 89 as for Put.
  Result<std::vector<std::size_t>> FieldsLosingStoredText();
  // Puts the current record's stored value of field `field` back into the
  // buffer as it reads, so that a Put leaves it as stored. 33 or 89 as for Put.
  Status ShowStoredField(std::size_t field);

  // Reads the first record, in key order, whose key components equal the
  // buffer's (text without regard to trailing blanks, and to case unless the
  // key is case-sensitive). 35 when there is none; the buffer is then untouched.
  Status Get(std::size_t key);

  // Reads the record with this row id, making it current with its stored
  // version: the way to watch a record again after 89. 33 when it no longer
  // exists; there is then no current record.
  Status GetAt(RowId id);

  // The current record's row id; nullopt when there is none.
  std::optional<RowId> CurrentRowId() const;

  // Transactions over this handle's table. Begin waits at most
  // `timeoutSeconds` for other writers (90 "database is locked" after it);
  // 48 when one is active already; Commit/Rollback 49 when none is.
  Status Begin(int timeoutSeconds);
  Status Commit();
  Status Rollback();
  bool InTransaction() const;

  // Command texts, name case ignored: "Recover=<seconds>" (the store's locks
  // are released by the system when their process ends, so a stale lock
  // never needs breaking: the value is checked and the next open simply
  // tries again) and "QUICKSCAN=on|off" (views on this handle read ahead in
  // large blocks while on). 80 for any other text.
  Status Send(std::string_view command);

  // Drops and rebuilds every key index of the table (the cure for 46).
  // Works on a closed handle too. 47 when the table lacks a layout column.
  Status BuildKeys();

  // The last operation's result and the store's own detail of it.
  StoreCode ErrorCode() const;
  const std::string& ErrorText() const;
  const std::string& FileErrorCode() const;
  const std::string& FileError() const;

  // Whether the file's folder exists and nothing can be made in it (the file
  // itself, its log): a read-only medium, a folder without write permission.
  bool FolderReadOnly() const;

  const RecordLayout& layout() const;
  char* buffer() const;
  const std::string& name() const;
  // The database file's path and the table name, resolved from the name.
  const std::string& path() const;
  const std::string& table() const;

 private:
  friend class RecordView;
  std::unique_ptr<store_internal::FileState> state_;
};

}  // namespace quillora
