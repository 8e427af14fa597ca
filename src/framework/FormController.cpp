#include "framework/FormController.h"

#include <algorithm>
#include <cstring>

#include "framework/ErrorReporter.h"
#include "platform/display/Display.h"
#include "platform/display/MessageBox.h"
#include "platform/display/WindowView.h"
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

void FormController::WindowAddRecallField(int control, int field) { recallControls_.push_back(RecallEntry{control, field}); }

void FormController::WindowAddFormFile(FormRecordFile& file) { updateFiles_.push_back(UpdateFile{&file, 0}); }

Severity FormController::FormSetUpByRequest(int okControl) {
  if (CurrentRequest() == Request::View) {
    SetCompletionActions(CompletionAction::StayOpen, CompletionAction::StayOpen, CompletionAction::StayOpen);
    SetCancelAction(CancelPrompt::None);
    SetOkControl(0);
    return Severity::None;
  }
  SetCompletionActions(InsertAction(), CompletionAction::Close, DeleteAction());
  SetOkControl(okControl);
  return WindowPrimeUpdate() != Severity::None ? Severity::Notify : Severity::None;
}

Severity FormController::WindowPrimeUpdate() {
  if (primaryRecordFile_) primaryRecordFile_->FormReady();
  for (UpdateFile& f : updateFiles_) f.saved = f.file->FormSaveBuffer();
  switch (CurrentRequest()) {
    case Request::Insert:
      SetResponse(Response::Completed);
      WindowPrimeFields();
      if (CurrentResponse() == Response::Cancelled) return kPrimeFinished;
      SetResponse(Response::Cancelled);
      break;
    case Request::Delete:
      if (DeleteAction() == CompletionAction::Close) {
        Severity r = primaryRecordFile_ ? primaryRecordFile_->FormDelete(/*ask=*/true) : Severity::Notify;
        SetResponse(r == Severity::None ? Response::Completed : Response::Cancelled);
        return kPrimeFinished;
      }
      break;
    default:
      break;
  }
  if (primaryRecordFile_) savedRecord_ = primaryRecordFile_->FormSaveBuffer();
  return Severity::None;
}

Severity FormController::WindowOnCompleted() {
  WindowTakeRecallCopy();
  switch (CurrentRequest()) {
    case Request::Insert:
      return WindowCompleteInsert();
    case Request::Change:
      return WindowCompleteChange();
    default:
      return Severity::None;
  }
}

Severity FormController::WindowCompleteInsert() {
  if (!primaryRecordFile_ || primaryRecordFile_->FormInsert() != Severity::None) {
    window().Select(FirstField());
    return Severity::Notify;
  }
  if (InsertAction() == CompletionAction::Close) WindowCloseWithResponse(Response::Completed);
  return Severity::None;
}

Severity FormController::WindowCompleteChange() {
  if (!primaryRecordFile_) return Severity::None;
  if (!primaryRecordFile_->FormEqualsSaved(savedRecord_) && !ConfirmStoredTextReplaced()) {
    SetResponse(Response::Cancelled);
    window().Display();
    window().Select(FirstField());
    return Severity::Notify;
  }
  for (;;) {
    SetResponse(Response::Cancelled);
    window().SetCursor(kWaitCursor);
    Severity r = Severity::None;
    if (!primaryRecordFile_->FormEqualsSaved(savedRecord_)) r = primaryRecordFile_->FormUpdate(/*fromForm=*/RecallKey() != 0);
    window().SetCursor("");
    if (r == Severity::None) {
      SetResponse(Response::Completed);
      if (ChangeAction() == CompletionAction::Close) window().Post(EventCode::CloseWindow);
      return Severity::None;
    }
    if (r == Severity::Notify) {
      // Changed elsewhere (the buffer now holds the stored version) or no
      // transaction: the user sees the record again and may recall fields.
      window().Display();
      window().Select(FirstField());
      return Severity::Notify;
    }
    int answer =
        Errors()->ErrorAsk(MessageId::RecordUpdateError, Button::Yes | Button::No | Button::Cancel, Button::Cancel);
    if (answer == Button::Yes) continue;
    if (answer == Button::No) {
      window().Post(EventCode::CloseWindow);
      return Severity::None;
    }
    window().Display();
    window().Select(FirstField());
    return Severity::Notify;
  }
}

