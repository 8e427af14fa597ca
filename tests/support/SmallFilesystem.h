#pragma once
// A file system of a few kilobytes for tests of a full disk: a tmpfs mounted
// on a fresh folder while the object lives, unmounted and removed after.
// Mounting needs root (as the tests run here and in CI); elsewhere Mounted()
// is false and Why() says why, for the test to skip.

#include <cstddef>
#include <filesystem>
#include <string>

namespace quillora::testing {

class SmallFilesystem {
 public:
  explicit SmallFilesystem(std::size_t bytes);
  // Mounts it on `folder` instead (made when missing, left in place after),
  // read-only when asked, as a full or read-only medium under a given path.
  SmallFilesystem(const std::filesystem::path& folder, std::size_t bytes, bool readOnly);
  ~SmallFilesystem();
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void Mount(std::size_t bytes, bool readOnly);

  std::filesystem::path path_;
  bool owned_ = false;  // path_ was made here and goes with the object
  bool mounted_ = false;
  std::string why_;
};

// Makes TMPDIR (where the program keeps its temporary files) `folder` while
// it lives, and restores the previous value afterwards.
class ScopedTempFolder {
 public:
  explicit ScopedTempFolder(const std::filesystem::path& folder);
  ~ScopedTempFolder();

 private:
  bool had_ = false;
  std::string previous_;
};

}  // namespace quillora::testing
