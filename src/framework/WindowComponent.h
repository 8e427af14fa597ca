#pragma once
// A component of a window (a browse, a form's tool bar link, ...), kept in the
// window controller's list of components. Each takes the window's events in turn, says
// when it needs a reset, and resets and updates the window on request. Belongs
// to the window's thread.

#include "framework/Severity.h"
#include "platform/event/Event.h"

namespace quillora {

class WindowComponent {
 public:
  virtual ~WindowComponent() = default;
  // One event of the window; a result other than Severity::None ends its dispatch.
  virtual Severity TakeEvent(const Event& /*event*/) { return Severity::None; }
  // True when the component wants the window reset after this event.
  virtual bool ResetRequired() { return false; }
  virtual void Reset(bool /*force*/) {}
  // Brings the window's controls up to date with the component.
  virtual void UpdateWindow() {}
  // Alerts the keys the component answers on the window.
  virtual void ArmKeys() {}
  // Called when the window shuts down, before the component is removed.
  virtual void Kill() {}
};

// The tool bar controller: the program's windows show no tool bar buttons, so
// it takes no events; a cancel through a fixed-response button clears the
// thread's PendingVcrRequest.
class ToolbarController {
 public:
  Severity TakeEvent(const Event& /*event*/) { return Severity::None; }
};

}  // namespace quillora
