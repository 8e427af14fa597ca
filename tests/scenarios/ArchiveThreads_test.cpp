// The whole program through the scripted display: each press of "View
// Archive" starts one more archive list on a thread of its own; closing the
// main list leaves them open, and the program ends with the last of them.
#include <gtest/gtest.h>

#include "scenarios/MainProgram.h"
#include "support/doubles/QueryDialogSteps.h"

namespace quillora::testing {
namespace {

using ArchiveThreads = MainProgram;

TEST_F(ArchiveThreads, ListsOutliveTheMainListAndTheProgramEndsWithTheLast) {
  Seed({{"Pay the rent", kToday + 2}});
  Start();
  ASSERT_TRUE(display.Press(win, "View Archive"));
  Idle();
  ASSERT_TRUE(display.Press(win, "View Archive"));
  Idle();
  std::vector<int> lists;
  for (int w : display.OpenWindows())
    if (display.Title(w) == "Quillora  ARCHIVE FILE") lists.push_back(w);
  ASSERT_EQ(lists.size(), 2u);
  const int mainThread = display.View(win)->window.thread;
  EXPECT_NE(display.View(lists[0])->window.thread, mainThread);
  EXPECT_NE(display.View(lists[1])->window.thread, mainThread);
  EXPECT_NE(display.View(lists[0])->window.thread, display.View(lists[1])->window.thread);

  ASSERT_TRUE(display.Press(win, "?CLOSE"));
  Idle();
  EXPECT_FALSE(display.IsOpen(win));
  EXPECT_FALSE(WaitUntilProgramEnded(std::chrono::milliseconds(0)));
  EXPECT_TRUE(display.IsOpen(lists[0]));
  ASSERT_TRUE(display.Press(lists[0], "?CLOSE"));
  Idle();
  EXPECT_FALSE(WaitUntilProgramEnded(std::chrono::milliseconds(0)));
  // The one left still works.
  int dialog = OpenQueryDialog(display, lists[1], "");
  ASSERT_NE(dialog, 0);
  ASSERT_TRUE(display.Press(dialog, "?CANCEL"));
  Idle();
  ASSERT_TRUE(display.Press(lists[1], "?CLOSE"));
  EXPECT_TRUE(WaitUntilProgramEnded(std::chrono::seconds(30)));
}

}  // namespace
}  // namespace quillora::testing
