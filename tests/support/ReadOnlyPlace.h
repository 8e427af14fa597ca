#pragma once
// Makes a folder or a file impossible to write for this process while the
// object lives, as a read-only medium or missing permissions would: as root,
// to whom permission bits mean nothing, by a read-only bind mount over it
// (or, where root may not mount, by its permission bits with the overriding
// capabilities given up by this thread and the threads it starts meanwhile);
// otherwise by its permission bits. A process whose current directory is the
// place enters it again, so that relative names see the read-only view.

#include <filesystem>
#include <string>

namespace quillora::testing {

class ReadOnlyPlace {
 public:
  explicit ReadOnlyPlace(std::filesystem::path place);
  ~ReadOnlyPlace();
  ReadOnlyPlace(const ReadOnlyPlace&) = delete;
  ReadOnlyPlace& operator=(const ReadOnlyPlace&) = delete;

  // False when the place could not be made read-only (a test then skips);
  // why() says what failed.
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }

 private:
  void Reenter();

  std::filesystem::path place_;
  bool ok_ = false;
  bool mounted_ = false;
  bool dropped_ = false;  // the overriding capabilities were given up
  bool inside_ = false;  // the current directory is the place
  std::filesystem::perms mode_{};
  std::string why_;
};

}  // namespace quillora::testing
