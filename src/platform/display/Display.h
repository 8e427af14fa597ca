#pragma once
// The display: everything a program thread asks of the screen goes through
// this one interface. QtDisplay shows real windows on the GUI thread;
// ScriptedDisplay lets tests act as the user. Program threads call it; an
// implementation never runs program code on the GUI thread and never blocks
// the GUI thread on a program thread.

#include "platform/display/MessageBox.h"

namespace quillora {

class Display {
 public:
  virtual ~Display() = default;

  // Shows a message box, modal to the calling thread's windows only, and waits
  // for the answer: the code of the button pressed, or 0 when the box was
  // closed without one. Called on a program thread.
  virtual int ShowMessage(const MessageBoxRequest& request) = 0;
};

// The installed display. Requires: one was installed (at start-up or by a test).
Display& CurrentDisplay();
// Installs `display` (not owned; null removes it). Not while program threads use it.
void InstallDisplay(Display* display);
bool HasDisplay();

}  // namespace quillora
