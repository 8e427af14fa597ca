// The error reporter on program threads: per-thread state, fatal messages
// ending the program, the stop and halt boxes.

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <memory>
#include <string>
#include <vector>

#include "ErrorReporterTestBlock.h"
#include "framework/ErrorReporter.h"
#include "framework/StopAndHalt.h"
#include "platform/base/LastError.h"
#include "support/doubles/ScriptedDisplay.h"
#include "platform/event/EventQueue.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/thread/ThreadContext.h"
#include "support/CodePrinters.h"
#include "support/ScopedServices.h"

namespace quillora {
namespace {

using testing_support::PackMessages;
using testing_support::TestId;

constexpr std::size_t kStack = 25000;

class ErrorReporterThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services_.Install({.display = &display_});
    ASSERT_TRUE(reporter_.ErrorInit().ok());
  }
  void TearDown() override { services_.Restore(); }

  std::vector<ScriptedDisplay::ShownMessage> ShownOn(int thread) const {
    std::vector<ScriptedDisplay::ShownMessage> out;
    for (const auto& m : display_.Messages())
      if (m.thread == thread) out.push_back(m);
    return out;
  }

  ScriptedDisplay display_;
  testing::ScopedServices services_;
  ErrorReporter reporter_;  // the built-in table
};

TEST_F(ErrorReporterThreadsTest, FatalMessageOnThreadOneEndsTheProgramWithCodeZero) {
  std::atomic<bool> carriedOn{false};
  display_.AnswerNextMessage(Button::Ok);
  display_.AnswerNextMessage(Button::Ok);
  int code = RunProgram([&] {
    SetLastError(2, "File Not Found", "0", "");
    reporter_.FileRaise(MessageId::FileOpenError, "QVX\\!notes");
    carriedOn = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(carriedOn.load());
  auto shown = ShownOn(1);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].request.text,
            "File QVX\\!notes could not be opened.  Error: File Not Found (2).  Press OK to end this application");
  EXPECT_EQ(shown[1].request.caption, "Halt");
  EXPECT_EQ(shown[1].request.text, "File Access Error");
}

TEST_F(ErrorReporterThreadsTest, FatalMessageOnAnotherThreadIsHandedToThreadOneAndReturnsFatal) {
  std::atomic<Severity> raised{Severity::None};
  std::atomic<bool> threadOneCarriedOn{false};
  display_.AnswerNextMessage(Button::Ok);
  display_.AnswerNextMessage(Button::Ok);
  int code = RunProgram([&] {
    StartThread([&] {
      raised = reporter_.ErrorRaise(MessageId::FileUsageError);
      ThisThreadQueue()->Wait();  // thread 1 ends the program while this waits
    }, kStack);
    ThisThreadQueue()->Wait();  // the end is taken here
    threadOneCarriedOn = true;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(raised.load(), Severity::Fatal);
  EXPECT_FALSE(threadOneCarriedOn.load());
  auto shown = ShownOn(2);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].request.caption, "File Usage Error");
  EXPECT_EQ(shown[1].request.text, "File Usage Error");
}

TEST_F(ErrorReporterThreadsTest, ProcedureResolvesToTheCallingThreadsLatestEntry) {
  ErrorReporter reporter(PackMessages({{1, 5, "Where", "in %Procedure"}}));
  ASSERT_TRUE(reporter.ErrorInit().ok());
  for (int i = 0; i < 2; ++i) display_.AnswerNextMessage(Button::Ok);
  std::shared_ptr<EventQueue> archiveQueue;
  RunProgram([&] {
    auto threadOne = ThisThreadQueue();
    reporter.ErrorTrackProcedure("Main");
    reporter.ErrorTrackProcedure("UpdateSNotes");
    StartThread([&, threadOne] {
      archiveQueue = ThisThreadQueue();
      reporter.ErrorTrackProcedure("BrowseARC");
      reporter.ErrorRaise(TestId(1));
      threadOne->Post(Event{EventCode::Accepted});
      ThisThreadQueue()->Wait();  // stays in BrowseARC until thread 1 has raised too
      reporter.ErrorTrackProcedure();
    }, kStack);
    ThisThreadQueue()->Wait();  // lets the archive thread run; returns once it raised
    reporter.ErrorRaise(TestId(1));  // the archive thread's entry is the newest in the list
    archiveQueue->Post(Event{EventCode::Accepted});
    reporter.ErrorTrackProcedure();
    reporter.ErrorTrackProcedure();
  });
  ASSERT_EQ(ShownOn(2).size(), 1u);
  EXPECT_EQ(ShownOn(2)[0].request.text, "in BrowseARC");
  ASSERT_EQ(ShownOn(1).size(), 1u);
  EXPECT_EQ(ShownOn(1)[0].request.text, "in UpdateSNotes");
}

