#pragma once
// The error reporter: raises the messages of its message table, fills
// their placeholders from the calling thread's saved error state, shows them
// as message boxes by severity and returns a severity code. One instance,
// AppErrorReporter(), is shared by every thread; every member may be called
// from any program thread. Boxes are shown on the calling thread, without the
// reporter's lock held.

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ErrorEntry.h"
#include "framework/ErrorStatus.h"
#include "framework/MessageId.h"
#include "framework/Severity.h"
#include "platform/base/Status.h"

namespace quillora {

// Resolves to the calling thread's own status.
using ErrorStatusSource = ErrorStatus& (*)();

class ErrorReporter {
 public:
  // A reporter whose ErrorInit loads the built-in message table.
  ErrorReporter();
  // A reporter whose ErrorInit loads `table`, a packed block as in
  // DefaultMessages.h (copied here).
  explicit ErrorReporter(std::span<const std::uint8_t> table);
  ErrorReporter(const ErrorReporter&) = delete;
  ErrorReporter& operator=(const ErrorReporter&) = delete;

  // Binds the per-thread status. The first successful call also loads the
  // message table in block order; later calls only rebind. Fails when the block
  // does not decode (the table then stays empty and every id is unknown).
  Status ErrorInit(ErrorStatusSource status = &ThreadErrorStatus);

  // Appends (calling thread's number, `name` without trailing blanks) to the
  // procedure-name list. Each procedure calls it first in its Init.
  void ErrorTrackProcedure(std::string_view name);
  // Removes the calling thread's latest entry, if it has one. Each procedure
  // calls it near the end of its Shutdown.
  void ErrorTrackProcedure();
  // The name in the calling thread's latest entry; empty when it has none.
  std::string CurrentProcedure() const;

  // Store `text`, trailing blanks removed and cut to 254, in the calling
  // thread's fileName, keyName or fieldName.
  void ErrorSetFile(std::string_view text);
  void ErrorSetKey(std::string_view text);
  void ErrorSetField(std::string_view text);

  // Copies the calling thread's LastError() into its savedErrorCode, savedError,
  // savedFileErrorCode and savedFileError (texts cut to 254).
  void ErrorSaveState();

  // Saves the error state, selects message `id` and shows it by its severity.
  // Returns 0 for an unknown id (nothing shown) or Severity::None; for a question
  // 0 on Yes and 4 on any other answer; 5 for a notify message. A fatal message
  // (Program or Fatal, as is a stored severity above 5) shows its box, then the
  // halt box with its title, then ends the program with exit code 0: on thread 1
  // the call does not return; on another thread the end is handed to thread 1
  // and it returns 3 (when thread 1 has already left its main code, it does not
  // return either).
  Severity ErrorRaise(MessageId id);
  // Stores `text` (trailing blanks removed, cut to 254) in messageText, then ErrorRaise(id).
  Severity ErrorRaiseWithMessage(MessageId id, std::string_view text);
  // Selects message `id` (without saving the error state) and shows it with
  // `buttons`, `defaultButton` and the question icon; returns the button
  // pressed (0 when the box was closed). An unknown id shows an empty box.
  int ErrorAsk(MessageId id, int buttons, int defaultButton);
  // A file manager's raise: saves the error state, sets fileName to `fileName`
  // (trailing blanks removed, cut to 254), then selects and shows message `id`
  // as ErrorRaise does, with the same result. The manager keeps `id` itself.
  Severity FileRaise(MessageId id, std::string_view fileName);

  // The calling thread's status, as the bound source resolves it.
  ErrorStatus& ThreadStatus() const;

 private:
  struct ProcedureEntry {
    int thread;
    std::string name;
  };

  void SelectMessage(ErrorStatus& status, MessageId id) const;
  std::string FilledText(const ErrorStatus& status) const;
  Severity ShowBySeverity(ErrorStatus& status);
  // Under critsect_: the last table entry with `id`, or null.
  const ErrorEntry* FindLocked(MessageId id) const;

  const std::vector<std::uint8_t> block_;  // the table ErrorInit loads; fixed

  // CRITSECT: held while the table or the procedure-name list is read or
  // changed, never while a box is shown.
  mutable std::mutex critsect_;
  bool loaded_ = false;                     // guarded by critsect_
  std::vector<ErrorEntry> table_;           // guarded by critsect_; fixed once loaded
  std::vector<ProcedureEntry> procedures_;  // guarded by critsect_; in the order added
  ErrorStatusSource status_ = &ThreadErrorStatus;  // guarded by critsect_
};

// The program's one error reporter, shared by every thread; lives for the whole run.
ErrorReporter& AppErrorReporter();

// Appended to the text of a fatal message before it is shown.
inline constexpr std::string_view kFatalMessageSuffix = "  Press OK to end this application";

}  // namespace quillora
