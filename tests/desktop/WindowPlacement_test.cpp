// Where windows open and how they follow the window manager: the place kept
// from run to run, maximize and restore, the smallest size, and stored sizes
// that do not fit the screen.
#include <cstdlib>

#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

class WindowPlacement : public DesktopTest {};

// Dialog units are rounded to pixels, so a place read back from the settings
// may differ from the one saved by less than a unit; never more.
constexpr int kUnitPixels = 2;

bool Near(const Rect& a, const Rect& b, int slack) {
  return std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack && std::abs(a.width - b.width) <= slack &&
         std::abs(a.height - b.height) <= slack;
}

TEST_F(WindowPlacement, MainWindowReopensWhereItWasLeftStartAfterStart) {
  WindowId main = StartMain();
  WindowPlace opened = Desk().Place(main);
  // The person drags the window by its title bar to the upper left.
  Desk().DragScreen(opened.frame.x + opened.frame.width / 2, opened.frame.y + 8,
                    opened.frame.x + opened.frame.width / 2 - 200, opened.frame.y + 8 - 150);
  WindowPlace left = Desk().WaitForPlace(
      main, [&](const WindowPlace& p) { return p.client.y < opened.client.y - 100; }, "the window to be dragged");
  Desk().Settle();
  ASSERT_EQ(QuitByWindowManager(main), 0);

  std::vector<WindowPlace> starts;
  for (int start = 0; start < 3; ++start) {
    main = StartMain();
    starts.push_back(Desk().Place(main));
    Desk().Screenshot("start" + std::to_string(start + 1));
    ASSERT_EQ(QuitByWindowManager(main), 0);
  }
  EXPECT_TRUE(Near(starts[0].frame, left.frame, kUnitPixels))
      << "left at " << Describe(left.frame) << ", reopened at " << Describe(starts[0].frame);
  for (std::size_t i = 1; i < starts.size(); ++i)
    EXPECT_EQ(starts[i].frame, starts[0].frame)
        << "start " << i + 1 << " at " << Describe(starts[i].frame) << ", start 1 at " << Describe(starts[0].frame);
}

}  // namespace
}  // namespace quillora::desktop
