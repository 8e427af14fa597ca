#pragma once
// Running a shell command from a test and reading what it prints.

#include <string>

namespace quillora::testing {

// The standard output of `command`, run through /bin/sh; empty when it
// cannot be started.
std::string CommandOutput(const std::string& command);

}  // namespace quillora::testing