TEST_F(ErrorReporterThreadsTest, ThreadsRaisingAtOnceKeepTheirOwnFileNamesAndTexts) {
  constexpr int kRaises = 200;
  for (int i = 0; i < 2 * kRaises; ++i) display_.AnswerNextMessage(Button::Ok);
  std::barrier start(2);
  std::vector<int> numbers;
  RunProgram([&] {
    for (int t = 0; t < 2; ++t)
      numbers.push_back(StartThread([&, t] {
        start.arrive_and_wait();
        for (int i = 0; i < kRaises; ++i) {
          std::string tag = std::to_string(t) + "-" + std::to_string(i);
          SetLastError(200 + t, "error " + tag, "0", "");
          reporter_.ErrorSetFile("file " + tag);
          reporter_.ErrorRaise(MessageId::RecordRetrievalError);
        }
      }, kStack));
  });
  ASSERT_EQ(numbers.size(), 2u);
  for (int t = 0; t < 2; ++t) {
    auto shown = ShownOn(numbers[t]);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kRaises));
    for (int i = 0; i < kRaises; ++i) {
      std::string tag = std::to_string(t) + "-" + std::to_string(i);
      ASSERT_EQ(shown[i].request.text, "Error: (error " + tag + " (" + std::to_string(200 + t) +
                                           ")) attempting to access a record from the file " + tag +
                                           " file.  Returning to previous window.");
    }
  }
}

TEST_F(ErrorReporterThreadsTest, HaltEndsTheProgramWithItsCode) {
  std::atomic<bool> carriedOn{false};
  display_.AnswerNextMessage(Button::Ok);
  int code = RunProgram([&] {
    HaltStatement(7, "Cannot go on");
    carriedOn = true;
  });
  EXPECT_EQ(code, 7);
  EXPECT_FALSE(carriedOn.load());
  auto shown = ShownOn(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].request.caption, "Halt");
  EXPECT_EQ(shown[0].request.text, "Cannot go on");
  EXPECT_EQ(shown[0].request.buttons, Button::Ok);
  EXPECT_EQ(shown[0].request.icon, MessageIcon::Stop);
}

TEST_F(ErrorReporterThreadsTest, StopBoxAbortEndsTheProgramAndIgnoreCarriesOn) {
  struct Case {
    int answer;
    bool carriesOn;
  };
  for (Case c : {Case{Button::Abort, false}, Case{Button::Ignore, true}, Case{0, true}}) {
    display_.ClearMessages();
    display_.AnswerNextMessage(c.answer);
    std::atomic<bool> carriedOn{false};
    int code = RunProgram([&] {
      StopStatement("Help file missing");
      carriedOn = true;
      ProgramExit(9);  // a normal end with a code of its own
    });
    EXPECT_EQ(carriedOn.load(), c.carriesOn) << c.answer;
    EXPECT_EQ(code, c.carriesOn ? 9 : 0) << c.answer;
    auto shown = ShownOn(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].request.caption, "Stop");
    EXPECT_EQ(shown[0].request.text, "Help file missing");
    EXPECT_EQ(shown[0].request.buttons, Button::Abort | Button::Ignore);
    EXPECT_EQ(shown[0].request.defaultButton, Button::Abort);
    EXPECT_EQ(shown[0].request.icon, MessageIcon::Stop);
  }
}

TEST_F(ErrorReporterThreadsTest, StopBoxAbortOnAnotherThreadIsHandedToThreadOne) {
  std::atomic<bool> stopperCarriedOn{false};
  display_.AnswerNextMessage(Button::Abort);
  int code = RunProgram([&] {
    StartThread([&] {
      StopStatement("Archive copy failed");
      stopperCarriedOn = true;
      ThisThreadQueue()->Wait();
    }, kStack);
    ThisThreadQueue()->Wait();
    ProgramExit(5);  // not reached: the hand-over ended the program with 0
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(stopperCarriedOn.load());
}

}  // namespace
}  // namespace quillora
