#pragma once
// The record form: a window procedure that shows one record of its primary
// file and serves one request (insert, change, delete or view). On top of the
// window cycle it prepares the record by the request, completes OK by writing
// the record, asks "Save Record" when a close would lose changes, restores a
// field from the recall copy on the recall key, and leaves Response::Completed
// or Response::Cancelled. A form belongs to the thread of its procedure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/WindowController.h"

namespace quillora {

// What a record form asks of a file: the record operations of the file's
// file manager and relation manager on the thread's record buffer. Each
// operation shows its own messages; results are those of the managers.
class FormRecordFile {
 public:
  virtual ~FormRecordFile() = default;
  // Makes the file ready for record use; a severity code.
  virtual Severity FormReady() = 0;
  // Saves the record buffer; the copy's number (never 0).
  virtual std::uint16_t FormSaveBuffer() = 0;
  // Puts copy `number` back when `restore`; drops it either way; `number` becomes 0.
  virtual void FormRestoreBuffer(std::uint16_t& number, bool restore) = 0;
  // True when the record buffer equals copy `number` byte for byte.
  virtual bool FormEqualsSaved(std::uint16_t number) = 0;
  // Adds the buffer as a new record: 0 added; otherwise not added (message shown).
  virtual Severity FormInsert() = 0;
  // Rewrites the current record: 0 written; 5 not written after
  // MessageId::ChangedByAnotherStation(Recall) or TransactionCancelled (after
  // the first two the buffer holds the stored version); any other: not
  // written after its message, the caller may offer to try again.
  virtual Severity FormUpdate(bool fromForm) = 0;
  // Deletes the current record (asking "Confirm Delete" when `ask`): 0
  // deleted; 4 declined; 5 not deleted (MessageId::RecordNotDeleted and
  // RecordDeleteError shown).
  virtual Severity FormDelete(bool ask) = 0;
  // The fields (1-based, in record order) that a rewrite now would replace
  // although the buffer never showed their stored text whole (characters
  // shown as "?", text longer than the field). Empty when there are none or
  // the stored record cannot be read (the rewrite then says why). No message.
  virtual std::vector<int> FormFieldsNotShownInFull() = 0;
  // Puts field `field`'s stored text back into the buffer as it reads, so
  // that the rewrite leaves it as stored.
  virtual void FormKeepStoredField(int field) = 0;
};

// A field of a record buffer: where it starts and how many bytes it takes.
struct RecordFieldSpan {
  std::size_t offset = 0;
  std::size_t size = 0;
};

class FormController : public WindowController {
 public:
  struct RecallEntry {
    int control;
    int field;  // 1-based, in the record's field order
  };
  struct UpdateFile {
    FormRecordFile* file;
    std::uint16_t saved;
  };

  explicit FormController(Window& window);

  // The primary file's record operations (not owned); PrimaryFile() stays the
  // relation manager where the caller has one.
  void SetPrimaryRecordFile(FormRecordFile& file) { primaryRecordFile_ = &file; }

  // --- Set-up, after InitBegin and before the window opens ---
  // Makes `buffer` (its fields `fields`, `length` bytes) and `copy`, a buffer of
  // the same layout that outlives the form, the recall record. Not owned.
  void WindowSetRecallBuffer(char* buffer, std::vector<RecordFieldSpan> fields, std::size_t length, char* copy);
  void WindowAddRecallField(int control, int field);
  void WindowAddFormFile(FormRecordFile& file);
  // Init's step by request: a view stays open on every completion, asks
  // nothing on cancel and has no OK control; any other request closes on a
  // completed change and gets OK control `okControl`, then
  // WindowPrimeUpdate. Severity::Notify when the preparation finished the
  // request (the window must not open), else Severity::None.
  Severity FormSetUpByRequest(int okControl);

  // --- Form operations ---
  // Ready the primary file, save the update files' buffers, prepare by the current request
  // (a delete runs here), take a saved copy of the primary record. 0 = open the window; 3 = finished.
  Severity WindowPrimeUpdate() override;
  // The recall copy, then the insert or change completion.
  Severity WindowOnCompleted() override;
  // Adds the record; Severity::Notify when the form stays open.
  Severity WindowCompleteInsert() override;
  // Writes the changed record (nothing when unchanged), with
  // MessageId::RecordUpdateError on failure; Severity::Notify when the form
  // stays open. A changed field whose stored text the form never showed whole
  // is named first, and the user keeps that text (Yes), replaces it (No) or
  // goes back to the form (Cancel).
  Severity WindowCompleteChange() override;
  // 0 closes; Severity::Notify keeps the window open ("Save Record" answered
  // Yes or Cancel). "Save Record" is asked when the record differs from its
  // saved copy or a control holds text its field refused.
  Severity WindowOnCloseRequest() override;
  // Restores the field of recall control `control` from the recall copy.
  void WindowRecallField(int control) override;
  // The components' keys, and the recall key on the window.
  void WindowArmKeys() override;
  // Starts Shutdown for a form (hides the window's own): the saved
  // copies of the update files and of the primary record are released without
  // being put back, then the base shut-down and the geometry.
  Severity ShutdownBegin();
  // The base run; a view request always answers Response::Cancelled.
  Response WindowRun(Request request) override;
  // The recall copy receives the whole record buffer.
  void WindowTakeRecallCopy();

  // True when the primary record differs from its saved copy.
  bool FormRecordChanged();

 private:
  // Asks about each changed field whose stored text was never shown whole;
  // false when the user chose to go back to the form.
  bool ConfirmStoredTextReplaced();
  // The name the window gives record field `field` (1-based): the caption of
  // its check box or the prompt of its entry, else its control's label.
  std::string FieldCaption(int field) const;

  std::vector<UpdateFile> updateFiles_;
  std::vector<RecallEntry> recallControls_;
  FormRecordFile* primaryRecordFile_ = nullptr;
  std::uint16_t savedRecord_ = 0;  // the primary record as the window opened with it
  char* recallBuffer_ = nullptr;
  char* recallCopy_ = nullptr;
  std::size_t recallLength_ = 0;
  std::vector<RecordFieldSpan> recallFields_;
};

}  // namespace quillora
