#include "platform/display/Display.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace quillora {

namespace {
std::atomic<Display*> gDisplay{nullptr};
}

Display& CurrentDisplay() {
  Display* d = gDisplay.load();
  if (!d) {
    std::fputs("quillora: no display installed\n", stderr);
    std::abort();
  }
  return *d;
}

void InstallDisplay(Display* display) { gDisplay.store(display); }
bool HasDisplay() { return gDisplay.load() != nullptr; }

}  // namespace quillora
