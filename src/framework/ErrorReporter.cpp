#include "framework/ErrorReporter.h"

#include "framework/DefaultMessages.h"
#include "framework/MessagePlaceholders.h"
#include "framework/StopAndHalt.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/display/Display.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

namespace {

// A fatal message ends the program with this code.
constexpr int kFatalExitCode = 0;

std::string SavedValue(std::string_view text) { return Cut(TrimRight(text), kSavedValueLimit); }

}  // namespace

ErrorReporter::ErrorReporter() : ErrorReporter(DefaultMessageBlock()) {}

ErrorReporter::ErrorReporter(std::span<const std::uint8_t> table) : block_(table.begin(), table.end()) {}

Status ErrorReporter::ErrorInit(ErrorStatusSource status) {
  std::lock_guard<std::mutex> lock(critsect_);
  if (status) status_ = status;
  if (loaded_) return Status::Ok();
  Result<std::vector<ErrorEntry>> decoded = DecodeMessageBlock(block_);
  if (!decoded.ok()) return decoded.status();
  table_ = std::move(decoded.value());
  loaded_ = true;
  return Status::Ok();
}

void ErrorReporter::ErrorTrackProcedure(std::string_view name) {
  std::lock_guard<std::mutex> lock(critsect_);
  procedures_.push_back(ProcedureEntry{ThreadNumber(), std::string(TrimRight(name))});
}

void ErrorReporter::ErrorTrackProcedure() {
  int self = ThreadNumber();
  std::lock_guard<std::mutex> lock(critsect_);
  for (auto it = procedures_.rbegin(); it != procedures_.rend(); ++it)
    if (it->thread == self) {
      procedures_.erase(std::next(it).base());
      return;
    }
}

std::string ErrorReporter::CurrentProcedure() const {
  int self = ThreadNumber();
  std::lock_guard<std::mutex> lock(critsect_);
  for (auto it = procedures_.rbegin(); it != procedures_.rend(); ++it)
    if (it->thread == self) return it->name;
  return {};
}

ErrorStatus& ErrorReporter::ThreadStatus() const {
  ErrorStatusSource source;
  {
    std::lock_guard<std::mutex> lock(critsect_);
    source = status_;
  }
  return source();
}

void ErrorReporter::ErrorSetFile(std::string_view text) { ThreadStatus().fileName = SavedValue(text); }
void ErrorReporter::ErrorSetKey(std::string_view text) { ThreadStatus().keyName = SavedValue(text); }
void ErrorReporter::ErrorSetField(std::string_view text) { ThreadStatus().fieldName = SavedValue(text); }

void ErrorReporter::ErrorSaveState() {
  ErrorStatus& status = ThreadStatus();
  LastRuntimeError last = LastError();
  status.savedErrorCode = last.code;
  status.savedError = Cut(last.text, kSavedValueLimit);
  status.savedFileErrorCode = Cut(last.storeCode, kSavedValueLimit);
  status.savedFileError = Cut(last.storeText, kSavedValueLimit);
}

Severity ErrorReporter::ErrorRaise(MessageId id) {
  ErrorSaveState();
  ErrorStatus& status = ThreadStatus();
  SelectMessage(status, id);
  return ShowBySeverity(status);
}

Severity ErrorReporter::ErrorRaiseWithMessage(MessageId id, std::string_view text) {
  ThreadStatus().messageText = SavedValue(text);
  return ErrorRaise(id);
}

int ErrorReporter::ErrorAsk(MessageId id, int buttons, int defaultButton) {
  ErrorStatus& status = ThreadStatus();
  SelectMessage(status, id);
  return CurrentDisplay().ShowMessage(MessageBoxRequest{status.selected.title, FilledText(status), buttons,
                                                        defaultButton, MessageIcon::Question});
}

Severity ErrorReporter::FileRaise(MessageId id, std::string_view fileName) {
  ErrorSaveState();
  ErrorStatus& status = ThreadStatus();
  status.fileName = SavedValue(fileName);
  SelectMessage(status, id);
  return ShowBySeverity(status);
}

const ErrorEntry* ErrorReporter::FindLocked(MessageId id) const {
  for (auto it = table_.rbegin(); it != table_.rend(); ++it)
    if (it->id == id) return &*it;
  return nullptr;
}

void ErrorReporter::SelectMessage(ErrorStatus& status, MessageId id) const {
  status.previousId = status.selected.id;
  std::lock_guard<std::mutex> lock(critsect_);
  const ErrorEntry* found = FindLocked(id);
  status.selected = found ? *found : ErrorEntry{};
}

std::string ErrorReporter::FilledText(const ErrorStatus& status) const {
  std::string previous;
  {
    std::lock_guard<std::mutex> lock(critsect_);
    if (const ErrorEntry* entry = FindLocked(status.previousId)) previous = entry->text;
  }
  return FillPlaceholders(status.selected.text, status, CurrentProcedure(), previous);
}

Severity ErrorReporter::ShowBySeverity(ErrorStatus& status) {
  const std::string title = status.selected.title;
  switch (status.selected.severity) {
    case Severity::None:
      return Severity::None;
    case Severity::User:
    case Severity::Cancel: {
      int answer = CurrentDisplay().ShowMessage(MessageBoxRequest{
          title, FilledText(status), Button::Yes | Button::No, Button::Yes, MessageIcon::Question});
      return answer == Button::Yes ? Severity::None : Severity::Cancel;
    }
    case Severity::Notify:
      CurrentDisplay().ShowMessage(
          MessageBoxRequest{title, FilledText(status), Button::Ok, Button::Ok, MessageIcon::Exclamation});
      return Severity::Notify;
    case Severity::Program:
    case Severity::Fatal:
      break;
  }
  // Program and Fatal (reading the table makes an unknown severity byte Fatal).
  CurrentDisplay().ShowMessage(MessageBoxRequest{title, FilledText(status) + std::string(kFatalMessageSuffix),
                                                 Button::Ok, Button::Ok, MessageIcon::Exclamation});
  HaltStatement(kFatalExitCode, title);
  return Severity::Fatal;
}

ErrorReporter& AppErrorReporter() {
  static ErrorReporter reporter;
  return reporter;
}

}  // namespace quillora
