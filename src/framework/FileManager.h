#pragma once
// The file manager: one per file and thread. It sets its file up on first
// use, opens it physically (retry, lock recovery, creation when missing,
// read-only fallback), counts the opens of the thread's procedures and runs
// the record operations with their messages. Results are severity
// codes (Severity.h) unless a function says otherwise; every message is
// raised through the error reporter with %File = FileName().
//
// A manager, its lists, its file handle and its record buffer belong to the
// thread that made it; no other thread may touch them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/KeyDescription.h"
#include "framework/MessageId.h"
#include "framework/Severity.h"
#include "platform/base/LastError.h"
#include "platform/base/Status.h"
#include "platform/store/RecordFile.h"

namespace quillora {

class ErrorReporter;

// Use types of EnsureOpen.
inline constexpr std::uint8_t UseRecords = 2;  // every record operation
inline constexpr std::uint8_t UseSetUpOnly = 5;

// The open mode a file manager starts with: read and write, others may do anything.
inline constexpr std::uint8_t kDefaultOpenMode = 0x42;

class FileManager {
 public:
  FileManager() = default;
  // Shuts the manager down when that has not happened yet.
  virtual ~FileManager();
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;

  // --- What a file's own manager sets before FileInit ---
  // The thread's record buffer (not owned) and its size in bytes.
  void SetRecordBuffer(char* buffer, std::size_t size) {
    buffer_ = buffer;
    bufferSize_ = size;
  }
  // The thread's copy of the file (not owned).
  void SetFile(RecordFile* file) { file_ = file; }
  // The name messages show until the set-up puts the store's name there.
  void SetFileName(std::string name) { fileName_ = std::move(name); }
  // The field prefix key labels carry ("SNO").
  void SetFieldPrefix(std::string prefix) { fieldPrefix_ = std::move(prefix); }
  // The mode the file is opened in; the set-up puts kDefaultOpenMode there first.
  void SetOpenMode(std::uint8_t mode) { openMode_ = mode; }

  // --- State ---
  char* Buffer() const { return buffer_; }
  std::size_t BufferSize() const { return bufferSize_; }
  RecordFile* File() const { return file_; }
  const std::string& FieldPrefix() const { return fieldPrefix_; }
  std::uint8_t OpenMode() const { return openMode_; }
  // Seconds the store waits for a stale lock before it recovers it.
  std::int16_t LockRecoverSeconds() const { return lockRecoverSeconds_; }
  // Whether a counted open leaves the opening in the store to the first use.
  bool IsLazyOpen() const { return lazyOpen_; }
  // How many opens the thread's procedures hold.
  std::int32_t OpenCount() const { return openCount_; }
  // Whether the file is open in the store.
  bool IsOpenInStore() const { return openInStore_; }
  // Whether the one-time set-up (FileInitWithFile) has run since FileInit.
  bool IsSetUp() const { return setUp_; }
  bool IsShutDown() const { return shutDown_; }
  // The descriptions of the file's keys, in the order FileDescribeKey added them.
  const std::vector<KeyDescription>& Keys() const { return keys_; }
  // The message the last failed operation meant (raised or not); none before
  // the first failure.
  std::optional<MessageId> LastMessage() const { return lastMessage_; }
  void SetLastMessage(MessageId id) { lastMessage_ = id; }

  // --- Operations a file's own manager overrides ---
  // The file's set-up of members and buffer; derived managers call FileInit.
  virtual void Init() { FileInit(); }
  virtual void Shutdown() { FileShutdown(); }
  // Fills the file's default field values into the buffer; the base fills none.
  virtual void SetDefaults() {}
  // Makes sure the file can be used for use type `useType` (the base: FileEnsureOpen).
  virtual Severity EnsureOpen(std::uint8_t useType) { return FileEnsureOpen(useType); }

  // --- Set-up and tear-down ---
  void FileSetErrorReporter(ErrorReporter& errors) { errors_ = &errors; }
  // Not set up, no opens counted, lazy open on, not shut down; enters the
  // thread's ManagerRegistry. Requires: SetFile done.
  void FileInit();
  // The one-time set-up with `file`: lists cleared, open mode
  // kDefaultOpenMode, a missing file created, stale locks recovered after 10
  // seconds, the store's name the file's name; set up from now on.
  void FileInitWithFile(RecordFile& file, ErrorReporter& errors);
  // When set up and not shut down: closes every counted open (the store file
  // with the last), drops the lists; shut down and no longer set up. Later
  // calls do nothing.
  void FileShutdown();

  // --- Opening and closing ---
  // The base part of EnsureOpen: use records, then the physical open when the
  // file is counted open but not open in the store (FileUsageError when not
  // counted).
  Severity FileEnsureOpen(std::uint8_t useType);
  // Counts an open of the calling procedure. Lazy and not `forced`: 0.
  // Otherwise the file is opened in the store when it is not yet; the open is
  // counted either way (so the matching FileClose always balances it) and the
  // physical open's result returned.
  Severity FileOpen(bool forced = false);
  // Uncounts an open; the calling procedure's last close puts back the buffer
  // and position its first use saved, keeping what it left for
  // FileTakeLeftByCalled. The last close closes the store file. 0.
  Severity FileClose();
  // The physical open (two passes, lock recovery, read-only fallback,
  // creation, key rebuild) with or without messages. 0 when open.
  Severity FileOpenWithRetry(bool messagesWanted = true);

