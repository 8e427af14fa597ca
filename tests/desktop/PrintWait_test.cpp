// Printing on the real desktop to a print server that stops answering in the
// middle of the job: the window that printed shows that it waits (the
// progress window stands over it, saying what it waits for), a window of
// another thread answers a key meanwhile, and once the server's time is up
// the user learns why the printout did not go and where it was kept.
#include <string>

#include "desktop/DesktopFixture.h"
#include "support/PrivatePrintServer.h"

namespace quillora::desktop {
namespace {

class PrintWait : public DesktopTest {};

inline constexpr const char* kProgressTitle = "Progress...";

TEST_F(PrintWait, AStoppedServerIsWaitedForVisiblyWhileOtherWindowsGoOnAnswering) {
  testing::PrivatePrintServer server;
  ASSERT_TRUE(server.Running()) << server.Problem();
  ASSERT_FALSE(server.AddFileQueue("office", "A4").empty());
  ASSERT_TRUE(server.SetDefault("office"));
  Desk().UsePrintServer(server.Socket());
  WindowId main = StartMain();
  AddNoteByButton(main, "Apples");
  WindowId archive = OpenArchiveList(main);

  Desk().Activate(main);
  Desk().Settle();
  ClickControl(main, kMainWindow, kMainPrintButton);
  WindowId preview = Desk().WaitForWindow(kPreview.title);
  Desk().Settle();
  server.Pause();
  Desk().Keys(preview, "alt+f p");
  // The print waits for the server (up to its 20 seconds): the window that
  // asked shows it.
  WindowId progress = Desk().WaitForWindow(kProgressTitle, 15s);
  Desk().Screenshot("waiting");

  // Another thread's window answers a key at once: Alt+F4 closes the
  // archive list, which its own thread does. The fault this catches is a
  // program frozen for the server's whole time (20 s and more); the list
  // closes within a few hundred milliseconds on an idle machine, and 5 s
  // leaves room for a machine loaded with builds without coming near 20 s.
  Desk().Activate(archive);
  Desk().Settle();
  Desk().Keys(archive, "alt+F4");
  Desk().WaitWindowGone(archive, 5s);

  WindowId told = Desk().WaitForWindow(kPrintErrorTitle, 60s);
  server.Resume();
  Desk().Settle();
  Desk().Screenshot("told");
  Desk().WaitWindowGone(progress, 10s);  // the wait is over
  Desk().Keys(told, "Return");
  Desk().WaitWindowGone(told);
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(Desk().NotesFolder() / "printouts"))
    kept = kept || entry.path().extension() == ".pdf";
  EXPECT_TRUE(kept) << "the pages are kept in the printouts folder";
  EXPECT_EQ(QuitByWindowManager(main), 0);
}

}  // namespace
}  // namespace quillora::desktop
