#include "support/TempDir.h"

#include <stdlib.h>

#include <system_error>

namespace quillora::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quillora-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

ScopedWorkingDir::ScopedWorkingDir() : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(dir_.path());
}

ScopedWorkingDir::~ScopedWorkingDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace quillora::testing
