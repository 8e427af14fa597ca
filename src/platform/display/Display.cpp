#include "platform/display/Display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/base/Services.h"

namespace quillora {

Display& CurrentDisplay() {
  Display* d = InstalledServices().display;
  if (!d) {
    std::fputs("quillora: no display installed\n", stderr);
    std::abort();
  }
  return *d;
}

bool HasDisplay() { return InstalledServices().display != nullptr; }

}  // namespace quillora
