#include "windows/UpdateSNotes.h"

#include <memory>
#include <optional>
#include <string>

#include "frame/FileStructure.h"
#include "frame/NoteRecord.h"
#include "frame/ThreadFiles.h"
#include "framework/ContextHelp.h"
#include "framework/DatePicker.h"
#include "framework/ProcedureRunner.h"
#include "framework/StopAndHalt.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/display/Display.h"
#include "platform/display/MessageBox.h"
#include "platform/thread/ThreadContext.h"
#include "windows/NoteRecordForm.h"

namespace quillora {

namespace {

constexpr const char* kProcedure = "UpdateSNotes";

// Controls of resources/windows/UpdateSNotes.win.
constexpr int kTopic = 4;
constexpr int kDone = 5;
constexpr int kReminderDate = 7;
constexpr int kCalendar = 8;
constexpr int kMemo = 9;
constexpr int kEmail = 11;
constexpr int kSendMail = 12;
constexpr int kUrl = 14;
constexpr int kGoToUrl = 15;
constexpr int kArchiveFlag = 16;
constexpr int kOk = 17;
constexpr int kCancel = 18;
constexpr int kHelp = 19;
constexpr int kNoteDate = 21;
// The click regions made over Send Mail and GoToURL.
constexpr int kMailSpot = 100;
constexpr int kUrlSpot = 101;

constexpr const char* kHandCursor = "~hand.cur";
constexpr const char* kMailNotice =
    "The clipboard will contain the body of the memo if you wish to paste it into the email.";
constexpr const char* kPickerTitle = "Select a Date";

class NoteForm : public NoteRecordForm {
 public:
  NoteForm(Window& window, RelationManager& notes, RelationManager& archive)
      : NoteRecordForm(window, Snotes(), notes, notes, archive) {}

  Severity WindowInit() override {
    if (Severity r = InitBegin(kProcedure, kTopic); r != Severity::None) return r;
    NoteRecord& copy = ThreadContext::Current()->Local<NoteRecallCopy<NoteForm>>().record;
    if (SetUpNoteForm(copy,
                      {{kTopic, 1}, {kDone, 6}, {kReminderDate, 4}, {kMemo, 5},
                       {kEmail, 8}, {kUrl, 7}, {kArchiveFlag, 2}, {kNoteDate, 3}},
                      kCancel, kOk) != Severity::None)
      return Severity::Notify;
    // Only a note stored ticked can have a copy from a move cut short.
    openedTicked_ = CurrentRequest() != Request::Insert && FieldText(note_.REMINDER) == "Y";
    Bind();
    WindowOpenStructure();
    MakeHotspots();
    InitOpen(/*withResizer=*/true);
    WindowArmKeys();
    InitHelp(HelpTopics::WindowAndControls);  // "UpdateSNotes.htm"; the archive box "Archive.htm"
    return Severity::None;
  }

  void WindowEventLoop() override {
    ShowTitleByRequest();
    FormController::WindowEventLoop();
  }

  Severity WindowOnSelected() override {
    if (Severity r = FormController::WindowOnSelected(); r != Severity::None) return r;
    DefaultNoteDate(CurrentEvent().control);
    return Severity::None;
  }

  Severity WindowOnWindowEvent() override {
    Severity r = FormController::WindowOnWindowEvent();
    int code = CurrentEvent().code;
    // Opening selects the first field, which takes the note-date default.
    if (code == EventCode::OpenWindow) DefaultNoteDate(window().Focus());
    if ((code == EventCode::CloseWindow || code == EventCode::CloseDown) && r == Severity::None) MoveOutOfNotesFile();
    return r;
  }

  Severity WindowOnFieldEvent() override {
    const Event& e = CurrentEvent();
    if (e.code == EventCode::MouseUp) {
      if (e.control == kMailSpot) ShellOpen(window().Id(), MailtoTarget(FieldText(note_.EMAILADDRESS)));
      if (e.control == kUrlSpot) ShellOpen(window().Id(), FieldText(note_.URL));
    }
    return FormController::WindowOnFieldEvent();
  }

  // The note is written first, then archived: a program that ends between
  // the two leaves the note ticked in the notes file, and its next OK
  // archives it. An archive copy made first would stay beside a note that
  // was never written.
  Severity WindowOnCompleted() override {
    SettleEarlierCopy();
    Severity r = FormController::WindowOnCompleted();
    if (CurrentResponse() == Response::Completed && ArchiveTicked()) ArchiveNote();
    return r;
  }

  Severity WindowOnAccepted() override {
    if (Severity r = FormController::WindowOnAccepted(); r != Severity::None) return r;
    switch (CurrentEvent().control) {
      case kCalendar: AskCalendar(); break;
      case kSendMail: SendMail(); break;
      case kGoToUrl: ShellOpen(window().Id(), FieldText(note_.URL)); break;
      case kOk: OkSteps(); break;
      case kHelp:
        if (ContextHelp* help = Help()) help->HelpShowTopic("", /*windowTopic=*/1);
        break;
      default: break;
    }
    return Severity::None;
  }

 private:
  void Bind() {
    Window& w = window();
    w.Bind(kTopic, BindField(note_.TOPIC, sizeof note_.TOPIC));
    w.Bind(kDone, BindField(note_.DONE, sizeof note_.DONE));
    w.Bind(kReminderDate, BindDate(&note_.REMINDERDATE));
    w.Bind(kMemo, BindField(note_.MAINMEMO, sizeof note_.MAINMEMO));
    w.Bind(kEmail, BindField(note_.EMAILADDRESS, sizeof note_.EMAILADDRESS));
    w.Bind(kUrl, BindField(note_.URL, sizeof note_.URL));
    w.Bind(kArchiveFlag, BindField(note_.REMINDER, sizeof note_.REMINDER));
    w.Bind(kNoteDate, BindDate(&note_.NOTEDATE));
  }

