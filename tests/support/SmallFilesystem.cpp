#include "support/SmallFilesystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <sys/mount.h>

namespace quillora::testing {

SmallFilesystem::SmallFilesystem(std::size_t bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillora-small-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    why_ = std::string("no folder to mount on: ") + std::strerror(errno);
    return;
  }
  path_ = pattern;
  owned_ = true;
  Mount(bytes, false);
}

SmallFilesystem::SmallFilesystem(const std::filesystem::path& folder, std::size_t bytes, bool readOnly)
    : path_(folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  Mount(bytes, readOnly);
}

void SmallFilesystem::Mount(std::size_t bytes, bool readOnly) {
  std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  unsigned long flags = MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
  if (::mount("tmpfs", path_.c_str(), "tmpfs", flags, options.c_str()) != 0) {
    why_ = std::string("cannot mount a small file system (root needed): ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallFilesystem::~SmallFilesystem() {
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  std::error_code ignored;
  if (owned_) std::filesystem::remove_all(path_, ignored);
}

ScopedTempFolder::ScopedTempFolder(const std::filesystem::path& folder) {
  if (const char* previous = std::getenv("TMPDIR")) {
    had_ = true;
    previous_ = previous;
  }
  setenv("TMPDIR", folder.c_str(), 1);
}

ScopedTempFolder::~ScopedTempFolder() {
  if (had_)
    setenv("TMPDIR", previous_.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace quillora::testing
