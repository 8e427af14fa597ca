#include "framework/FormController.h"

#include <algorithm>
#include <cstring>

#include "framework/ErrorReporter.h"
#include "platform/display/MessageBox.h"
#include "platform/event/KeyCode.h"

namespace quillora {

namespace {
constexpr const char* kWaitCursor = "*wait";
constexpr Severity kPrimeFinished = Severity::Fatal;
}  // namespace

FormController::FormController(Window& window) : WindowController(window) {}

void FormController::WindowSetRecallBuffer(char* buffer, std::vector<RecordFieldSpan> fields, std::size_t length,
                                           char* copy) {
  recallBuffer_ = buffer;
  recallFields_ = std::move(fields);
  recallLength_ = length;
  recallCopy_ = copy;
}

void FormController::WindowAddRecallField(int control, int field) { HISTORY.push_back(RecallEntry{control, field}); }

void FormController::WindowAddFormFile(FormRecordFile& file) { FILES.push_back(UpdateFile{&file, 0}); }

Severity FormController::FormSetUpByRequest(int okControl) {
  if (REQUEST == Request::View) {
    INSERTACTION = CHANGEACTION = DELETEACTION = 1;
    CANCELACTION = 0;
    OKCONTROL = 0;
    return Severity::None;
  }
  CHANGEACTION = 2;
  OKCONTROL = okControl;
  return WindowPrimeUpdate() != Severity::None ? Severity::Notify : Severity::None;
}

Severity FormController::WindowPrimeUpdate() {
  if (PRIMARYFILE) PRIMARYFILE->FormReady();
  for (UpdateFile& f : FILES) f.saved = f.file->FormSaveBuffer();
  switch (REQUEST) {
    case Request::Insert:
      RESPONSE = Response::Completed;
      WindowPrimeFields();
      if (RESPONSE == Response::Cancelled) return kPrimeFinished;
      RESPONSE = Response::Cancelled;
      break;
    case Request::Delete:
      if (DELETEACTION == 2) {
        Severity r = PRIMARYFILE ? PRIMARYFILE->FormDelete(/*ask=*/true) : Severity::Notify;
        RESPONSE = r == Severity::None ? Response::Completed : Response::Cancelled;
        return kPrimeFinished;
      }
      break;
    default:
      break;
  }
  if (PRIMARYFILE) SAVED = PRIMARYFILE->FormSaveBuffer();
  return Severity::None;
}

Severity FormController::WindowOnCompleted() {
  WindowTakeRecallCopy();
  switch (REQUEST) {
    case Request::Insert:
      return WindowCompleteInsert();
    case Request::Change:
      return WindowCompleteChange();
    default:
      return Severity::None;
  }
}

Severity FormController::WindowCompleteInsert() {
  if (!PRIMARYFILE || PRIMARYFILE->FormInsert() != Severity::None) {
    MYWINDOW->Select(FIRSTFIELD);
    return Severity::Notify;
  }
  if (INSERTACTION == 2) WindowCloseWithResponse(Response::Completed);
  return Severity::None;
}

Severity FormController::WindowCompleteChange() {
  if (!PRIMARYFILE) return Severity::None;
  for (;;) {
    RESPONSE = Response::Cancelled;
    MYWINDOW->SetCursor(kWaitCursor);
    Severity r = Severity::None;
    if (!PRIMARYFILE->FormEqualsSaved(SAVED)) r = PRIMARYFILE->FormUpdate(/*fromForm=*/HISTORYKEY != 0);
    MYWINDOW->SetCursor("");
    if (r == Severity::None) {
      RESPONSE = Response::Completed;
      if (CHANGEACTION == 2) MYWINDOW->Post(EventCode::CloseWindow);
      return Severity::None;
    }
    if (r == Severity::Notify) {
      // Changed elsewhere (the buffer now holds the stored version) or no
      // transaction: the user sees the record again and may recall fields.
      MYWINDOW->Display();
      MYWINDOW->Select(FIRSTFIELD);
      return Severity::Notify;
    }
    int answer = ERRORS->ErrorAsk(form_message::kUpdateError, Button::Yes | Button::No | Button::Cancel, Button::Cancel);
    if (answer == Button::Yes) continue;
    if (answer == Button::No) {
      MYWINDOW->Post(EventCode::CloseWindow);
      return Severity::None;
    }
    MYWINDOW->Display();
    MYWINDOW->Select(FIRSTFIELD);
    return Severity::Notify;
  }
}

bool FormController::FormRecordChanged() { return PRIMARYFILE && !PRIMARYFILE->FormEqualsSaved(SAVED); }

Severity FormController::WindowOnCloseRequest() {
  if (RESPONSE == Response::Completed || !PRIMARYFILE) return Severity::None;
  if (CANCELACTION != 3 || (REQUEST != Request::Insert && REQUEST != Request::Change) || !FormRecordChanged())
    return Severity::None;
  int answer = ERRORS->ErrorAsk(form_message::kSaveRecord, Button::Yes | Button::No | Button::Cancel, Button::Cancel);
  if (answer == Button::No) return Severity::None;
  if (answer == Button::Yes)
    MYWINDOW->Post(EventCode::Accepted, OKCONTROL);
  else
    MYWINDOW->Select(FIRSTFIELD);
  return Severity::Notify;
}

void FormController::WindowTakeRecallCopy() {
  if (recallBuffer_ && recallCopy_) std::memcpy(recallCopy_, recallBuffer_, recallLength_);
}

void FormController::WindowRecallField(int control) {
  if (!recallBuffer_ || !recallCopy_) return;
  auto entry = std::find_if(HISTORY.begin(), HISTORY.end(), [&](const RecallEntry& e) { return e.control == control; });
  if (entry == HISTORY.end()) return;
  if (entry->field < 1 || entry->field > static_cast<int>(recallFields_.size())) return;
  const RecordFieldSpan& span = recallFields_[static_cast<std::size_t>(entry->field - 1)];
  if (span.offset + span.size > recallLength_) return;
  std::memcpy(recallBuffer_ + span.offset, recallCopy_ + span.offset, span.size);
  MYWINDOW->Display(control);
}

void FormController::WindowArmKeys() {
  WindowController::WindowArmKeys();
  if (HISTORYKEY != 0 && !HISTORY.empty()) {
    MYWINDOW->Alert(HISTORYKEY);
    MYWINDOW->Alert(KeyCode::RecallAlternate);
  }
}

Severity FormController::ShutdownBegin() {
  for (UpdateFile& f : FILES)
    if (f.saved != 0) f.file->FormRestoreBuffer(f.saved, /*restore=*/false);
  if (PRIMARYFILE && SAVED != 0) PRIMARYFILE->FormRestoreBuffer(SAVED, /*restore=*/false);
  return WindowController::ShutdownBegin();
}

Response FormController::WindowRun() {
  Response response = WindowController::WindowRun();
  return REQUEST == Request::View ? Response::Cancelled : response;
}

}  // namespace quillora
