#pragma once
// The calling thread's registry of file and relation managers and of the use
// records of each file: which procedures on the thread are using the file,
// the newest last. Keyed by the thread's own copy of the file (its
// RecordFile handle). Belongs to one thread; no locking.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillora {

class FileManager;
class RecordFile;
class RelationManager;

// One procedure's use of a file.
struct FileUse {
  std::string procedure;        // as tracked with the error reporter
  std::uint8_t useType = 0;     // the highest use type seen
  std::int32_t furtherOpens = 0;
  std::uint16_t savedCopy = 0;  // the caller's buffer and position kept at the first use; 0 = none
};

class ManagerRegistry {
 public:
  // Enters or removes a manager for `file`. A file whose managers have both
  // left loses its use records too.
  void Enter(const RecordFile* file, FileManager* manager);
  void Enter(const RecordFile* file, RelationManager* manager);
  void Leave(const RecordFile* file, const FileManager* manager);
  void Leave(const RecordFile* file, const RelationManager* manager);

  // The managers entered for `file`; null when none.
  FileManager* FileManagerOf(const RecordFile* file) const;
  RelationManager* RelationManagerOf(const RecordFile* file) const;

  // The use records of `file`, oldest first (an empty list when none).
  std::vector<FileUse>& Uses(const RecordFile* file);

 private:
  struct Entry {
    FileManager* fileManager = nullptr;
    RelationManager* relationManager = nullptr;
    std::vector<FileUse> uses;
  };
  void DropIfUnused(const RecordFile* file);
  std::map<const RecordFile*, Entry> files_;
};

// The calling thread's registry: its per-thread object on a program thread,
// a thread-local one on any other thread.
ManagerRegistry& ThreadManagerRegistry();

}  // namespace quillora
