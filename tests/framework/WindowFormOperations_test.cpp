#include <gtest/gtest.h>

#include <atomic>

#include "framework/WindowController.h"
#include "framework/WindowScenario.h"
#include "platform/ui/WindowBuilder.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

constexpr const char* kForm = R"(window
  title "Form"
  size 200 100
control 1 entry ?NAME
  at 5 5 60 10
  picture "@s10"
control 2 button ?OK
  at 5 80 40 14
  text "OK"
control 3 button ?CANCEL
  at 50 80 40 14
  text "Cancel"
control 4 button ?SAVE
  at 95 80 40 14
  text "Save"
control 5 button ?LOCK
  at 140 80 40 14
  text "Lock"
)";

struct Seen {
  std::atomic<Response> response{Response::None};
  std::atomic<Request> requestAtEnd{Request::None};
  std::atomic<bool> recordSaved{false};
};

// A form without a file: OK completes, Save saves and stays, Cancel closes
// cancelled, Lock disables the cancel buttons while the entry is "lock".
class Form : public WindowController {
 public:
  Form(Window& window, CompletionAction action, Seen& seen) : WindowController(window), action_(action), seen_(seen) {}
  Severity WindowInit() override {
    if (Severity r = InitBegin("Form", 1); r != Severity::None) return r;
    WindowAddButtonAction(3, Response::Cancelled);
    SetCompletionActions(action_, action_, action_);
    SetOkControl(2);
    SetSaveControl(4);
    InitOpen(false);
    return Severity::None;
  }
  Severity WindowOnAccepted() override {
    Severity r = WindowController::WindowOnAccepted();
    if (CurrentEvent().control == 5) WindowEnableCancelButtons(window().Text(1) != "lock");
    return r;
  }
  Severity WindowShutdown() override {
    seen_.requestAtEnd = CurrentRequest();
    seen_.recordSaved = RecordSaved();
    if (Severity r = ShutdownBegin(); r != Severity::None) return r;
    ShutdownEnd();
    return Severity::None;
  }

 private:
  CompletionAction action_;
  Seen& seen_;
};

void RunForm(Request request, CompletionAction action, Seen& seen) {
  Result<std::unique_ptr<Window>> built = BuildWindowFromText(kForm, "form");
  ASSERT_TRUE(built.ok()) << built.status().text();
  std::unique_ptr<Window> window = std::move(built.value());
  Form form(*window, action, seen);
  seen.response = form.WindowRun(request);
}

using WindowFormOperationsTest = testing::WindowScenario;

TEST_F(WindowFormOperationsTest, OkCompletesEachRequestByItsAction) {
  struct Case {
    Request request;
    CompletionAction action;
    bool closesOnOk;
  };
  constexpr CompletionAction kClose = CompletionAction::Close;
  constexpr CompletionAction kStayOpen = CompletionAction::StayOpen;
  const Case cases[] = {
      {Request::Insert, kClose, true},     {Request::Change, kClose, true}, {Request::Delete, kClose, true},
      {Request::Insert, kStayOpen, false}, {Request::Change, kStayOpen, false},
  };
  for (const Case& c : cases) {
    Seen seen;
    Start([&] { RunForm(c.request, c.action, seen); });
    int w = display.WindowTitled("Form");
    ASSERT_NE(w, 0);
    ASSERT_TRUE(display.Press(w, "OK"));
    Idle();
    EXPECT_EQ(display.IsOpen(w), !c.closesOnOk) << c.request << "/" << static_cast<int>(c.action);
    if (!c.closesOnOk) {
      ASSERT_TRUE(display.PressCloseBox(w));
    }
    ASSERT_TRUE(Ended());
    // Staying open after the completion still leaves the request completed.
    EXPECT_EQ(seen.response.load(), Response::Completed) << c.request << "/" << static_cast<int>(c.action);
  }
}

TEST_F(WindowFormOperationsTest, SaveAfterAnInsertStaysOpenServingAChange) {
  Seen seen;
  Start([&] { RunForm(Request::Insert, CompletionAction::Close, seen); });
  int w = display.WindowTitled("Form");
  ASSERT_TRUE(display.Type(w, "?NAME", "first"));
  ASSERT_TRUE(display.Press(w, "Save"));
  Idle();
  EXPECT_TRUE(display.IsOpen(w));
  ASSERT_TRUE(display.PressCloseBox(w));
  ASSERT_TRUE(Ended());
  EXPECT_TRUE(seen.recordSaved.load());
  EXPECT_EQ(seen.requestAtEnd.load(), Request::Change);
  EXPECT_EQ(seen.response.load(), Response::Completed);
}

TEST_F(WindowFormOperationsTest, SaveAfterAChangeKeepsTheChangeRequest) {
  Seen seen;
  Start([&] { RunForm(Request::Change, CompletionAction::Close, seen); });
  int w = display.WindowTitled("Form");
  ASSERT_TRUE(display.Press(w, "Save"));
  Idle();
  EXPECT_TRUE(display.IsOpen(w));
  ASSERT_TRUE(display.Press(w, "OK"));  // then OK completes the change and closes
  ASSERT_TRUE(Ended());
  EXPECT_EQ(seen.requestAtEnd.load(), Request::Change);
  EXPECT_EQ(seen.response.load(), Response::Completed);
}

TEST_F(WindowFormOperationsTest, CancelButtonsAreDisabledAndEnabledAgain) {
  Seen seen;
  Start([&] { RunForm(Request::Change, CompletionAction::Close, seen); });
  int w = display.WindowTitled("Form");
  ASSERT_TRUE(display.Type(w, "?NAME", "lock"));
  ASSERT_TRUE(display.Press(w, "Lock"));
  Idle();
  EXPECT_FALSE(display.Press(w, "Cancel"));  // greyed out
  EXPECT_FALSE(display.View(w)->controls[3].disabled);  // Save is no cancel button
  ASSERT_TRUE(display.Type(w, "?NAME", "free"));
  ASSERT_TRUE(display.Press(w, "Lock"));
  Idle();
  ASSERT_TRUE(display.Press(w, "Cancel"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(seen.response.load(), Response::Cancelled);
}

}  // namespace
}  // namespace quillora
