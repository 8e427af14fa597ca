// The notes file held by another process that denies writing: the open
// falls back to read-only with one "Access Denied" message, and inserts,
// updates and deletes then fail with their messages; when the other process
// also writes, the read-only open is refused too and the program ends.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <optional>

#include "NoteProgram.h"
#include "frame/NoteFiles.h"
#include "frame/ThreadFiles.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

namespace mode = open_mode;

class SharedNotesFileTest : public testing_support::NoteProgramTest {
 protected:
  void SetUp() override {
    NoteProgramTest::SetUp();
    Run([&] {
      ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
      AccessSnotes()->FilePrimeRecord();
      SetFieldText(Snotes().record().TOPIC, "Shopping");
      ASSERT_EQ(AccessSnotes()->FileInsert(), Severity::None);
      RelateSnotes()->RelationClose();
    });
    display_.ClearMessages();
  }
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    NoteProgramTest::TearDown();
  }

  // Another process opens the notes file with `openMode` and holds it.
  void HoldInOtherProcess(int openMode) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    child_ = fork();
    if (child_ == 0) {
      NoteRecord record;
      RecordFile file(SnotesLayout(), kSnotesStoreName, reinterpret_cast<char*>(&record));
      const char ok = file.Open(openMode).ok() ? 'y' : 'n';
      if (write(fds[1], &ok, 1) != 1) _exit(2);
      pause();
      _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(fds[0], &ok, 1), 1);
    close(fds[0]);
    close(fds[1]);
    ASSERT_EQ(ok, 'y');
  }

  // Reads "Shopping" into the buffer.
  static bool FetchShopping() {
    ClearRecord(Snotes().record());
    SetFieldText(Snotes().record().TOPIC, "Shopping");
    return AccessSnotes()->FileTryFetch(snotes_key::kMainKey) == Severity::None;
  }

  pid_t child_ = -1;
};

TEST_F(SharedNotesFileTest, DeniedWriteFallsBackToReadOnlyAndWritesFailWithTheirMessages) {
  HoldInOtherProcess(mode::kReadOnly | mode::kDenyWrite);
  for (int button : {Button::Ok, Button::Ok, Button::Ok, Button::Yes, Button::Ok, Button::Ok, Button::Ok, Button::No}) {
    display_.AnswerNextMessage(button);
  }
  std::optional<Severity> insert, update, del, unframedUpdate, unframedDelete, reopen;
  bool read = false;
  std::uint8_t modeAfter = 0;
  Run([&] {
    ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
    modeAfter = AccessSnotes()->OpenMode();
    read = FetchShopping();
    AccessSnotes()->FilePrimeRecord();
    SetFieldText(Snotes().record().TOPIC, "Groceries");
    insert = AccessSnotes()->FileInsert();
    FetchShopping();
    SetFieldText(Snotes().record().MAINMEMO, "changed");
    update = RelateSnotes()->RelationUpdate(false);
    FetchShopping();
    del = RelateSnotes()->RelationDelete(true);
    // A store without transactions meets the refusal at the write itself.
    RelateSnotes()->SetUseTransactions(false);
    FetchShopping();
    SetFieldText(Snotes().record().MAINMEMO, "changed");
    unframedUpdate = RelateSnotes()->RelationUpdate(false);
    FetchShopping();
    unframedDelete = RelateSnotes()->RelationDelete(false);
    RelateSnotes()->RelationClose();
    reopen = RelateSnotes()->RelationOpen();  // read-only from the start: no second message
    RelateSnotes()->RelationClose();
  });
  EXPECT_EQ(modeAfter, 0x20);
  EXPECT_TRUE(read);
  EXPECT_EQ(insert, Severity::Notify);
  EXPECT_EQ(update, Severity::Notify);
  EXPECT_EQ(del, Severity::Notify);
  EXPECT_EQ(unframedUpdate, Severity::User);
  EXPECT_EQ(unframedDelete, Severity::Notify);
  EXPECT_EQ(reopen, Severity::None);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Access Denied", "Record Insert Error", "Transaction cancelled",
                                                   "Confirm Delete", "Transaction cancelled", "Record was not updated",
                                                   "Record was not deleted", "Record Delete Error"}));
  const auto shown = display_.Messages();
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[0].request.text, "Could not get write access to QVX\\!notes so trying read-only.");
  EXPECT_EQ(shown[1].request.text,
            "An error was experienced during the creation of a record.|File: QVX\\!notes|Error: Access Denied (5).");
  EXPECT_EQ(shown[2].request.text,
            "Error: (Access Denied (5)) attempting to frame the transaction on QVX\\!notes.");
}

TEST_F(SharedNotesFileTest, ReadOnlyOpenRefusedTooEndsTheProgram) {
  HoldInOtherProcess(mode::kReadWrite | mode::kDenyWrite);
  for (int i = 0; i < 3; ++i) display_.AnswerNextMessage(Button::Ok);
  std::atomic<bool> carriedOn{false};
  const int code = Run([&] {
    RelateSnotes()->RelationOpen();
    carriedOn = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(carriedOn);
  const auto captions = Captions();
  ASSERT_GE(captions.size(), 2u);
  EXPECT_EQ(captions[0], "Access Denied");
  EXPECT_EQ(captions[1], "File Access Error");
  EXPECT_EQ(display_.Messages()[1].request.text,
            "File QVX\\!notes could not be opened.  Error: Access Denied (5)." + std::string(kFatalMessageSuffix));
}

}  // namespace
}  // namespace quillora
