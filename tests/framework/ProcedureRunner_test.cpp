#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "framework/ProcedureRunner.h"
#include "framework/WindowScenario.h"
#include "platform/display/MessageBox.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowBuilder.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

// What the recording core saw in its last call, and what it answers. Written
// on the program thread, read once it has ended.
struct CoreCall {
  Request request = Request::None;
  Request pendingDuring = Request::None;   // the thread's PendingRequest while the core ran
  Response lastDuring = Response::None;    // the thread's LastResponse while the core ran
};
CoreCall gCall;
std::atomic<int> gCalls{0};
Response gAnswer = Response::None;

Response RecordingCore(Request request) {
  ThreadContext* context = ThreadContext::Current();
  gCall.request = request;
  gCall.pendingDuring = context ? context->PendingRequest : Request::None;
  gCall.lastDuring = context ? context->LastResponse : Response::None;
  ++gCalls;
  return gAnswer;
}

class ProcedureRunnerTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    WindowScenario::SetUp();
    gCall = CoreCall{};
    gCalls = 0;
    gAnswer = Response::None;
  }
};

// The core gets the thread's request; the request is gone from the thread
// while it runs and after, and its answer, not an earlier one, is left.
TEST_F(ProcedureRunnerTest, TakesTheThreadsRequestAndLeavesTheCoresAnswer) {
  struct Case {
    Request request;
    Response earlier;  // LastResponse before the run
    Response answer;
  };
  const Case cases[] = {
      {Request::None, Response::None, Response::Completed},
      {Request::Insert, Response::Completed, Response::Cancelled},
      {Request::Change, Response::Cancelled, Response::Completed},
      {Request::Select, Response::Completed, Response::Cancelled},
      {Request::Process, Response::None, Response::Completed},
  };
  for (const Case& c : cases) {
    gAnswer = c.answer;
    std::atomic<Request> pendingAfter{Request::Save};
    std::atomic<Response> lastAfter{Response::None};
    Start([&] {
      ThreadContext& context = *ThreadContext::Current();
      context.PendingRequest = c.request;
      context.LastResponse = c.earlier;
      RunProcedure(&RecordingCore);
      pendingAfter = context.PendingRequest;
      lastAfter = context.LastResponse;
    });
    ASSERT_TRUE(Ended());
    EXPECT_EQ(gCall.request, c.request);
    EXPECT_EQ(gCall.pendingDuring, Request::None) << c.request;
    EXPECT_EQ(gCall.lastDuring, Response::None) << c.request;
    EXPECT_EQ(pendingAfter.load(), Request::None) << c.request;
    EXPECT_EQ(lastAfter.load(), c.answer) << c.request;
  }
}

// A procedure that calls another: the called one serves the caller's
// request for it, the caller gets its answer, and the thread is left with
// the caller's own answer.
Response CallingCore(Request request) {
  gAnswer = Response::Completed;
  const Response called = CallProcedure(&RecordingCore, Request::Change);
  EXPECT_EQ(called, Response::Completed);
  EXPECT_EQ(request, Request::Select);
  return Response::Cancelled;
}

TEST_F(ProcedureRunnerTest, ACalledProcedureServesItsOwnRequestAndTheCallerAnswersLast) {
  std::atomic<Response> lastAfter{Response::None};
  Start([&] {
    ThreadContext::Current()->PendingRequest = Request::Select;
    RunProcedure(&CallingCore);
    lastAfter = ThreadContext::Current()->LastResponse;
  });
  ASSERT_TRUE(Ended());
  EXPECT_EQ(gCalls.load(), 1);
  EXPECT_EQ(gCall.request, Request::Change);
  EXPECT_EQ(lastAfter.load(), Response::Cancelled);
}

Response AnswersCompleted(Request) { return Response::Completed; }

