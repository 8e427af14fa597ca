#pragma once
// The program's start on the desktop: the process main thread becomes the GUI
// thread and runs no program code.

#include <functional>

namespace quillora {

// Work of the caller's on the GUI thread: `started` right after the display
// and the desktop services are installed (before the program starts), `ending`
// after the program has ended, while the QApplication still exists.
struct QtStartUpHooks {
  std::function<void()> started;
  std::function<void()> ending;
};

// Makes the QApplication, installs the Qt display, shell and clipboard, starts
// `programMain` as the program's thread 1 and runs the GUI event loop until the
// program has ended. Returns the program's exit code (-1 when the program
// could not be started). Requires: called once, on the process main thread.
int RunWithQtDisplay(int argc, char** argv, std::function<void()> programMain, QtStartUpHooks hooks = {});

}  // namespace quillora
