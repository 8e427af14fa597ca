// A long report run on the real desktop: its progress window carries no box
// of the window manager's (no close, minimize or maximize), and its Cancel
// stops the run at once, with no preview.
#include <string>

#include "desktop/DesktopFixture.h"

namespace quillora::desktop {
namespace {

class ReportRun : public DesktopTest {};

inline constexpr DialogRect kMainPrintFindBysButton{261, 253, 71, 14};
inline constexpr WindowDesign kProgress{"Progress...", 142, 59};
inline constexpr DialogRect kProgressCancel{45, 42, 50, 15};

TEST_F(ReportRun, ProgressWindowHasNoWindowManagerBoxesAndCancelStopsALongRun) {
  WindowId main = StartMain();
  ASSERT_EQ(QuitByWindowManager(main), 0);
  // Enough current reminders for a run of several seconds.
  ToolResult filled = RunTool(
      {"sqlite3", Desk().NotesFile().string(),
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
       "INSERT INTO notes (TOPIC, REMINDER, NOTEDATE, REMINDERDATE, MAINMEMO, DONE) "
       "SELECT 'reminder ' || i, 'N', date('now'), date('now'), 'memo of reminder ' || i, 'N' FROM n;"},
      CurrentEnvironment());
  ASSERT_EQ(filled.status, 0) << filled.out;

  main = StartMain({"/CR"});
  ClickControl(main, kMainWindow, kMainPrintFindBysButton);
  WindowId progress = Desk().WaitForWindow(kProgress.title);
  WindowPlace place = Desk().Place(progress);
  Desk().Screenshot("progress");
  EXPECT_EQ(place.frame, place.client) << "the window manager framed the progress window with a title bar";
  ClickControl(progress, kProgress, kProgressCancel);
  Desk().WaitWindowGone(progress, 10s);
  Desk().Settle();
  EXPECT_FALSE(Desk().WindowVisible(kPreview.title)) << "a cancelled run shows no preview";
  EXPECT_TRUE(Desk().QuilloraRunning());
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