bool FormController::ConfirmStoredTextReplaced() {
  for (int field : primaryRecordFile_->FormFieldsNotShownInFull()) {
    const std::string name = FieldCaption(field);
    const std::size_t index = static_cast<std::size_t>(field - 1);
    const std::size_t length = index < recallFields_.size() ? recallFields_[index].size : 0;
    MessageBoxRequest ask;
    ask.caption = "Text Not Shown in Full";
    ask.text = "The stored " + name +
               " holds text this window cannot show in full (characters shown as \"?\"" +
               (length ? ", or more than " + std::to_string(length) + " characters" : std::string()) +
               "). Saving your change to " + name + " replaces all of it.|Keep the stored " + name +
               " and save your other changes?";
    ask.buttons = Button::Yes | Button::No | Button::Cancel;
    ask.defaultButton = Button::Yes;
    ask.icon = MessageIcon::Question;
    const int answer = CurrentDisplay().ShowMessage(ask);
    if (answer == Button::Yes) {
      primaryRecordFile_->FormKeepStoredField(field);
    } else if (answer != Button::No) {
      return false;
    }
  }
  window().Display();
  return true;
}

std::string FormController::FieldCaption(int field) const {
  for (const RecallEntry& e : recallControls_) {
    if (e.field != field) continue;
    const ControlView* control = window().Control(e.control);
    if (!control) continue;
    std::string caption;
    if (control->kind == ControlKind::Check) {
      caption = control->text;
    } else if (int prompt = window().ControlNumber(control->label + ":PROMPT"); prompt != 0) {
      caption = window().Text(prompt);
    } else if (const ControlView* before = window().Control(e.control - 1);
               before && before->kind == ControlKind::Prompt) {
      caption = before->text;  // a prompt just before its entry, under another label
    }
    std::erase(caption, '&');
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' ')) caption.pop_back();
    if (!caption.empty()) return caption;
    std::string label = control->label;
    if (!label.empty() && label.front() == '?') label.erase(0, 1);
    if (!label.empty()) return label;
  }
  return "field " + std::to_string(field);
}

bool FormController::FormRecordChanged() { return primaryRecordFile_ && !primaryRecordFile_->FormEqualsSaved(savedRecord_); }

Severity FormController::WindowOnCloseRequest() {
  if (CurrentResponse() == Response::Completed || !primaryRecordFile_) return Severity::None;
  // A text the user typed and the field refused is an unsaved change too:
  // closing without a word would throw it away.
  if (CancelAction() != CancelPrompt::SaveRecord || (CurrentRequest() != Request::Insert && CurrentRequest() != Request::Change) ||
      (!FormRecordChanged() && !window().HoldsRefusedText()))
    return Severity::None;
  int answer =
      Errors()->ErrorAsk(MessageId::SaveRecord, Button::Yes | Button::No | Button::Cancel, Button::Cancel);
  if (answer == Button::No) return Severity::None;
  if (answer == Button::Yes)
    window().Post(EventCode::Accepted, OkControl());
  else
    window().Select(FirstField());
  return Severity::Notify;
}

void FormController::WindowTakeRecallCopy() {
  if (recallBuffer_ && recallCopy_) std::memcpy(recallCopy_, recallBuffer_, recallLength_);
}

void FormController::WindowRecallField(int control) {
  if (!recallBuffer_ || !recallCopy_) return;
  auto entry = std::find_if(recallControls_.begin(), recallControls_.end(), [&](const RecallEntry& e) { return e.control == control; });
  if (entry == recallControls_.end()) return;
  if (entry->field < 1 || entry->field > static_cast<int>(recallFields_.size())) return;
  const RecordFieldSpan& span = recallFields_[static_cast<std::size_t>(entry->field - 1)];
  if (span.offset + span.size > recallLength_) return;
  std::memcpy(recallBuffer_ + span.offset, recallCopy_ + span.offset, span.size);
  window().Display(control);
}

void FormController::WindowArmKeys() {
  WindowController::WindowArmKeys();
  if (RecallKey() != 0 && !recallControls_.empty()) {
    window().Alert(RecallKey());
    window().Alert(KeyCode::RecallAlternate);
  }
}

Severity FormController::ShutdownBegin() {
  for (UpdateFile& f : updateFiles_)
    if (f.saved != 0) f.file->FormRestoreBuffer(f.saved, /*restore=*/false);
  if (primaryRecordFile_ && savedRecord_ != 0) primaryRecordFile_->FormRestoreBuffer(savedRecord_, /*restore=*/false);
  return WindowController::ShutdownBegin();
}

Response FormController::WindowRun(Request request) {
  Response response = WindowController::WindowRun(request);
  return CurrentRequest() == Request::View ? Response::Cancelled : response;
}

}  // namespace quillora
