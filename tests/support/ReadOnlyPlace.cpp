#include "support/ReadOnlyPlace.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quillora::testing {

namespace {

// The capabilities that let root write whatever the permission bits say.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

// Sets or clears the overriding capabilities in this thread's effective set
// (threads it starts afterwards inherit it). False when the set cannot be read.
bool SetOverrides(bool on) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2]{};
  if (syscall(SYS_capget, &header, caps) != 0) return false;
  caps[0].effective = on ? caps[0].effective | (caps[0].permitted & kOverrides) : caps[0].effective & ~kOverrides;
  return syscall(SYS_capset, &header, caps) == 0;
}

}  // namespace

ReadOnlyPlace::ReadOnlyPlace(std::filesystem::path place) : place_(std::filesystem::absolute(std::move(place))) {
  const std::string at = place_.string();
  if (::geteuid() == 0 && ::mount(at.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0) {
    mounted_ = true;
    if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      why_ = "cannot make the mount on " + at + " read-only: " + std::strerror(errno);
      return;
    }
  } else {
    // No mounting here: the permission bits, which root obeys once it gives
    // up the capabilities that override them.
    std::error_code ec;
    mode_ = std::filesystem::status(place_, ec).permissions();
    const bool folder = std::filesystem::is_directory(place_, ec);
    std::filesystem::permissions(place_, folder ? std::filesystem::perms(0555) : std::filesystem::perms(0444), ec);
    if (ec) {
      why_ = "cannot change the permissions of " + at + ": " + ec.message();
      return;
    }
    if (::geteuid() == 0) dropped_ = SetOverrides(false);
  }
  Reenter();
  ok_ = ::faccessat(AT_FDCWD, at.c_str(), W_OK, AT_EACCESS) != 0;
  if (!ok_) why_ = at + " can still be written";
}

ReadOnlyPlace::~ReadOnlyPlace() {
  if (dropped_) SetOverrides(true);
  if (mounted_) {
    ::umount2(place_.string().c_str(), MNT_DETACH);
  } else if (mode_ != std::filesystem::perms{}) {
    std::error_code ec;
    std::filesystem::permissions(place_, mode_, ec);
  }
  Reenter();
}

void ReadOnlyPlace::Reenter() {
  std::error_code ec;
  if (inside_ || std::filesystem::current_path(ec) == place_) {
    inside_ = true;
    std::filesystem::current_path(place_, ec);
  }
}

}  // namespace quillora::testing
