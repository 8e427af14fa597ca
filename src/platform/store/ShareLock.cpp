#include "platform/store/internal/ShareLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/store/StoreError.h"

namespace quillora::store_internal {

namespace {

// One descriptor per side file and process, with the number of this
// process's openers holding each byte. Closing a descriptor would drop every
// lock of the process on that file, so it stays open while any byte is held.
struct SideFile {
  int fd = -1;
  std::map<long long, int> holders;
};

std::mutex gMutex;                         // guards gFiles and the gate
std::map<std::string, SideFile> gFiles;    // by lock file path

constexpr long long kGate = 0;

long long TableBase(const std::string& table) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : table) {
    h ^= static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    h *= 16777619u;
  }
  return 16 + static_cast<long long>(h % 1000003u) * 4;
}

int LockByte(int fd, int cmd, short type, long long offset) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = 1;
  while (fcntl(fd, cmd, &fl) == -1) {
    if (errno != EINTR) return -1;
  }
  return 0;
}

// True when a process other than this one holds a lock on the byte.
bool HeldByOthers(int fd, long long offset) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = 1;
  if (fcntl(fd, F_GETLK, &fl) == -1) return false;
  return fl.l_type != F_UNLCK;
}

void ReleaseByte(SideFile& file, long long offset) {
  auto it = file.holders.find(offset);
  if (it == file.holders.end()) return;
  if (--it->second == 0) {
    LockByte(file.fd, F_SETLK, F_UNLCK, offset);
    file.holders.erase(it);
  }
}

// True when `fd` is still the file named `path` (nobody removed it and made another).
bool StillAtPath(int fd, const std::string& path) {
  struct stat held {}, named {};
  if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Removes the side file once no other process holds any byte of it, so that a clean exit leaves
// nothing beside the notes. Done under the gate: an opener that opened the file before the removal
// finds, once it has the gate, that the path names another file and opens that one instead.
void RemoveIfUnused(int fd, const std::string& path) {
  struct flock whole;
  std::memset(&whole, 0, sizeof whole);
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end of any file
  if (LockByte(fd, F_SETLK, F_WRLCK, kGate) != 0) return;  // another process is at the gate: it stays
  if (fcntl(fd, F_GETLK, &whole) == 0 && whole.l_type == F_UNLCK && StillAtPath(fd, path)) ::unlink(path.c_str());
  LockByte(fd, F_SETLK, F_UNLCK, kGate);
}

// Closes the side file of `path` when no opener of this process holds a byte of it. Caller holds gMutex.
void CloseIfUnheld(const std::string& path) {
  auto it = gFiles.find(path);
  if (it == gFiles.end() || !it->second.holders.empty()) return;
  if (it->second.fd >= 0) ::close(it->second.fd);
  gFiles.erase(it);
}

}  // namespace

Result<std::unique_ptr<ShareLock>> ShareLock::Acquire(const std::string& dbPath, const std::string& table,
                                                      int mode) {
  const int access = mode & 0x0F;
  int share = mode & 0xF0;
  if (share == 0) share = 0x10;  // no sharing given: the strictest
  const bool reads = access == 0 || access == 2;
  const bool writes = access == 1 || access == 2;
  const bool deniesRead = share == 0x10 || share == 0x30;
  const bool deniesWrite = share == 0x10 || share == 0x20;

  std::unique_ptr<ShareLock> lock(new ShareLock());
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(dbPath, ec);
  lock->lockPath_ = (ec ? dbPath : absolute.lexically_normal().string()) + ".lck";

  std::lock_guard<std::mutex> guard(gMutex);
  SideFile& file = gFiles[lock->lockPath_];
  const bool opened = file.fd < 0;
  if (opened) {
    file.fd = ::open(lock->lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file.fd < 0) {
      const std::string why = std::strerror(errno);
      gFiles.erase(lock->lockPath_);
      if (!writes) return lock;  // a read-only folder: nobody can write here anyway
      return Status::Error(StoreCode::AccessDenied, std::string(StoreErrorText(StoreCode::AccessDenied)) +
                                                           ": " + lock->lockPath_ + ": " + why);
    }
  }

  const long long base = TableBase(table);
  const long long readByte = base, writeByte = base + 1, denyReadByte = base + 2, denyWriteByte = base + 3;

  // The gate keeps another process from checking while this one takes its bytes.
  if (LockByte(file.fd, F_SETLKW, F_WRLCK, kGate) != 0) {
    const std::string why = std::strerror(errno);
    CloseIfUnheld(lock->lockPath_);
    return Status::Error(StoreCode::FileSystemError, why);
  }
  // The last process to let go removes the side file (see the destructor). A file opened just before
  // that is no longer the one at the path: open the new one, or the two openers would not see each other.
  while (opened && !StillAtPath(file.fd, lock->lockPath_)) {
    ::close(file.fd);
    file.fd = ::open(lock->lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file.fd < 0 || LockByte(file.fd, F_SETLKW, F_WRLCK, kGate) != 0) {
      const std::string why = std::strerror(errno);
      CloseIfUnheld(lock->lockPath_);
      return Status::Error(StoreCode::FileSystemError, why);
    }
  }
  const bool conflict = (reads && HeldByOthers(file.fd, denyReadByte)) ||
                        (writes && HeldByOthers(file.fd, denyWriteByte)) ||
                        (deniesRead && HeldByOthers(file.fd, readByte)) ||
                        (deniesWrite && HeldByOthers(file.fd, writeByte));
  if (!conflict) {
    const long long wanted[4] = {reads ? readByte : -1, writes ? writeByte : -1, deniesRead ? denyReadByte : -1,
                                 deniesWrite ? denyWriteByte : -1};
    for (int i = 0; i < 4; ++i) {
      if (wanted[i] < 0) continue;
      if (file.holders[wanted[i]]++ == 0) LockByte(file.fd, F_SETLK, F_RDLCK, wanted[i]);
      lock->bytes_[i] = wanted[i];
    }
  }
  LockByte(file.fd, F_SETLK, F_UNLCK, kGate);
  if (conflict) {
    if (file.holders.empty()) {
      ::close(file.fd);
      gFiles.erase(lock->lockPath_);
    }
    return Status::Error(StoreCode::AccessDenied, std::string(StoreErrorText(StoreCode::AccessDenied)));
  }
  return lock;
}

ShareLock::~ShareLock() {
  std::lock_guard<std::mutex> guard(gMutex);
  auto it = gFiles.find(lockPath_);
  if (it == gFiles.end()) return;
  for (long long offset : bytes_) {
    if (offset >= 0) ReleaseByte(it->second, offset);
  }
  if (it->second.holders.empty()) {
    RemoveIfUnused(it->second.fd, lockPath_);
    ::close(it->second.fd);
    gFiles.erase(it);
  }
}

}  // namespace quillora::store_internal
