// The help window on a real desktop, as the window manager shows it: its
// title bar names the help file once and the page shown, and it carries the
// program's icon.
#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

class HelpWindow : public DesktopTest {
 protected:
  // The pictures of the window's icon as the window manager reads them; empty
  // when it has none.
  std::string IconOf(WindowId window) {
    std::string property = Desk().Tool({"xprop", "-id", std::to_string(window), "_NET_WM_ICON"}).out;
    std::size_t pictures = property.find("Icon (");
    return pictures == std::string::npos ? std::string() : property.substr(pictures);
  }
};

TEST_F(HelpWindow, TitleNamesTheHelpFileOnceAndTheWindowShowsTheProgramsIcon) {
  WindowId main = StartMain();
  ASSERT_NE(IconOf(main), "");
  Desk().Keys(main, "F1");
  WindowId help = Desk().WaitForWindow("Quillora Help - The Quillora main window");
  Desk().Settle();
  EXPECT_TRUE(IconOf(help) == IconOf(main)) << "the help window's icon is not the program's";
  Desk().Click(help, 40, 20);  // the Contents button, first in the row across the top
  EXPECT_EQ(Desk().WaitForWindow("Quillora Help - Contents", 20s), help);
  Desk().Screenshot("contents");
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
