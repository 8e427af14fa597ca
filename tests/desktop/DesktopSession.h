#pragma once
// One private desktop for one test: an Xvfb display of its own (a free number
// chosen by the server), the openbox window manager on it, and folders of its
// own for HOME, XDG_CONFIG_HOME and the notes. Starts the real quillora
// executable there with the xcb platform and drives it with real X input
// (xdotool, which sends through XTEST). Every wait is for a condition, with a
// generous limit; a limit reached throws, which fails the test with the
// reason. The destructor ends quillora, openbox and Xvfb by their own ids.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/ChildProcess.h"
#include "support/TempDir.h"

namespace quillora::desktop {

using namespace std::chrono_literals;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// Where a window is on the screen: its client area and its frame (the client
// area with the window manager's title bar and borders), absolute pixels.
struct WindowPlace {
  Rect client;
  Rect frame;
  bool maximized = false;
};

// Dialog units of a window to pixels of its client area, measured from the
// window at its designed size: `scale` pixels per unit, `top` the height of
// the menu bar above the units' origin.
struct DialogUnits {
  double scale = 1;
  int top = 0;
  int X(double units) const;
  int Y(double units) const;
};

using WindowId = unsigned long;

class DesktopSession {
 public:
  // `name` names the session's screenshots and logs.
  explicit DesktopSession(std::string name);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  const std::filesystem::path& Home() const { return home_; }
  const std::filesystem::path& NotesFolder() const { return notes_; }
  std::filesystem::path SettingsFile() const;  // QVX3.INI in the session's config folder
  std::filesystem::path NotesFile() const { return notes_ / "QVX.db"; }
  std::filesystem::path ArchiveFile() const { return notes_ / "arcnotes.tps"; }
  const std::string& Display() const { return display_; }
  // Where quillora writes the places of its windows' controls (LayoutDump.h),
  // from the next start on once WriteLayouts() was called; the others run
  // without it, as a person's program does.
  std::filesystem::path LayoutFolder() const { return root_.path() / "layout"; }
  void WriteLayouts() { writeLayouts_ = true; }
  Rect Screen() const { return screen_; }

  // ---- The program ----
  // The print server the copies started from now on talk to (CUPS_SERVER);
  // by default none answers, so a printout becomes a PDF file.
  void UsePrintServer(const std::string& address) { printServer_ = address; }
  // Starts one more copy of quillora; the functions below act on the copy
  // `copy` (0 the first started), by default on the newest.
  void StartQuillora(const std::vector<std::string>& args = {});
  bool QuilloraRunning(int copy = -1);
  pid_t QuilloraPid(int copy = -1) const;
  // Waits for quillora to end by itself and gives its exit status.
  int WaitQuilloraExit(std::chrono::milliseconds limit = 60s, int copy = -1);
  std::string QuilloraLog() const;
  // What quillora asked the desktop to open (web and mailto: addresses), in
  // order: the session's xdg-open takes them down instead of starting a
  // browser or a mail program.
  std::vector<std::string> Opened() const;
  // Waits until quillora, the window manager and the X server are all idle:
  // none of their threads runnable and no CPU time used over several samples.
  void Settle(std::chrono::milliseconds limit = 60s);

  // ---- Windows ----
  // The one visible top-level window whose title is exactly `title`.
  WindowId WaitForWindow(const std::string& title, std::chrono::milliseconds limit = 60s);
  // The one visible top-level window whose title starts with `prefix`.
  WindowId WaitForWindowStartingWith(const std::string& prefix, std::chrono::milliseconds limit = 60s);
  void WaitWindowGone(WindowId window, std::chrono::milliseconds limit = 60s);
  bool WindowVisible(const std::string& title);
  // Whether the window is mapped and shown now (not closed, not minimized).
  bool Viewable(WindowId window);
  // The window that has the keyboard focus now, 0 when none has.
  WindowId ActiveWindow();
  std::vector<std::string> VisibleTitles();
  WindowPlace Place(WindowId window);
  // Waits until `done(place)` holds for the window's place; gives that place.
  template <class Predicate>
  WindowPlace WaitForPlace(WindowId window, Predicate done, const std::string& what,
                           std::chrono::milliseconds limit = 60s);
  DialogUnits UnitsOf(WindowId window, int designWidth, int designHeight);

  // ---- Input (real X events) ----
  void Activate(WindowId window);
  // Presses keys in xdotool's notation ("Insert", "alt+F4", "ctrl+a") in the
  // active window, after making `window` active.
  void Keys(WindowId window, const std::string& keys);
  void Type(WindowId window, const std::string& text);
  // Clicks at a point of the window's client area, pixels from its top left.
  void Click(WindowId window, int x, int y, int button = 1, int repeat = 1);
  // Clicks at an absolute point of the screen (a title-bar button, say).
  void ClickScreen(int x, int y, int button = 1, int repeat = 1);
  // Drags with the left button held from one absolute point to another.
  void DragScreen(int fromX, int fromY, int toX, int toY);

  // ---- Evidence ----
  // Saves the whole screen as build/screenshots/desktop/<name>-<label>.png.
  std::filesystem::path Screenshot(const std::string& label);
  // Saves one window's client area the same way, with the pointer moved to
  // the screen's bottom-right corner first, so no hover highlight shows.
  std::filesystem::path WindowShot(WindowId window, const std::string& label);
  // Runs an X tool on this display and gives its standard output.
  ToolResult Tool(const std::vector<std::string>& argv);

 private:
  void StartServer();
  void StartWindowManager();
  Environment ToolEnvironment() const;
  std::vector<pid_t> WatchedPids() const;

  std::string name_;
  testing::TempDir root_;
  std::filesystem::path home_, config_, notes_, runtime_, tools_;
  std::string display_;
  std::string printServer_;  // empty: no print server
  Rect screen_{0, 0, 1280, 1024};
  ChildProcess server_, manager_;
  ChildProcess& Copy(int copy) const;
  std::vector<std::unique_ptr<ChildProcess>> copies_;
  bool writeLayouts_ = false;
};

// Throws std::runtime_error with `what` when `done()` does not hold within
// `limit`, checking every 50 ms.
void WaitUntil(const std::function<bool()>& done, const std::string& what, std::chrono::milliseconds limit = 60s);

template <class Predicate>
WindowPlace DesktopSession::WaitForPlace(WindowId window, Predicate done, const std::string& what,
                                         std::chrono::milliseconds limit) {
  WindowPlace place;
  WaitUntil([&] { place = Place(window); return done(place); }, what, limit);
  return place;
}

std::string Describe(const Rect& r);

// The colour of a pixel of a picture file as six hex digits ("FFFFFF").
std::string PixelAt(const std::filesystem::path& picture, int x, int y);
// How many pixels differ between two pictures of the same size.
long DifferingPixels(const std::filesystem::path& a, const std::filesystem::path& b);

// The title-bar buttons of openbox's stock theme, measured from the frame's
// top-right corner.
enum class TitleButton { Iconify, Maximize, Close };
void TitleButtonPoint(const WindowPlace& place, TitleButton button, int& x, int& y);
inline void PrintTo(const Rect& r, std::ostream* out) { *out << Describe(r); }

}  // namespace quillora::desktop
