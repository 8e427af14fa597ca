#pragma once
// The services the program takes from its surroundings, gathered in one
// object: the display, the clock, the date conventions, the help viewer, the
// window timers, the printer, the shell, the clipboard and the desktop's
// full-window-drag setting. Start-up installs the desktop's; a test installs
// its own doubles (tests/support/ScopedServices.h puts everything back).
//
// Each interface lives in its own module (Display in platform/display, Printer
// in platform/report, ...), above this one: here they are only named, and each
// module's accessor (CurrentDisplay(), CurrentClock(), ...) reads its slot. A
// null slot means the module's own default, which that accessor documents.
//
// Thread-safe: every slot is read and written atomically, so program threads
// and the GUI thread may read while another thread installs. Replace a service
// only while no thread is using it.

namespace quillora {

class Clipboard;
class Clock;
struct DateLocale;
class Display;
class FullDragSetting;
class HelpViewer;
class Printer;
class Shell;
class WindowTimers;

// Which services are in use; none is owned, each must outlive its use.
struct Services {
  Display* display = nullptr;
  const Clock* clock = nullptr;
  const DateLocale* dateLocale = nullptr;
  HelpViewer* helpViewer = nullptr;
  WindowTimers* windowTimers = nullptr;
  Printer* printer = nullptr;
  Shell* shell = nullptr;
  Clipboard* clipboard = nullptr;
  FullDragSetting* fullDragSetting = nullptr;

  friend bool operator==(const Services&, const Services&) = default;
};

// The services installed now.
Services InstalledServices();

// Installs every slot of `services` (null slots go back to the defaults) and
// returns the services it replaced.
Services InstallServices(const Services& services);

}  // namespace quillora
