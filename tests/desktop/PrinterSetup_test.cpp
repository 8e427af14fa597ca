// Printer Setup on a real desktop, with a print server of the test's own: a
// server that stops answering while the dialog is open holds up no window.
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "desktop/DesktopFixture.h"
#include "support/PrivatePrintServer.h"

namespace quillora::desktop {
namespace {

inline constexpr const char* kSetupTitle = "Printer Setup";
// The middle of "Printer Setup" in the main window's menu bar, pixels from the
// window's left; the item stands after "Exit".
inline constexpr int kPrinterSetupItemX = 75;
inline constexpr auto kAnswerLimit = std::chrono::milliseconds(2000);

class PrinterSetup : public DesktopTest {
 protected:
  // Whether `upper` lies above `lower` in the window manager's stacking order.
  bool Above(WindowId upper, WindowId lower) {
    std::string list = Desk().Tool({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}).out;
    std::vector<WindowId> order;  // bottom first
    for (std::size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
      order.push_back(std::stoul(list.substr(at), nullptr, 16));
    auto upperAt = std::find(order.begin(), order.end(), upper), lowerAt = std::find(order.begin(), order.end(), lower);
    return upperAt != order.end() && lowerAt != order.end() && upperAt > lowerAt;
  }

  // Presses `keys` in `window` and waits until `answered` holds: at most
  // kAnswerLimit from the moment the window is activated for the key.
  void ExpectAnswer(WindowId window, const std::string& keys, const std::function<bool()>& answered,
                    const std::string& what) {
    const auto start = std::chrono::steady_clock::now();
    Desk().Keys(window, keys);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    WaitUntil(answered, what + " within 2 s of the key", std::max(std::chrono::milliseconds(1), kAnswerLimit - spent));
  }
};

// The server is paused (SIGSTOP: it takes connections and answers nothing)
// once the dialog is open, and the user goes on in the dialog: another
// printer, the next field. Nothing may wait for the server on the GUI thread
// meanwhile: the archive list, a window of its own thread, opens its query
// dialog on Alt+F, and the set-up dialog closes on Escape, each within 2 s of
// its key. When nothing waits for the server, each answers in well under half
// a second, the window's activation and the X tools that look included, even
// on a busy machine (the machine has settled before the keys); a window that
// waits for the server waits for its 20 s time-out or until the server
// resumes, so 2 s tells the two apart with room to spare.
TEST_F(PrinterSetup, APausedPrintServerHoldsUpNoWindowWhileTheDialogIsOpen) {
  testing::PrivatePrintServer server;  // resumed and ended by its id when the test ends, however it ends
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("alpha", "A4").empty());
  ASSERT_FALSE(server.AddFileQueue("beta", "Letter").empty());
  ASSERT_TRUE(server.SetDefault("alpha"));
  Desk().UsePrintServer(server.Socket());
  WindowId main = StartMain();
  WindowId archive = OpenArchiveList(main);
  Desk().Keys(main, "alt+r");  // "Printer Setup" (Alt+P is the "Print One Note" button's)
  WindowId setup = Desk().WaitForWindow(kSetupTitle);
  Desk().Settle();
  Desk().Screenshot("dialog");

  server.Pause();
  Desk().Keys(setup, "Down Tab");
  ExpectAnswer(archive, "alt+f", [&] { return Desk().WindowVisible(kQueryDialog.title); },
               "the archive list's query dialog opened");
  Desk().Screenshot("server-paused");
  ExpectAnswer(setup, "Escape", [&] { return !Desk().Viewable(setup); }, "the set-up dialog closed");

  server.Resume();
  Desk().Settle();
  WindowId query = Desk().WaitForWindow(kQueryDialog.title);
  Desk().Keys(query, "Escape");
  Desk().WaitWindowGone(query);
  Desk().Keys(archive, "alt+F4");
  Desk().WaitWindowGone(archive);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

// The dialog stands on the window it was chosen in: however that window comes
// to the front, the dialog comes with it and keeps the keyboard, and choosing
// Printer Setup again opens no second one.
TEST_F(PrinterSetup, TheDialogStaysInFrontOfTheWindowItWasChosenIn) {
  testing::PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("alpha", "A4").empty());
  Desk().UsePrintServer(server.Socket());
  WindowId main = StartMain();
  WindowId archive = OpenArchiveList(main);
  Desk().Keys(main, "alt+r");
  WindowId setup = Desk().WaitForWindow(kSetupTitle);
  Desk().Settle();
  struct Way {
    const char* what;
    std::function<void()> bringMainForward;
  };
  const Way ways[] = {
      {"a click in the main list", [&] { ClickControl(main, kMainWindow, kMainList); }},
      {"the main window's title bar clicked after the archive list covered it",
       [&] {
         Desk().Activate(archive);
         Desk().Settle();
         WindowPlace place = Desk().Place(main);
         Desk().ClickScreen(place.frame.x + place.frame.width / 3, place.frame.y + 5);
       }},
      // Not waiting for the main window to become active: the dialog takes
      // the keyboard instead.
      {"the main window activated by the window manager",
       [&] { Desk().Tool({"xdotool", "windowactivate", std::to_string(main)}); }},
      {"Printer Setup chosen again in the main window's menu bar",
       [&] {
         DialogUnits units = Desk().UnitsOf(main, kMainWindow.width, kMainWindow.height);
         Desk().Click(main, kPrinterSetupItemX, units.top / 2);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    way.bringMainForward();
    Desk().Settle();
    EXPECT_TRUE(Desk().Viewable(setup));
    EXPECT_TRUE(Above(setup, main));
    EXPECT_EQ(Desk().ActiveWindow(), setup);
  }
  Desk().Screenshot("in-front");
  EXPECT_EQ(Desk().VisibleTitles().size(), 3u) << "no second set-up dialog";
  Desk().Keys(setup, "Escape");
  Desk().WaitWindowGone(setup);
  Desk().Keys(archive, "alt+F4");
  Desk().WaitWindowGone(archive);
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