  void MakeHotspots() {
    for (auto [spot, under] : {std::pair{kMailSpot, kSendMail}, std::pair{kUrlSpot, kGoToUrl}}) {
      ControlView region;
      region.number = spot;
      region.label = "LinkHotspot";
      region.kind = ControlKind::Region;
      if (const ControlView* button = window().Control(under)) region.rect = button->rect;
      region.immediate = true;
      region.cursor = kHandCursor;
      window().CreateControl(region);
    }
  }

  void DefaultNoteDate(int control) {
    if (control == kTopic || control == kNoteDate) FillBlankNoteDate();
  }

  void AskCalendar() {
    picker_.SetSelectOnClose(true);
    DatePicker::Answer answer = picker_.Ask(kPickerTitle, DayFromStorage(note_.REMINDERDATE));
    if (answer.response == Response::Completed) {
      note_.REMINDERDATE = StorageFromDay(answer.date);
      window().Display(kReminderDate);
    }
    window().Display();
  }

  void SendMail() {
    MessageBoxRequest notice;
    notice.text = kMailNotice;
    CurrentDisplay().ShowMessage(notice);
    ShellOpen(window().Id(), MailtoTarget(FieldText(note_.EMAILADDRESS), FieldText(note_.TOPIC)));
    CurrentClipboard().SetText(FieldText(note_.MAINMEMO));
  }

  // An insert or a change archives once its completion has written the note
  // (WindowOnCompleted); a view writes nothing and archives here.
  void OkSteps() {
    FillBlankNoteDate();
    if (CurrentRequest() == Request::View) {
      SettleEarlierCopy();
      if (ArchiveTicked()) ArchiveNote();
      window().Post(EventCode::CloseWindow);
    }
  }

  bool ArchiveTicked() const { return FieldText(note_.REMINDER) == "Y" && !noteArchived_; }

  // A move cut short (the program ended between the archive copy and the
  // delete) leaves the note ticked in the notes file beside a copy stored
  // alike. Before the note is written: such a copy of the note as stored
  // becomes this run's own when the note stays as it is, so that it is
  // archived once; when the note is about to be rewritten (changed, or the
  // box cleared), the copy no longer matches it and is dropped first, and a
  // copy made after the rewrite is the only one. Whatever ends the program
  // in between, the note is in one of the two files, never twice.
  void SettleEarlierCopy() {
    if (!openedTicked_ || noteArchived_ || !Snotes().file().CurrentRowId()) return;
    FileStructure& archive = Archive();
    (void)archive.file().Open(open_mode::kReadWrite | open_mode::kDenyWrite);
    Result<std::optional<RowId>> copy = archive.file().FindCopyOf(Snotes().file());
    if (!copy.ok() || !copy.value()) return;
    // Only a copy a move made: a ticked note stored in the archive.
    if (!archive.file().GetAt(*copy.value()).ok() || FieldText(archive.record().REMINDER) != "Y") return;
    if (CurrentRequest() == Request::View || !FormRecordChanged()) {
      noteArchived_ = true;
      return;
    }
    (void)archive.file().Delete();
  }

  // Adds the note's archive copy. The open's own result is not looked at: the
  // file is normally open through its relation manager already, and a failed
  // open shows as a failed add. The copy is made from the note as stored, so
  // that text another program stored which this program shows only in part
  // reaches the archive whole.
  void ArchiveNote() {
    FileStructure& archive = Archive();
    (void)archive.file().Open(open_mode::kReadWrite | open_mode::kDenyWrite);
    NoteRecord& copy = archive.record();
    SetFieldText(copy.TOPIC, FieldText(note_.TOPIC));
    SetFieldText(copy.REMINDER, FieldText(note_.REMINDER));
    copy.NOTEDATE = note_.NOTEDATE;
    copy.REMINDERDATE = note_.REMINDERDATE;
    SetFieldText(copy.MAINMEMO, FieldText(note_.MAINMEMO));
    SetFieldText(copy.DONE, FieldText(note_.DONE));
    SetFieldText(copy.URL, FieldText(note_.URL));
    SetFieldText(copy.EMAILADDRESS, FieldText(note_.EMAILADDRESS));
    if (archive.file().AddCopy(Snotes().file()).ok()) {
      noteArchived_ = true;
      return;
    }
    StopStatement(archive.file().ErrorText());
  }

  // Once the archive copy is in, the note leaves the notes file as the window
  // closes. An insert that was never written has nothing there to delete (the
  // file's current record is then some other note). A delete that fails is
  // not reported: the note stays in the notes file beside its archive copy,
  // and nothing is lost.
  void MoveOutOfNotesFile() {
    if (FieldText(note_.REMINDER) != "Y" || !noteArchived_) return;
    if (CurrentRequest() == Request::Insert && CurrentResponse() != Response::Completed) return;
    (void)Snotes().file().Delete();
  }

  DatePicker picker_;
  bool noteArchived_ = false;  // NoteArchived: "Y" once this run added the archive copy
  bool openedTicked_ = false;  // the note the form opened on was stored ticked
};

}  // namespace

Response UpdateSNotesCore(Request request) {
  return RunNoteFormProcedure(kProcedure, [request](Window& window, RelationManager& notes, RelationManager& archive) {
    NoteForm form(window, notes, archive);
    return form.WindowRun(request);
  });
}

void UpdateSNotes() { RunProcedure(&UpdateSNotesCore); }

}  // namespace quillora
