#pragma once
// Makes a folder read-only for the calling thread while the object lives.
// Tests run as root in some containers, where permission bits alone stop
// nothing, so the thread also drops its file-permission override
// capabilities (capabilities are per thread on Linux) and takes them back at
// the end. `works()` tells whether the folder really refuses new files here.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace quillora::testing {

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    namespace fs = std::filesystem;
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
    if (syscall(SYS_capget, &header_, saved_) == 0) {
      __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
      lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
      dropped_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    std::filesystem::path probe = folder_ / ".probe";
    { std::ofstream out(probe); works_ = !out.is_open(); }
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
  }
  ~ReadOnlyFolder() {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  bool works() const { return works_; }

 private:
  std::filesystem::path folder_;
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
  bool works_ = false;
};

}  // namespace quillora::testing
