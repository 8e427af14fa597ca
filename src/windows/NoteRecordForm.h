#pragma once
// What the note form and the archived-note form share: a record form over one
// of the thread's two note files (notes or archive) that opens both files'
// relations, recalls fields from a per-thread copy of its record, titles its
// window by the request and fills a blank note date with today. A form
// belongs to the thread of its procedure.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "frame/FileStructure.h"
#include "frame/NoteRecord.h"
#include "framework/FormController.h"
#include "framework/RelationFormFile.h"
#include "platform/ui/UseBinding.h"

namespace quillora {

class RelationManager;

// The recall record of note form `Form`: one per form and thread, shared by
// every run of that form on it, cleared the first time the form runs there.
template <class Form>
struct NoteRecallCopy {
  NoteRecallCopy() { ClearRecord(record); }
  NoteRecord record;
};

class NoteRecordForm : public FormController {
 public:
  // A form on `file`'s record buffer whose primary relation is `primary`
  // (one of `notes` and `archive`). Nothing is owned; all outlive the form.
  NoteRecordForm(Window& window, FileStructure& file, RelationManager& primary, RelationManager& notes,
                 RelationManager& archive);

  // Closes both relations when the set-up opened them, then the form's shut-down.
  Severity WindowShutdown() override;

 protected:
  // Init's shared steps after InitBegin: the recall key, `recallCopy` as the
  // recall record with the controls `recall`, the primary file as form file,
  // `cancelControl` cancelling, both relations opened, then the set-up by
  // request with OK control `okControl`. Severity::Notify when the request is
  // finished (the window must not open), else Severity::None.
  Severity SetUpNoteForm(NoteRecord& recallCopy, std::initializer_list<RecallEntry> recall, int cancelControl,
                    int okControl);
  // "View Record", "Adding a Notes Record" or "Changing a Notes Record" by
  // the current request (blank for any other) as the form's and the window's title.
  void ShowTitleByRequest();
  // A blank note date becomes today and the window shows it; else nothing.
  void FillBlankNoteDate();
  // A date field as its day number, for a date control.
  static std::shared_ptr<UseBinding> BindDate(DateStorage* field);

  NoteRecord& note_;

 private:
  FileStructure& file_;
  RelationManager& primary_;
  RelationManager& notes_;
  RelationManager& archive_;
  RelationFormFile primaryFile_;
  std::string title_;  // FormTitle
};

// A note form's procedure core: builds window `procedure` and has `run` run
// the form on it with the thread's notes and archive relations; answers the
// run's response. A window that cannot be built, or missing relations, show
// a "Window Error" box and answer Response::Cancelled.
using NoteFormRun = std::function<Response(Window& window, RelationManager& notes, RelationManager& archive)>;
Response RunNoteFormProcedure(const char* procedure, const NoteFormRun& run);

}  // namespace quillora
