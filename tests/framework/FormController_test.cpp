#include "framework/FormController.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <map>

#include "framework/ErrorReporter.h"
#include "framework/WindowScenario.h"
#include "platform/display/MessageBox.h"
#include "platform/event/KeyCode.h"
#include "platform/ui/WindowBuilder.h"
#include "support/CodePrinters.h"

namespace quillora {
namespace {

// Two entries over a record of two 10-byte fields, OK and Cancel.
constexpr const char* kForm = R"(window
  title "Form"
  size 200 100
control 1 entry ?NAME
  at 10 10 80 10
  picture "@s10"
control 2 entry ?CITY
  at 10 25 80 10
  picture "@s10"
control 3 entry ?NOTE
  at 10 40 80 10
  picture "@s10"
control 4 button ?OK
  at 100 80 40 14
  text "OK"
  default
control 5 button ?CANCEL
  at 150 80 40 14
  text "Cancel"
)";

constexpr std::size_t kFieldSize = 10;
constexpr std::size_t kRecordSize = 2 * kFieldSize;

// The record operations of a file, in memory: the form's buffer, saved
// copies, and results the test scripts in advance (0 when none is queued).
class ScriptedRecordFile : public FormRecordFile {
 public:
  explicit ScriptedRecordFile(char* buffer) : buffer_(buffer) {}
  Severity FormReady() override { return Severity::None; }
  std::uint16_t FormSaveBuffer() override {
    copies[++last_] = std::vector<char>(buffer_, buffer_ + kRecordSize);
    return last_;
  }
  void FormRestoreBuffer(std::uint16_t& number, bool restore) override {
    auto it = copies.find(number);
    if (it != copies.end()) {
      if (restore) std::memcpy(buffer_, it->second.data(), kRecordSize);
      copies.erase(it);
    }
    number = 0;
  }
  bool FormEqualsSaved(std::uint16_t number) override {
    auto it = copies.find(number);
    return it != copies.end() && std::memcmp(buffer_, it->second.data(), kRecordSize) == 0;
  }
  Severity FormInsert() override { return Record(inserts); }
  Severity FormUpdate(bool fromForm) override {
    lastFromForm = fromForm;
    Severity r = Record(updates);
    // Changed by another station: the buffer now holds the stored version.
    if (r == Severity::Notify && !storedVersion.empty()) std::memcpy(buffer_, storedVersion.data(), kRecordSize);
    return r;
  }
  Severity FormDelete(bool ask) override {
    asked = ask;
    return Next();
  }
  std::vector<int> FormFieldsNotShownInFull() override { return notShownInFull; }
  void FormKeepStoredField(int field) override { kept.push_back(field); }

  std::deque<Severity> results;
  std::map<std::uint16_t, std::vector<char>> copies;
  std::vector<std::string> inserts, updates;  // every record the form tried to write
  bool lastFromForm = false;
  bool asked = false;
  std::string storedVersion;  // what another station left, read back on a refused update
  std::vector<int> notShownInFull;  // fields the file reports as never shown whole
  std::vector<int> kept;            // fields the form asked to keep as stored

 private:
  Severity Next() {
    if (results.empty()) return Severity::None;
    Severity r = results.front();
    results.pop_front();
    return r;
  }
  Severity Record(std::vector<std::string>& into) {
    into.emplace_back(buffer_, kRecordSize);
    return Next();
  }
  char* buffer_;
  std::uint16_t last_ = 0;
};

// The recall copy outlives each run, as a form's thread copy does.
char gRecallCopy[kRecordSize];

class TestForm : public FormController {
 public:
  TestForm(Window& window, char* buffer, ScriptedRecordFile& file) : FormController(window), buffer_(buffer), file_(file) {}
  Severity WindowInit() override {
    if (Severity r = InitBegin("TestForm", 1); r != Severity::None) return r;
    SetRecallKey(KeyCode::Recall);
    WindowSetRecallBuffer(buffer_, {{0, kFieldSize}, {kFieldSize, kFieldSize}}, kRecordSize, gRecallCopy);
    WindowAddRecallField(1, 1);
    WindowAddRecallField(2, 2);
    WindowAddFormFile(file_);
    WindowAddButtonAction(5, Response::Cancelled);
    SetPrimaryRecordFile(file_);
    SetFilesOpened(true);
    if (Severity r = FormSetUpByRequest(4); r != Severity::None) return r;
    window().Bind(1, BindField(buffer_, kFieldSize));
    window().Bind(2, BindField(buffer_ + kFieldSize, kFieldSize));
    InitOpen(false);
    WindowArmKeys();
    return Severity::None;
  }
  Severity WindowShutdown() override {
    if (Severity r = ShutdownBegin(); r != Severity::None) return r;
    ShutdownEnd();
    return Severity::None;
  }

