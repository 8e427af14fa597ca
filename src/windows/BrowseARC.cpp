#include "windows/BrowseARC.h"

#include <memory>

#include "frame/NoteFiles.h"
#include "frame/ProcedureThreadEnds.h"
#include "frame/ThreadFiles.h"
#include "frame/ThreadManagers.h"
#include "framework/BrowseManager.h"
#include "framework/ContextHelp.h"
#include "framework/KeyLocator.h"
#include "framework/KeyScale.h"
#include "framework/ProcedureRunner.h"
#include "framework/QueryByExample.h"
#include "framework/QueryDialog.h"
#include "framework/WindowController.h"
#include "platform/expr/NameTable.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ThreadContext.h"
#include "reports/printnote1.h"
#include "windows/ListSetUp.h"
#include "windows/ThreadListView.h"
#include "windows/UpdateSNotes1.h"
#include "windows/WindowError.h"

namespace quillora {

namespace {

constexpr const char* kProcedure = "BrowseARC";

// Controls of resources/windows/BrowseARC.win.
constexpr int kPrint = 1;
constexpr int kList = 2;
constexpr int kInsert = 3;
constexpr int kChange = 4;
constexpr int kDelete = 5;
constexpr int kSelect = 8;
constexpr int kQuery = 9;
constexpr int kHelp = 10;
constexpr int kClose = 11;

// Procedures run through ArchiveWindow::WindowRunChild.
constexpr std::uint16_t kFormProcedure = 1;
constexpr std::uint16_t kReportProcedure = 2;
constexpr ChildProcedure kChildProcedures[] = {
    {kFormProcedure, &UpdateSNotes1Core},
    {kReportProcedure, &printnote1Core},
};

struct QueryField {
  const char* picture;
  const char* title;
  const char* expression;
  // The dialog edits the item's values in its own picture. A date item's
  // must be: typed as plain text, the date reached the filter as the text
  // typed ("(UPPER(ARC:NOTEDATE) >= 03/01/2009)"), which cannot be read as a
  // date, so no date criterion worked. In the date picture it is kept as
  // the day number, as the main list's are.
  bool forceEditPicture;
};
constexpr QueryField kQueryFields[] = {
    {"@s20", "Topic", "UPPER(arc:TOPIC)", false},
    {"@D17", "Note Date", "UPPER(arc:NOTEDATE)", true},
    {"@D17", "Reminder Date", "UPPER(arc:REMINDERDATE)", true},
    {"@s40", "Memo", "UPPER(arc:MAINMEMO)", false},
};

// The archive list's view on one thread, on that thread's copy of the archive file.
struct ArchiveList {};
using ArchiveListView = ThreadListView<ArchiveList>;

class ArchiveBrowser : public BrowseManager {
 public:
  ArchiveBrowser() {
    SetPopupShown(true);
    SetFormItemsInPopup(true);
  }
  // The browse of the archive list: the select button hidden while not
  // selecting, then the view, then the add, change and delete buttons.
  void Init(int listControl, RecordView& view, RecordFile& file, const NameScope& names, WindowController& window) {
    SetSelectButton(kSelect, true);
    BrowseInit(listControl, view, file, names, window);
    SetFormButtons(kInsert, kChange, kDelete);
  }
};

class ArchiveWindow : public WindowController {
 public:
  ArchiveWindow(Window& window, RelationManager& archive, RecordView& view)
      : WindowController(window), archive_(archive), view_(view) {}

  Severity WindowInit() override {
    if (Severity r = InitBegin(kProcedure, kPrint); r != Severity::None) return r;
    AddCloseButton(kClose);
    archive_.RelationOpen();
    SetFilesOpened(true);
    FileStructure& archive = Archive();
    // The names filter and query texts use: "ARC:<field>".
    AddListNames(names_, ArchiveLayout(), "ARC", archive.buffer());
    browser_.Init(kList, view_, archive.file(), names_, *this);
    InitOpen(/*withResizer=*/true);
    InitListQuery(query_, dialog_);
    DefineOrder();
    browser_.SetQuery(kQuery, query_);
    for (const QueryField& f : kQueryFields)
      query_.QueryDefineField(f.expression, f.title, f.picture, f.forceEditPicture);
    browser_.SetFormProcedure(kFormProcedure);
    browser_.SetPrintProcedure(kPrint, kReportProcedure);
    WindowArmKeys();
    InitHelp(HelpTopics::WindowAndControls);  // "BrowseNotes.htm" and the control topics
    return Severity::None;
  }

  Severity WindowShutdown() override {
    if (Severity r = ShutdownBegin(); r != Severity::None) return r;
    if (FilesOpened()) archive_.RelationClose();
    ShutdownEnd();
    return Severity::None;
  }

  Response WindowRunChild(std::uint16_t number, Request request) override {
    return CallChildProcedure(kChildProcedures, number, request);
  }

  Severity WindowOnAccepted() override {
    Severity result = WindowController::WindowOnAccepted();
    if (CurrentEvent().control == kHelp) {
      WindowUpdate();
      if (!browser_.Rows().empty()) browser_.BrowseFetchHighlighted();
      if (ContextHelp* help = Help()) help->HelpShowTopic("", /*windowTopic=*/1);
    }
    return result;
  }

 private:
  // The one order: ARC:SNOT with its step object and its key-press locator
  // on ARC:REMINDER; the five column pairs.
  void DefineOrder() {
    step_.KeyScaleInit(KeyScaleUpper, KeyScaleCharacterSetMode);
    browser_.BrowseDefineOrder(&step_, archive_key::kSnot);
    locator_.SetCaseInsensitive(true);
    browser_.BrowseAttachLocator(locator_, 0);
    browser_.BrowseMapColumn(note_field::kReminderDate, 1, "@D17B");
    browser_.BrowseMapColumn(note_field::kNoteDate, 2, "@d17");
    browser_.BrowseMapColumn(note_field::kTopic, 3, "@s60");
    browser_.BrowseMapColumn(note_field::kMainMemo, 4, "@s255");
    browser_.BrowseMapColumn(note_field::kReminder, 0);
  }

  RelationManager& archive_;
  RecordView& view_;
  NameTable names_;
  ArchiveBrowser browser_;
  QueryByExample query_;
  QueryDialog dialog_;
  KeyLocator locator_;
  KeyScale step_;
};

}  // namespace

Response BrowseARCCore(Request request) {
  ThreadContext* context = ThreadContext::Current();
  if (!context) return Response::Cancelled;
  ArchiveListView& local = context->Local<ArchiveListView>();
  local.used = true;
  AddProcedureModuleThreadEnd(&BrowseARCProcedureModuleThreadEnd);  // once per program
  const ProcedureWindow steps{.description = kProcedure,
                              .errorCaption = kWindowErrorCaption,
                              .missing = RelateArchive() ? "" : kNoteFilesNotSetUp};
  return RunProcedureWindow(steps, [&local, request](Window& window) {
    local.view = std::make_unique<RecordView>(Archive().file());
    Response response;
    {
      ArchiveWindow controller(window, *RelateArchive(), *local.view);
      response = controller.WindowRun(request);
    }
    local.view.reset();
    return response;
  });
}

void BrowseARC() { RunProcedure(&BrowseARCCore); }

void BrowseARCProcedureModuleThreadEnd() { ArchiveListView::CloseOnThreadEnd(); }

}  // namespace quillora
