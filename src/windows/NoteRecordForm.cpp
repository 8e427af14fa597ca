#include "windows/NoteRecordForm.h"

#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "frame/ThreadManagers.h"
#include "framework/ProcedureRunner.h"
#include "framework/RelationManager.h"
#include "platform/base/Clock.h"
#include "platform/event/KeyCode.h"
#include "windows/WindowError.h"

namespace quillora {

namespace {

std::vector<RecordFieldSpan> NoteFieldSpans() {
  return {{offsetof(NoteRecord, TOPIC), sizeof(NoteRecord::TOPIC)},
          {offsetof(NoteRecord, REMINDER), sizeof(NoteRecord::REMINDER)},
          {offsetof(NoteRecord, NOTEDATE), sizeof(NoteRecord::NOTEDATE)},
          {offsetof(NoteRecord, REMINDERDATE), sizeof(NoteRecord::REMINDERDATE)},
          {offsetof(NoteRecord, MAINMEMO), sizeof(NoteRecord::MAINMEMO)},
          {offsetof(NoteRecord, DONE), sizeof(NoteRecord::DONE)},
          {offsetof(NoteRecord, URL), sizeof(NoteRecord::URL)},
          {offsetof(NoteRecord, EMAILADDRESS), sizeof(NoteRecord::EMAILADDRESS)}};
}

}  // namespace

NoteRecordForm::NoteRecordForm(Window& window, FileStructure& file, RelationManager& primary, RelationManager& notes,
                               RelationManager& archive)
    : FormController(window),
      note_(file.record()),
      file_(file),
      primary_(primary),
      notes_(notes),
      archive_(archive),
      primaryFile_(primary) {}

Severity NoteRecordForm::SetUpNoteForm(NoteRecord& recallCopy, std::initializer_list<RecallEntry> recall,
                                  int cancelControl, int okControl) {
  SetRecallKey(KeyCode::Recall);
  WindowSetRecallBuffer(file_.buffer(), NoteFieldSpans(), kNoteRecordSize, reinterpret_cast<char*>(&recallCopy));
  for (const RecallEntry& e : recall) WindowAddRecallField(e.control, e.field);
  WindowAddFormFile(primaryFile_);
  WindowAddButtonAction(cancelControl, Response::Cancelled);
  archive_.RelationOpen();
  notes_.RelationOpen();
  SetFilesOpened(true);
  SetPrimaryFile(&primary_);
  SetPrimaryRecordFile(primaryFile_);
  if (FormSetUpByRequest(okControl) != Severity::None) return Severity::Notify;
  return Severity::None;
}

Severity NoteRecordForm::WindowShutdown() {
  if (Severity r = ShutdownBegin(); r != Severity::None) return r;
  if (FilesOpened()) {
    archive_.RelationClose();
    notes_.RelationClose();
  }
  ShutdownEnd();
  return Severity::None;
}

void NoteRecordForm::ShowTitleByRequest() {
  title_ = CurrentRequest() == Request::View     ? "View Record"
           : CurrentRequest() == Request::Insert ? "Adding a Notes Record"
           : CurrentRequest() == Request::Change ? "Changing a Notes Record"
                                      : "";
  window().SetTitle(title_);
}

void NoteRecordForm::FillBlankNoteDate() {
  if (DayFromStorage(note_.NOTEDATE) != kNoDate) return;
  note_.NOTEDATE = StorageFromDay(CurrentClock().Today());
  window().Display();
}

std::shared_ptr<UseBinding> NoteRecordForm::BindDate(DateStorage* field) {
  return BindFunctions([field] { return std::to_string(DayFromStorage(*field)); },
                       [field](const std::string& value) {
                         *field = StorageFromDay(static_cast<DayNumber>(std::strtol(value.c_str(), nullptr, 10)));
                       });
}

Response RunNoteFormProcedure(const char* procedure, const NoteFormRun& run) {
  const ProcedureWindow steps{.description = procedure,
                              .errorCaption = kWindowErrorCaption,
                              .missing = RelateSnotes() && RelateArchive() ? "" : kNoteFilesNotSetUp};
  // The form is gone before its window closes.
  return RunProcedureWindow(steps, [&run](Window& window) { return run(window, *RelateSnotes(), *RelateArchive()); });
}

}  // namespace quillora