TEST_F(ProcedureRunnerTest, AChildIsCalledByItsNumberAndAnUnknownNumberIsCancelled) {
  const ChildProcedure table[] = {{1, &AnswersCompleted}, {2, &RecordingCore}};
  gAnswer = Response::Completed;
  std::atomic<Response> second{Response::None};
  std::atomic<Response> unknown{Response::None};
  Start([&] {
    second = CallChildProcedure(table, 2, Request::Delete);
    unknown = CallChildProcedure(table, 3, Request::Delete);
  });
  ASSERT_TRUE(Ended());
  EXPECT_EQ(second.load(), Response::Completed);
  EXPECT_EQ(gCall.request, Request::Delete);
  EXPECT_EQ(unknown.load(), Response::Cancelled);
  EXPECT_EQ(gCalls.load(), 1);  // the unknown number ran nothing
}

// Off a program thread there is no channel: no request, the answer is returned only.
TEST_F(ProcedureRunnerTest, OutsideAProgramThreadTheCoreServesNoRequest) {
  ASSERT_EQ(ThreadContext::Current(), nullptr);
  gAnswer = Response::Completed;
  RunProcedure(&RecordingCore);
  EXPECT_EQ(gCall.request, Request::None);
  EXPECT_EQ(CallProcedure(&RecordingCore, Request::View), Response::Completed);
  EXPECT_EQ(gCall.request, Request::View);
}

// The window steps, run as a procedure: a window that cannot be built, or a
// procedure that lacks something, shows why in a stop box and is cancelled
// without running; otherwise the run's answer stands and the window is
// closed once the run is over.
struct WindowCase {
  const char* description;
  const char* missing;
  bool runs;
};
const WindowCase* gWindowCase = nullptr;
std::atomic<int> gRunWindow{0};
std::atomic<bool> gOpenDuringRun{false};
std::string gRunWindowName;

Response WindowCore(Request) {
  const ProcedureWindow steps{.description = gWindowCase->description,
                              .errorCaption = "Test Error",
                              .missing = gWindowCase->missing};
  return RunProcedureWindow(steps, [](Window& window) {
    window.Open();
    gRunWindow = window.Id();
    gRunWindowName = window.Name();
    gOpenDuringRun = window.IsOpen();
    return Response::Completed;
  });
}

TEST_F(ProcedureRunnerTest, WindowStepsShowWhyAWindowCannotRunAndCloseTheOneThatRan) {
  const std::string buildError = BuildWindow("NoSuchWindow").status().text();
  ASSERT_FALSE(buildError.empty());
  const WindowCase cases[] = {
      {"about", "", true},
      {"NoSuchWindow", "", false},
      {"about", "The files are missing.", false},
      {"NoSuchWindow", "The files are missing.", false},  // the build's error is the one shown
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(std::string(c.description) + "/" + c.missing);
    gWindowCase = &c;
    gRunWindow = 0;
    gOpenDuringRun = false;
    display.ClearMessages();
    if (!c.runs) display.AnswerNextMessage(Button::Ok);
    std::atomic<Response> lastAfter{Response::None};
    Start([&] {
      RunProcedure(&WindowCore);
      lastAfter = ThreadContext::Current()->LastResponse;
    });
    ASSERT_TRUE(Ended());
    const auto shown = display.Messages();
    if (c.runs) {
      EXPECT_TRUE(shown.empty());
      EXPECT_NE(gRunWindow.load(), 0);
      EXPECT_EQ(gRunWindowName, c.description);
      EXPECT_TRUE(gOpenDuringRun.load());
      EXPECT_FALSE(display.IsOpen(gRunWindow.load()));
      EXPECT_EQ(lastAfter.load(), Response::Completed);
      continue;
    }
    EXPECT_EQ(gRunWindow.load(), 0) << "the run must not start";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].request.caption, "Test Error");
    EXPECT_EQ(shown[0].request.text, std::string(c.description) == "about" ? std::string(c.missing) : buildError);
    EXPECT_EQ(shown[0].request.icon, MessageIcon::Stop);
    EXPECT_EQ(lastAfter.load(), Response::Cancelled);
    EXPECT_TRUE(display.OpenWindows().empty());
  }
}

}  // namespace
}  // namespace quillora
