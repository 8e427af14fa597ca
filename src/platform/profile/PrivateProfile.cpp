#include "platform/profile/PrivateProfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/base/Text.h"
#include "platform/profile/ProfileDocument.h"

namespace quillora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramFolder = "quillora";

bool IsBareName(std::string_view fileName) { return fileName.find('/') == std::string_view::npos; }

fs::path ConfigHome() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg);
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : "/";
  }
  return fs::path(home) / ".config";
}

// One lock per file, so that read-modify-write cycles on one file never
// overlap. The table only grows: a program touches a handful of files.
std::mutex& LockFor(const fs::path& path) {
  static std::mutex tableLock;  // guards `locks`
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;
  std::error_code ignored;
  std::string key = fs::absolute(path, ignored).lexically_normal().string();
  std::lock_guard<std::mutex> guard(tableLock);
  std::unique_ptr<std::mutex>& lock = locks[key];
  if (!lock) lock = std::make_unique<std::mutex>();
  return *lock;
}

// The error ReadWholeFile gives for a path that is no regular file.
constexpr int kNotARegularFile = -1;

std::string Reason(int error) { return error == kNotARegularFile ? "not a regular file" : std::strerror(error); }

Status Failure(ProfileCode code, const std::string& what, const fs::path& path, int error) {
  return Status::Error(code, what + " " + path.string() + ": " + Reason(error));
}