  // --- Record operations ---
  // Clears the buffer (unless `keep`) and applies SetDefaults. 0; 3 unusable.
  Severity FilePrimeRecord(bool keep = false);
  // Adds the buffer as a new record. 0; 3 unusable; 5 or the reporter's
  // result after MessageId::DuplicateKey or RecordInsertError.
  Severity FileInsert();
  // Reads the record whose key `key` components equal the buffer's. 0 found;
  // 5 not found; 3 unusable. Never a message.
  Severity FileTryFetch(std::size_t key);
  // Rewrites the current record, no message. 0; 3 unusable; 5 with LastMessage()
  // ChangedByAnotherStation (the buffer now holds the stored version) or
  // RecordNotUpdated.
  Severity FileTryUpdate();
  // Deletes the current record, no question or message. 0, or 5 with
  // LastMessage() RecordNotDeleted.
  Severity FileDeleteRecord();
  // The fields (layout indexes) a rewrite now would replace although the
  // buffer never showed their stored text whole. Empty when there are none,
  // the file is unusable or the record cannot be read again (the rewrite
  // then reports that). No message.
  std::vector<std::size_t> FileFieldsNotShownInFull();
  // Puts field `field` of the current record back into the buffer as stored,
  // so that a rewrite keeps its stored text. No message.
  void FileKeepStoredField(std::size_t field);

  // What a procedure called on top of another left behind when its last
  // close put the caller's buffer and position back: its record buffer and
  // the file's current record at that moment (for a form, the record it
  // added or rewrote).
  struct LeftRecord {
    std::vector<char> record;
    std::optional<RowId> position;  // none: the file had no current record
  };
  // Hands over what the latest such close left and forgets it; nullopt when
  // no close has put a caller's buffer back since the last call. The caller's
  // list uses it to find the record its form wrote.
  std::optional<LeftRecord> FileTakeLeftByCalled();

  // --- Saved copies of the buffer and position ---
  // Saves the buffer and the file's current position; returns the copy's number (never 0).
  std::uint16_t FileSaveBuffer();
  // Puts copy `number` back (buffer and position) when `restore`; drops it
  // either way and sets `number` to 0. An unknown number does nothing.
  void FileRestoreBuffer(std::uint16_t& number, bool restore);
  // 1 when the buffer equals copy `number`; 0 when it differs, the copy is
  // unknown or the file is unusable.
  int FileEqualsSaved(std::uint16_t number);

  // Adds the description of layout key `key` to Keys().
  void FileDescribeKey(std::size_t key, std::string_view description, bool autoNumber);

  // Raises message `id` with %File = FileName(); LastMessage() = id. The reporter's result.
  Severity FileRaise(MessageId id);

  // The file's name without trailing blanks.
  std::string FileName() const;


  // Copies the file's last result into the thread's LastError (what %ErrorText
  // shows) and returns `status`. Call after every store call.
  const Status& Noted(const Status& status) const;

 private:
  struct SavedCopy {
    std::uint16_t number = 0;
    std::vector<char> record;
    std::optional<RowId> position;
  };
  Severity OpenPass(bool messagesWanted, bool& again);
  Severity FailOpen(MessageId id, bool messagesWanted);
  // Whether "Access Denied" is to be said for a refused write open: always
  // when another opener refused it; when the folder cannot be written, only
  // the first time any file of that folder meets it in this run. Any thread.
  bool FirstDenialOfItsFolder() const;
  void NoteUse(std::uint8_t useType);
  void PutPositionBack(const std::optional<RowId>& position);
  void ReleaseLists();
  const KeyDescription* DuplicatedKey();

  char* buffer_ = nullptr;
  std::size_t bufferSize_ = 0;
  RecordFile* file_ = nullptr;
  std::string fileName_;
  std::string fieldPrefix_;
  ErrorReporter* errors_ = nullptr;
  bool createWhenMissing_ = false;
  std::int16_t lockRecoverSeconds_ = 0;
  std::uint8_t openMode_ = 0;
  bool lazyOpen_ = false;
  std::int32_t openCount_ = 0;
  bool openInStore_ = false;
  bool setUp_ = false;
  bool shutDown_ = false;
  std::vector<KeyDescription> keys_;
  std::optional<MessageId> lastMessage_;
  std::vector<SavedCopy> saved_;
  std::optional<LeftRecord> leftByCalled_;
  std::uint16_t lastCopy_ = 0;
  LastRuntimeError lastRefusal_;  // the last open the store refused, for FileOpenError
  bool registered_ = false;
};

}  // namespace quillora
