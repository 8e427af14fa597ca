#include "framework/FormController.h"

#include <algorithm>
#include <cstring>

#include "framework/ErrorReporter.h"
#include "platform/display/MessageBox.h"
#include "platform/event/KeyCode.h"

namespace quillora {

namespace {
constexpr const char* kWaitCursor = "*wait";
constexpr int kPrimeFinished = 3;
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

int FormController::FormSetUpByRequest(int okControl) {
  if (REQUEST == RequestView) {
    INSERTACTION = CHANGEACTION = DELETEACTION = 1;
    CANCELACTION = 0;
    OKCONTROL = 0;
    return SeverityNone;
  }
  CHANGEACTION = 2;
  OKCONTROL = okControl;
  return WindowPrimeUpdate() != SeverityNone ? SeverityNotify : SeverityNone;
}

int FormController::WindowPrimeUpdate() {
  if (PRIMARYFILE) PRIMARYFILE->FormReady();
  for (UpdateFile& f : FILES) f.saved = f.file->FormSaveBuffer();
  switch (REQUEST) {
    case RequestInsert:
      RESPONSE = ResponseCompleted;
      WindowPrimeFields();
      if (RESPONSE == ResponseCancelled) return kPrimeFinished;
      RESPONSE = ResponseCancelled;
      break;
    case RequestDelete:
      if (DELETEACTION == 2) {
        int r = PRIMARYFILE ? PRIMARYFILE->FormDelete(/*ask=*/true) : SeverityNotify;
        RESPONSE = r == SeverityNone ? ResponseCompleted : ResponseCancelled;
        return kPrimeFinished;
      }
      break;
    default:
      break;
  }
  if (PRIMARYFILE) SAVED = PRIMARYFILE->FormSaveBuffer();
  return SeverityNone;
}

int FormController::WindowOnCompleted() {
  WindowTakeRecallCopy();
  switch (REQUEST) {
    case RequestInsert:
      return WindowCompleteInsert();
    case RequestChange:
      return WindowCompleteChange();
    default:
      return SeverityNone;
  }
}

int FormController::WindowCompleteInsert() {
  if (!PRIMARYFILE || PRIMARYFILE->FormInsert() != SeverityNone) {
    MYWINDOW->Select(FIRSTFIELD);
    return SeverityNotify;
  }
  if (INSERTACTION == 2) WindowCloseWithResponse(ResponseCompleted);
  return SeverityNone;
}

int FormController::WindowCompleteChange() {
  if (!PRIMARYFILE) return SeverityNone;
  for (;;) {
    RESPONSE = ResponseCancelled;
    MYWINDOW->SetCursor(kWaitCursor);
    int r = SeverityNone;
    if (!PRIMARYFILE->FormEqualsSaved(SAVED)) r = PRIMARYFILE->FormUpdate(/*fromForm=*/HISTORYKEY != 0);
    MYWINDOW->SetCursor("");
    if (r == SeverityNone) {
      RESPONSE = ResponseCompleted;
      if (CHANGEACTION == 2) MYWINDOW->Post(EventCode::CloseWindow);
      return SeverityNone;
    }
    if (r == SeverityNotify) {
      // Changed elsewhere (the buffer now holds the stored version) or no
      // transaction: the user sees the record again and may recall fields.
      MYWINDOW->Display();
      MYWINDOW->Select(FIRSTFIELD);
      return SeverityNotify;
    }
    int answer = ERRORS->ErrorAsk(form_message::kUpdateError, Button::Yes | Button::No | Button::Cancel, Button::Cancel);
    if (answer == Button::Yes) continue;
    if (answer == Button::No) {
      MYWINDOW->Post(EventCode::CloseWindow);
      return SeverityNone;
    }
    MYWINDOW->Display();
    MYWINDOW->Select(FIRSTFIELD);
    return SeverityNotify;
  }
}

bool FormController::FormRecordChanged() { return PRIMARYFILE && !PRIMARYFILE->FormEqualsSaved(SAVED); }

int FormController::WindowOnCloseRequest() {
  if (RESPONSE == ResponseCompleted || !PRIMARYFILE) return SeverityNone;
  if (CANCELACTION != 3 || (REQUEST != RequestInsert && REQUEST != RequestChange) || !FormRecordChanged())
    return SeverityNone;
  int answer = ERRORS->ErrorAsk(form_message::kSaveRecord, Button::Yes | Button::No | Button::Cancel, Button::Cancel);
  if (answer == Button::No) return SeverityNone;
  if (answer == Button::Yes)
    MYWINDOW->Post(EventCode::Accepted, OKCONTROL);
  else
    MYWINDOW->Select(FIRSTFIELD);
  return SeverityNotify;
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

int FormController::ShutdownBegin() {
  for (UpdateFile& f : FILES)
    if (f.saved != 0) f.file->FormRestoreBuffer(f.saved, /*restore=*/false);
  if (PRIMARYFILE && SAVED != 0) PRIMARYFILE->FormRestoreBuffer(SAVED, /*restore=*/false);
  return WindowController::ShutdownBegin();
}

std::uint8_t FormController::WindowRun() {
  std::uint8_t response = WindowController::WindowRun();
  return REQUEST == RequestView ? ResponseCancelled : response;
}

}  // namespace quillora