// The whole file; an empty text when it does not exist; nothing when it exists
// but cannot be read or is no regular file. Opened without waiting (a FIFO
// would wait for a writer for ever) and checked through the descriptor it
// reads, so a path replaced meanwhile cannot slip through.
std::optional<std::string> ReadWholeFile(const fs::path& path, int& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    if (error == ENOENT) return std::string();
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = kNotARegularFile;
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Whether a file that exists is read-only: it has no write permission at all
// (which even an all-powerful user respects here: replacing it would undo the
// owner's choice) or none for this user.
bool IsReadOnlyFile(const fs::path& path, const struct stat& st) {
  return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Holds an exclusive lock on a folder while it lives, shared with every
// process that locks the same folder: the settings file's lock between
// copies of the program. Nothing is held when the folder cannot be opened.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ >= 0) {
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// Replaces `path` with `text` through a temporary file in the same folder.
Status ReplaceFile(const fs::path& path, const std::string& text) {
  static std::atomic<unsigned> counter{0};
  fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  struct stat old {};
  bool hadFile = ::stat(path.c_str(), &old) == 0;

  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                     std::to_string(counter++));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Failure(ProfileCode::WriteFailed, "cannot create a temporary file beside", path, errno);

  auto fail = [&](const char* what) {
    int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Failure(ProfileCode::WriteFailed, what, path, error);
  };
  if (hadFile && ::fchmod(fd, old.st_mode & 07777) != 0) return fail("cannot set the mode of the new");
  if (!WriteAll(fd, text)) return fail("cannot write the new");
  if (::fsync(fd) != 0) return fail("cannot flush the new");
  if (::close(fd) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    return Failure(ProfileCode::WriteFailed, "cannot close the new", path, error);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    return Failure(ProfileCode::WriteFailed, "cannot replace", path, error);
  }
  // Make the rename itself durable; the new file is in place either way.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return Status::Ok();
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool IsBlankName(std::string_view name) {
  return name.find_first_not_of(" \t") == std::string_view::npos;
}

Status CheckSection(std::string_view section) {
  if (IsBlankName(section) || HasLineBreak(section) || section.find(']') != std::string_view::npos)
    return Status::Error(ProfileCode::BadText, "unusable section name \"" + std::string(section) + "\"");
  return Status::Ok();
}

Status CheckEntry(std::string_view entry) {
  std::size_t first = entry.find_first_not_of(" \t");
  if (first == std::string_view::npos || HasLineBreak(entry) || entry.find('=') != std::string_view::npos ||
      entry[first] == '[' || entry[first] == ';' || entry[first] == '#')
    return Status::Error(ProfileCode::BadText, "unusable entry name \"" + std::string(entry) + "\"");
  return Status::Ok();
}

// The read-modify-write cycle shared by the write functions: `edit` changes the
// document and says whether anything changed.
Status Modify(std::string_view fileName, const std::function<bool(ProfileDocument&)>& edit) {
  fs::path path = ProfilePath(fileName);
  // Replace the file a symbolic link points to, not the link; and lock that
  // file, so that writes through the link and through the file's own name
  // share one lock.
  std::error_code error;
  if (fs::is_symlink(path, error)) {
    fs::path target = fs::canonical(path, error);
    if (!error) path = target;
  }
  std::lock_guard<std::mutex> guard(LockFor(path));
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  // Another copy of the program may be writing the file too: the read, the
  // edit and the write happen under a lock on the file's folder, which both
  // copies take (the file itself is replaced by every write, so a lock on it
  // would lock a file that is gone). A folder still to be made is made, and
  // the cycle run again under its lock.
  for (int pass = 0;; ++pass) {
    const bool hadFolder = fs::is_directory(folder, error);
    FolderLock folderLock(folder);
    int readError = 0;
    std::optional<std::string> text = ReadWholeFile(path, readError);
    if (!text) return Failure(ProfileCode::Unreadable, "cannot read", path, readError);
    ProfileDocument document(*text);
    if (!edit(document)) return Status::Ok();
    if (!hadFolder && IsBareName(fileName) && pass == 0) {
      fs::create_directories(folder, error);
      if (error) return Failure(ProfileCode::WriteFailed, "cannot make the folder of", path, error.value());
      continue;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && IsReadOnlyFile(path, st))
      return Status::Error(ProfileCode::ReadOnly, "cannot write " + path.string() + ": the file is read-only");
    return ReplaceFile(path, document.Text());
  }
}

}  // namespace

fs::path ProfilePath(std::string_view fileName) {
  if (IsBareName(fileName)) return ConfigHome() / kProgramFolder / std::string(fileName);
  return fs::path(std::string(fileName));
}

std::string ProfileRead(std::string_view fileName, std::string_view section, std::string_view entry,
                        std::string_view defaultValue, std::size_t maxChars) {
  int ignored = 0;
  std::optional<std::string> text = ReadWholeFile(ProfilePath(fileName), ignored);
  if (!text) return Cut(defaultValue, maxChars);
  std::optional<std::string> value = ProfileDocument(*text).Find(section, entry);
  return Cut(value ? std::string_view(*value) : defaultValue, maxChars);
}

Status ProfileWrite(std::string_view fileName, std::string_view section, std::string_view entry,
                    std::string_view value) {
  if (Status s = CheckSection(section); !s.ok()) return s;
  if (Status s = CheckEntry(entry); !s.ok()) return s;
  if (HasLineBreak(value)) return Status::Error(ProfileCode::BadText, "a value cannot hold a line break");
  return Modify(fileName, [&](ProfileDocument& d) { return d.Set(section, entry, value); });
}

std::optional<std::string> ProfileSnapshot::Find(std::string_view section, std::string_view entry) const {
  auto found = entries_.find(ProfileDocument::EntryKey(section, entry));
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

ProfileSnapshot ProfileReadAll(std::string_view fileName) {
  int ignored = 0;
  std::optional<std::string> text = ReadWholeFile(ProfilePath(fileName), ignored);
  if (!text) return ProfileSnapshot();
  return ProfileSnapshot(ProfileDocument(*text));
}

Status ProfileWriteSection(std::string_view fileName, std::string_view section,
                           const std::vector<ProfileChange>& changes) {
  if (Status s = CheckSection(section); !s.ok()) return s;
  for (const ProfileChange& change : changes) {
    if (Status s = CheckEntry(change.entry); !s.ok()) return s;
    if (change.value && HasLineBreak(*change.value))
      return Status::Error(ProfileCode::BadText, "a value cannot hold a line break");
  }
  return Modify(fileName, [&](ProfileDocument& d) { return d.Apply(section, changes); });
}

Status ProfileEdit(std::string_view fileName, const std::function<bool(ProfileDocument&)>& edit) {
  return Modify(fileName, edit);
}

Status ProfileWritable(std::string_view fileName) {
  fs::path path = ProfilePath(fileName);
  int readError = 0;
  if (!ReadWholeFile(path, readError)) return Status::Error(ProfileCode::Unreadable, Reason(readError));
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return Status::Ok();  // a missing file is made by the first write
  if (IsReadOnlyFile(path, st)) return Status::Error(ProfileCode::ReadOnly, "the file is read-only");
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return Status::Error(ProfileCode::ReadOnly, "its folder cannot be written");
  return Status::Ok();
}

Status ProfileDeleteEntry(std::string_view fileName, std::string_view section, std::string_view entry) {
  return Modify(fileName, [&](ProfileDocument& d) { return d.RemoveEntry(section, entry); });
}

Status ProfileDeleteSection(std::string_view fileName, std::string_view section) {
  return Modify(fileName, [&](ProfileDocument& d) { return d.RemoveSection(section); });
}

}  // namespace quillora
