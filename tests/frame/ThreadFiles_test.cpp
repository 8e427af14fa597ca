// Every thread's own file structures and managers: made at its start
// (thread 1 in its main code), destroyed at its end after the modules'
// thread-end routines, without touching the store when the thread never
// opens a file.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <cstring>
#include <mutex>
#include <thread>

#include "NoteProgram.h"
#include "frame/NoteFiles.h"
#include "frame/ProcedureThreadEnds.h"
#include "frame/ThreadFiles.h"
#include "platform/thread/ThreadContext.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

std::mutex gMutex;
bool gRecording = false;
std::vector<std::string> gThreadEnds;  // "routine:thread:managers present"

void Record(const char* routine) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (!gRecording) return;
  gThreadEnds.push_back(std::string(routine) + ":" + std::to_string(ThreadNumber()) + ":" +
                        (AccessSnotes() && RelateArchive() ? "managers" : "none"));
}
void FirstModuleEnd() { Record("first"); }
void SecondModuleEnd() { Record("second"); }

class ThreadFilesTest : public testing_support::NoteProgramTest {};

TEST_F(ThreadFilesTest, ThreadThatNeverUsesTheFilesMakesAndDropsManagersWithoutTouchingTheStore) {
  AddProcedureModuleThreadEnd(&FirstModuleEnd);
  AddProcedureModuleThreadEnd(&SecondModuleEnd);
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gRecording = true;
    gThreadEnds.clear();
  }
  std::atomic<bool> beforeCreate{true}, started{false}, own{false}, unopened{false}, linked{false};
  RecordFile* thread1Notes = nullptr;
  const int code = RunProgram([&] {
    beforeCreate = AccessSnotes() == nullptr && RelateSnotes() == nullptr;  // thread 1 makes them in its main code
    CreateFileManagers();
    thread1Notes = &Snotes().file();
    StartThread(
        [&] {
          started = true;
          own = &Snotes().file() != thread1Notes && AccessSnotes() != nullptr;
          linked = RelateSnotes()->Manager() == AccessSnotes() && RelateArchive()->Manager() == AccessArchive() &&
                   AccessSnotes()->File() == &Snotes().file() && AccessArchive()->File() == &Archive().file();
          unopened = !AccessSnotes()->IsSetUp() && AccessSnotes()->FileName() == "Snotes" &&
                     AccessArchive()->FileName() == "Archive" && AccessSnotes()->IsLazyOpen();
        },
        25000);
  });
  {
    std::lock_guard<std::mutex> lock(gMutex);
    gRecording = false;
  }
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(beforeCreate);
  EXPECT_TRUE(started);
  EXPECT_TRUE(own);
  EXPECT_TRUE(linked);
  EXPECT_TRUE(unopened);
  EXPECT_FALSE(std::filesystem::exists("QVX.db"));
  EXPECT_FALSE(std::filesystem::exists("arcnotes.tps"));
  EXPECT_TRUE(display_.Messages().empty());
  // Each thread runs the routines last entered first, while its managers still exist.
  EXPECT_EQ(gThreadEnds, (std::vector<std::string>{"second:2:managers", "first:2:managers", "second:1:managers",
                                                    "first:1:managers"}));
}

TEST_F(ThreadFilesTest, ThreadsReadAndPositionTheirOwnCopies) {
  std::atomic<bool> otherSawItsOwn{false}, otherDone{false};
  Run([&] {
    ASSERT_EQ(RelateSnotes()->RelationOpen(), Severity::None);
    AccessSnotes()->FilePrimeRecord();
    SetFieldText(Snotes().record().TOPIC, "thread one's note");
    ASSERT_EQ(AccessSnotes()->FileInsert(), Severity::None);
    StartThread(
        [&] {
          // A fresh buffer and a closed file of its own; it opens and reads for itself.
          const bool blank = FieldText(Snotes().record().TOPIC).empty() && !Snotes().file().IsOpen();
          AppErrorReporter().ErrorTrackProcedure("BrowseARC");
          if (RelateSnotes()->RelationOpen() != Severity::None) {
            otherDone = true;
            return;
          }
          SetFieldText(Snotes().record().TOPIC, "THREAD ONE'S NOTE");
          std::memset(&Snotes().record().NOTEDATE, 0, 4);
          const bool found = AccessSnotes()->FileTryFetch(snotes_key::kMainKey) == Severity::None;
          RelateSnotes()->RelationClose();
          AppErrorReporter().ErrorTrackProcedure();
          otherSawItsOwn = blank && found;
          otherDone = true;
        },
        25000);
    ThreadContext::Current()->OpenStartLatches();
    while (!otherDone) std::this_thread::yield();
    // Thread 1's buffer is untouched by the other thread's read.
    EXPECT_EQ(FieldText(Snotes().record().TOPIC), "thread one's note");
    RelateSnotes()->RelationClose();
  });
  EXPECT_TRUE(otherSawItsOwn);
}

}  // namespace
}  // namespace quillora
