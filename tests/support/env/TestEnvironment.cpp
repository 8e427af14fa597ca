// Linked into every test program: tests find the build folder (compiled help
// file, screenshots) through QUILLORA_BUILD_DIR and run Qt headless unless the
// caller chose otherwise.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("QUILLORA_BUILD_DIR", QUILLORA_BUILD_DIR_PATH, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
} const kTestEnvironment;
}  // namespace
