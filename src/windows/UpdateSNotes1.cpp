#include "windows/UpdateSNotes1.h"

#include "frame/ThreadFiles.h"
#include "framework/ErrorReporter.h"
#include "framework/ProcedureRunner.h"
#include "platform/thread/ThreadContext.h"
#include "reports/printnote1.h"
#include "windows/NoteRecordForm.h"

namespace quillora {

namespace {

constexpr const char* kProcedure = "UpdateSNotes1";

// Controls of resources/windows/UpdateSNotes1.win.
constexpr int kTopicPrompt = 1;
constexpr int kTopic = 2;
constexpr int kOk = 3;
constexpr int kCancel = 4;
constexpr int kPrint = 5;
constexpr int kNoteDate = 8;
constexpr int kReminderDate = 10;
constexpr int kMemo = 12;

class ArchivedNoteForm : public NoteRecordForm {
 public:
  ArchivedNoteForm(Window& window, RelationManager& notes, RelationManager& archive)
      : NoteRecordForm(window, Archive(), archive, notes, archive) {}

  Severity WindowInit() override {
    if (Severity r = InitBegin(kProcedure, kTopicPrompt); r != Severity::None) return r;
    NoteRecord& copy = ThreadContext::Current()->Local<NoteRecallCopy<ArchivedNoteForm>>().record;
    if (SetUpNoteForm(copy, {{kTopic, 1}, {kNoteDate, 3}, {kReminderDate, 4}, {kMemo, 5}}, kCancel, kOk) !=
        Severity::None)
      return Severity::Notify;
    Bind();
    InitOpen(/*withResizer=*/true);
    WindowArmKeys();
    InitHelp(HelpTopics::WindowAndControls);  // "UpdateSNotes.htm"; no control topics
    return Severity::None;
  }

  // The title by request; an insert request is refused before the form takes input.
  void WindowEventLoop() override {
    if (CurrentRequest() == Request::Insert) {
      if (Errors()) Errors()->ErrorRaise(MessageId::FormCannotInsert);
      return;
    }
    ShowTitleByRequest();
    FormController::WindowEventLoop();
  }

  Severity WindowOnAccepted() override {
    const int control = CurrentEvent().control;
    if (control == kPrint) PrintArchive();
    Severity result = FormController::WindowOnAccepted();
    if (control == kOk) {
      FillBlankNoteDate();
      if (CurrentRequest() == Request::View) window().Post(EventCode::CloseWindow);
    }
    return result;
  }

 private:
  void Bind() {
    Window& w = window();
    w.Bind(kTopic, BindField(note_.TOPIC, sizeof note_.TOPIC));
    w.Bind(kNoteDate, BindDate(&note_.NOTEDATE));
    w.Bind(kReminderDate, BindDate(&note_.REMINDERDATE));
    w.Bind(kMemo, BindField(note_.MAINMEMO, sizeof note_.MAINMEMO));
  }

  // The archived-note report with no request: every archived note. The
  // report opens the archive file as a procedure of its own, so the buffer
  // and current record this form works on come back when it closes it.
  void PrintArchive() { CallProcedure(&printnote1Core, Request::None); }
};

}  // namespace

Response UpdateSNotes1Core(Request request) {
  return RunNoteFormProcedure(kProcedure, [request](Window& window, RelationManager& notes, RelationManager& archive) {
    ArchivedNoteForm form(window, notes, archive);
    return form.WindowRun(request);
  });
}

void UpdateSNotes1() { RunProcedure(&UpdateSNotes1Core); }

}  // namespace quillora