 private:
  char* buffer_;
  ScriptedRecordFile& file_;
};

class FormControllerTest : public testing::WindowScenario {
 protected:
  void SetUp() override {
    WindowScenario::SetUp();
    ASSERT_TRUE(AppErrorReporter().ErrorInit().ok());
    std::memset(buffer, ' ', kRecordSize);
    std::memset(gRecallCopy, ' ', kRecordSize);
  }
  // Runs the form for `request` on a program thread; returns its window (0 when none opened).
  int Run(Request request) {
    Start([this, request] {
      Result<std::unique_ptr<Window>> built = BuildWindowFromText(kForm, "form");
      ASSERT_TRUE(built.ok()) << built.status().text();
      std::unique_ptr<Window> window = std::move(built.value());
      TestForm form(*window, buffer, file);
      response = form.WindowRun(request);
    });
    return display.WindowTitled("Form");
  }
  void SetName(const char* name) { std::memcpy(buffer, name, std::strlen(name)); }
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const auto& m : display.Messages()) out.push_back(m.request.caption);
    return out;
  }

  char buffer[kRecordSize];
  ScriptedRecordFile file{buffer};
  std::atomic<Response> response{Response::None};
};

using Captions = std::vector<std::string>;

TEST_F(FormControllerTest, InsertWrittenCompletes) {
  int w = Run(Request::Insert);
  ASSERT_NE(w, 0);
  EXPECT_EQ(display.Focus(w), 1);
  ASSERT_TRUE(display.Type(w, "?NAME", "Ann"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_EQ(file.inserts.size(), 1u);
  EXPECT_EQ(file.inserts[0].substr(0, 3), "Ann");
  EXPECT_TRUE(file.copies.empty());  // every saved copy released at shut-down
  EXPECT_TRUE(display.Messages().empty());
}

TEST_F(FormControllerTest, ChangeWrittenOrUnchangedCompletes) {
  SetName("Bob");
  int w = Run(Request::Change);
  ASSERT_TRUE(display.Type(w, "?CITY", "Oslo"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_EQ(file.updates.size(), 1u);
  EXPECT_EQ(file.updates[0].substr(10, 4), "Oslo");
  EXPECT_TRUE(file.lastFromForm);  // the form has a recall key

  file.updates.clear();
  w = Run(Request::Change);
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  EXPECT_TRUE(file.updates.empty());  // nothing to write
}

TEST_F(FormControllerTest, DeleteRunsWithoutAWindow) {
  struct Case {
    Severity fileResult;
    Response response;
  } cases[] = {{Severity::None, Response::Completed}, {Severity::Cancel, Response::Cancelled}, {Severity::Notify, Response::Cancelled}};
  for (const Case& c : cases) {
    file.results = {c.fileResult};
    EXPECT_EQ(Run(Request::Delete), 0);
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(file.asked);
    EXPECT_EQ(response, c.response) << c.fileResult;
    EXPECT_TRUE(file.copies.empty());
    EXPECT_EQ(AppSettings().SettingsFetch("TestForm", "Maximize", "none"), "none");  // never opened
  }
}

TEST_F(FormControllerTest, CancelOrCloseBoxWithoutChangesClosesWithoutAQuestion) {
  SetName("Bob");
  for (bool closeBox : {false, true}) {
    int w = Run(Request::Change);
    ASSERT_TRUE(closeBox ? display.PressCloseBox(w) : display.Press(w, "?CANCEL"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Cancelled);
  }
  EXPECT_TRUE(display.Messages().empty());
  EXPECT_TRUE(file.updates.empty());
}

TEST_F(FormControllerTest, SaveRecordQuestionAnswers) {
  // No: closes unwritten.
  int w = Run(Request::Insert);
  ASSERT_TRUE(display.Type(w, "?NAME", "Ann"));
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(file.inserts.empty());
  ASSERT_EQ(Shown(), Captions{"Save Record"});
  auto box = display.Messages()[0].request;
  EXPECT_EQ(box.text, "Do you want to save the changes to this record?");
  EXPECT_EQ(box.buttons, Button::Yes | Button::No | Button::Cancel);
  EXPECT_EQ(box.defaultButton, Button::Cancel);

  // Cancel: stays open on the first field; Yes: saves as OK would.
  display.ClearMessages();
  w = Run(Request::Insert);
  ASSERT_TRUE(display.Type(w, "?CITY", "Rome"));
  display.AnswerNextMessage(Button::Cancel);
  ASSERT_TRUE(display.PressCloseBox(w));
  Idle();
  EXPECT_TRUE(display.IsOpen(w));
  EXPECT_EQ(display.Focus(w), 1);
  display.AnswerNextMessage(Button::Yes);
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
  ASSERT_EQ(file.inserts.size(), 1u);
  EXPECT_EQ(file.inserts[0].substr(10, 4), "Rome");
}

TEST_F(FormControllerTest, FailedInsertStaysOpenOnTheFirstField) {
  file.results = {Severity::Notify};
  int w = Run(Request::Insert);
  ASSERT_TRUE(display.Type(w, "?NAME", "Ann"));
  ASSERT_TRUE(display.Focus(w, "?CITY"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  Idle();
  EXPECT_TRUE(display.IsOpen(w));
  EXPECT_EQ(display.Focus(w), 1);
  // The response is still cancelled: closing asks about the unsaved record.
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_EQ(Shown(), Captions{"Save Record"});
}

// "Record Update Error" after a failed rewrite: each answer, and where it leads.
TEST_F(FormControllerTest, FailedChangeAsksToTryAgain) {
  struct Row {
    const char* what;
    std::vector<int> answers;  // to the boxes OK raises, in order
    bool staysOpen;            // the form waits on its first field
    Response response;
    Captions shown;
    std::size_t updates;
  };
  const Row rows[] = {
      {"Yes tries again, which succeeds", {Button::Yes}, false, Response::Completed, {"Record Update Error"}, 2},
      {"No, then No at Save Record: cancelled", {Button::No, Button::No}, false, Response::Cancelled,
       {"Record Update Error", "Save Record"}, 1},
      {"Cancel keeps the form open on its first field", {Button::Cancel}, true, Response::Cancelled,
       {"Record Update Error"}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    display.ClearMessages();
    file.updates.clear();
    file.results = {Severity::User};
    SetName("Bob");
    int w = Run(Request::Change);
    ASSERT_TRUE(display.Type(w, "?NAME", "Bea"));
    for (int answer : row.answers) display.AnswerNextMessage(answer);
    ASSERT_TRUE(display.Press(w, "?OK"));
    if (row.staysOpen) {
      Idle();
      EXPECT_TRUE(display.IsOpen(w));
      EXPECT_EQ(display.Focus(w), 1);
      EXPECT_EQ(Shown(), row.shown);
      display.AnswerNextMessage(Button::No);
      ASSERT_TRUE(display.Press(w, "?CANCEL"));
    }
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, row.response);
    EXPECT_EQ(file.updates.size(), row.updates);
    const Captions shown = Shown();
    ASSERT_GE(shown.size(), row.shown.size());
    EXPECT_EQ(Captions(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(row.shown.size())), row.shown);
    auto box = display.Messages()[0].request;
    EXPECT_EQ(box.buttons, Button::Yes | Button::No | Button::Cancel);
    EXPECT_EQ(box.defaultButton, Button::Cancel);
  }
}

TEST_F(FormControllerTest, ChangedElsewhereShowsTheStoredRecordAndStaysOpen) {
  SetName("Bob");
  file.results = {Severity::Notify};
  file.storedVersion = std::string("Zed       Paris     ");
  int w = Run(Request::Change);
  ASSERT_TRUE(display.Type(w, "?NAME", "Bea"));
  ASSERT_TRUE(display.Focus(w, "?CITY"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  Idle();
  EXPECT_TRUE(display.IsOpen(w));
  EXPECT_EQ(display.Focus(w), 1);
  EXPECT_TRUE(Shown().empty());  // the manager reported it; no update question
  EXPECT_EQ(display.Text(w, "?NAME"), "Zed");  // the other station's version is shown
  // The user's value comes back with the recall key.
  ASSERT_TRUE(display.Focus(w, "?NAME"));
  ASSERT_TRUE(display.PressKey(w, KeyCode::Recall));
  Idle();
  EXPECT_EQ(display.Text(w, "?NAME"), "Bea");
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Completed);
}

TEST_F(FormControllerTest, ViewAnswersCancelledAndNeverAsks) {
  SetName("Bob");
  int w = Run(Request::View);
  ASSERT_TRUE(display.Type(w, "?NAME", "Bea"));
  ASSERT_TRUE(display.Press(w, "?OK"));  // no OK control in a view
  Idle();
  EXPECT_TRUE(display.IsOpen(w));
  ASSERT_TRUE(display.PressCloseBox(w));
  ASSERT_TRUE(Ended());
  EXPECT_EQ(response, Response::Cancelled);
  EXPECT_TRUE(display.Messages().empty());
  EXPECT_TRUE(file.updates.empty());
  EXPECT_TRUE(file.copies.empty());  // no saved copy taken
}

TEST_F(FormControllerTest, RecallKeyRestoresFromTheLatestCompletion) {
  SetName("Bob");
  int w = Run(Request::Change);
  // Before any completion the recall copy is blank.
  ASSERT_TRUE(display.Focus(w, "?NAME"));
  ASSERT_TRUE(display.PressKey(w, KeyCode::Recall));
  Idle();
  EXPECT_EQ(display.Text(w, "?NAME"), "");
  ASSERT_TRUE(display.Type(w, "?NAME", "Cy"));
  ASSERT_TRUE(display.Type(w, "?CITY", "Oslo"));
  ASSERT_TRUE(display.Press(w, "?OK"));
  ASSERT_TRUE(Ended());

  // The next run on the thread recalls what was written; a control without a
  // recall entry does nothing.
  std::memset(buffer, ' ', kRecordSize);
  w = Run(Request::Insert);
  ASSERT_TRUE(display.Focus(w, "?CITY"));
  ASSERT_TRUE(display.PressKey(w, KeyCode::Recall));
  ASSERT_TRUE(display.Focus(w, "?NOTE"));
  ASSERT_TRUE(display.PressKey(w, KeyCode::Recall));
  Idle();
  EXPECT_EQ(display.Text(w, "?CITY"), "Oslo");
  EXPECT_EQ(display.Text(w, "?NAME"), "");
  EXPECT_EQ(std::string(buffer + kFieldSize, 4), "Oslo");
  display.AnswerNextMessage(Button::No);
  ASSERT_TRUE(display.Press(w, "?CANCEL"));
  ASSERT_TRUE(Ended());
}

// ChangedByAnotherStationRecall tells the user to recall with Ctrl+H: it does what the recall key does.
TEST_F(FormControllerTest, CtrlHRecallsAsTheRecallKeyDoes) {
  for (int key : {KeyCode::Recall, KeyCode::RecallAlternate}) {
    SCOPED_TRACE(key);
    SetName("Bob");
    file.results = {Severity::Notify};
    file.storedVersion = std::string("Zed       Paris     ");
    int w = Run(Request::Change);
    ASSERT_TRUE(display.Type(w, "?NAME", "Bea"));
    ASSERT_TRUE(display.Press(w, "?OK"));
    Idle();
    ASSERT_EQ(display.Text(w, "?NAME"), "Zed");
    ASSERT_TRUE(display.Focus(w, "?NAME"));
    EXPECT_TRUE(display.PressKey(w, key));
    Idle();
    EXPECT_EQ(display.Text(w, "?NAME"), "Bea");
    ASSERT_TRUE(display.Press(w, "?OK"));
    ASSERT_TRUE(Ended());
    EXPECT_EQ(response, Response::Completed);
  }
}

}  // namespace
}  // namespace quillora
