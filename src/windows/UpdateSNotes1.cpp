#include "windows/UpdateSNotes1.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "frame/FileStructure.h"
#include "frame/NoteRecord.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/ContextHelp.h"
#include "framework/ErrorReporter.h"
#include "framework/FormController.h"
#include "framework/RelationFormFile.h"
#include "platform/base/Clock.h"
#include "platform/display/Display.h"
#include "platform/display/MessageBox.h"
#include "platform/event/KeyCode.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/WindowBuilder.h"
#include "reports/printnote1.h"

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

// The recall record of the form: one per thread, shared by every run on it,
// cleared the first time the form runs there.
struct ArchiveRecallCopy {
  ArchiveRecallCopy() { ClearRecord(record); }
  ArchiveRecord record;
};

std::vector<RecordFieldSpan> ArchiveFieldSpans() {
  return {{offsetof(ArchiveRecord, TOPIC), sizeof(ArchiveRecord::TOPIC)},
          {offsetof(ArchiveRecord, REMINDER), sizeof(ArchiveRecord::REMINDER)},
          {offsetof(ArchiveRecord, NOTEDATE), sizeof(ArchiveRecord::NOTEDATE)},
          {offsetof(ArchiveRecord, REMINDERDATE), sizeof(ArchiveRecord::REMINDERDATE)},
          {offsetof(ArchiveRecord, MAINMEMO), sizeof(ArchiveRecord::MAINMEMO)},
          {offsetof(ArchiveRecord, DONE), sizeof(ArchiveRecord::DONE)},
          {offsetof(ArchiveRecord, URL), sizeof(ArchiveRecord::URL)},
          {offsetof(ArchiveRecord, EMAILADDRESS), sizeof(ArchiveRecord::EMAILADDRESS)}};
}

std::shared_ptr<UseBinding> BindDate(DateStorage* field) {
  return BindFunctions([field] { return std::to_string(DayFromStorage(*field)); },
                       [field](const std::string& value) {
                         *field = StorageFromDay(static_cast<DayNumber>(std::strtol(value.c_str(), nullptr, 10)));
                       });
}

class ArchivedNoteForm : public FormController {
 public:
  ArchivedNoteForm(Window& window, RelationManager& archive, RelationManager& notes)
      : FormController(window), note_(Archive().record()), archiveFile_(archive), archive_(archive), notes_(notes) {}

  int WindowInit() override {
    if (int r = InitBegin(kProcedure, kTopicPrompt); r != SeverityNone) return r;
    HISTORYKEY = KeyCode::Recall;
    ArchiveRecallCopy& copy = ThreadContext::Current()->Local<ArchiveRecallCopy>();
    WindowSetRecallBuffer(Archive().buffer(), ArchiveFieldSpans(), kNoteRecordSize,
                          reinterpret_cast<char*>(&copy.record));
    const RecallEntry recall[] = {{kTopic, 1}, {kNoteDate, 3}, {kReminderDate, 4}, {kMemo, 5}};
    for (const RecallEntry& e : recall) WindowAddRecallField(e.control, e.field);
    WindowAddFormFile(archiveFile_);
    WindowAddButtonAction(kCancel, ResponseCancelled);
    archive_.RelationOpen();
    notes_.RelationOpen();
    FILESOPENED = true;
    PRIMARY = &archive_;
    PRIMARYFILE = &archiveFile_;
    if (FormSetUpByRequest(kOk) != SeverityNone) return SeverityNotify;
    Bind();
    InitOpen(/*withResizer=*/true);
    WindowArmKeys();
    InitHelp(HelpTopics::WindowAndControls);  // "UpdateSNotes.htm"; no control topics
    return SeverityNone;
  }

  // The title by request; an insert request is refused before the form takes input.
  void WindowEventLoop() override {
    title_.clear();
    if (REQUEST == RequestChange) title_ = "Changing a Notes Record";
    if (REQUEST == RequestView) title_ = "View Record";
    if (REQUEST == RequestInsert) {
      if (ERRORS) ERRORS->ErrorRaise(form_message::kInvalidRequest);
      return;
    }
    MYWINDOW->SetTitle(title_);
    FormController::WindowEventLoop();
  }

  int WindowShutdown() override {
    if (int r = ShutdownBegin(); r != SeverityNone) return r;
    if (FILESOPENED) {
      archive_.RelationClose();
      notes_.RelationClose();
    }
    ShutdownEnd();
    return SeverityNone;
  }

  int WindowOnAccepted() override {
    const int control = CurrentEvent().control;
    if (control == kPrint) PrintArchive();
    int result = FormController::WindowOnAccepted();
    if (control == kOk) {
      if (DayFromStorage(note_.NOTEDATE) == kNoDate) {
        note_.NOTEDATE = StorageFromDay(CurrentClock().Today());
        MYWINDOW->Display();
      }
      if (REQUEST == RequestView) MYWINDOW->Post(EventCode::CloseWindow);
    }
    return result;
  }

 private:
  void Bind() {
    Window& w = *MYWINDOW;
    w.Bind(kTopic, BindField(note_.TOPIC, sizeof note_.TOPIC));
    w.Bind(kNoteDate, BindDate(&note_.NOTEDATE));
    w.Bind(kReminderDate, BindDate(&note_.REMINDERDATE));
    w.Bind(kMemo, BindField(note_.MAINMEMO, sizeof note_.MAINMEMO));
  }

  // The archived-note report with no request: every archived note. The
  // report opens the archive file as a procedure of its own, so the buffer
  // and current record this form works on come back when it closes it.
  void PrintArchive() {
    printnote1();
  }

  ArchiveRecord& note_;
  RelationFormFile archiveFile_;
  RelationManager& archive_;
  RelationManager& notes_;
  std::string title_;  // FormTitle
};

}  // namespace

void UpdateSNotes1() {
  Result<std::unique_ptr<Window>> built = BuildWindow(kProcedure);
  ThreadContext* context = ThreadContext::Current();
  if (!built.ok() || !RelateSnotes() || !RelateArchive()) {
    MessageBoxRequest box;
    box.caption = "Window Error";
    box.text = built.ok() ? "The note files are not set up on this thread." : built.status().text();
    box.icon = MessageIcon::Stop;
    CurrentDisplay().ShowMessage(box);
    if (context) context->LastResponse = ResponseCancelled;
    return;
  }
  std::unique_ptr<Window> window = std::move(built.value());
  std::uint8_t response;
  {
    ArchivedNoteForm form(*window, *RelateArchive(), *RelateSnotes());
    response = form.WindowRun();
  }
  if (context) context->LastResponse = response;
  window->Close();
}

}  // namespace quillora
