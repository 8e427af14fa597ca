#include "windows/MainWindow.h"

#include "frame/FileStructure.h"
#include "frame/ProgramMain.h"
#include "frame/NoteFiles.h"
#include "frame/SavedQueryFilter.h"
#include "frame/SnotesFileManager.h"
#include "frame/SnotesRelationManager.h"
#include "frame/ThreadManagers.h"
#include "framework/ContextHelp.h"
#include "framework/ProcedureRunner.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/display/Display.h"
#include "platform/display/MessageBox.h"
#include "platform/store/RecordView.h"
#include "platform/thread/ProgramRuntime.h"
#include "reports/MultiNote.h"
#include "reports/printnote.h"
#include "windows/BrowseARC.h"
#include "windows/Main.h"
#include "windows/MainCommandLine.h"
#include "windows/UpdateSNotes.h"
#include "windows/ListSetUp.h"
#include "windows/about.h"

namespace quillora {

namespace {

constexpr const char* kProcedure = "Main";
constexpr std::size_t kThreadStack = 25000;

// Controls of resources/windows/Main.win.
constexpr int kAbout = 4;
constexpr int kEmailSupport = 5;
constexpr int kSheet = 6;
constexpr int kNotesOnlyTab = 7;
constexpr int kSelect = 8;
constexpr int kCurrentRemindersTab = 9;
constexpr int kDoneItemsTab = 10;
constexpr int kEverythingTab = 11;
constexpr int kTopicEntry = 13;
constexpr int kList = 14;
constexpr int kInsert = 15;
constexpr int kChange = 16;
constexpr int kHelp = 17;
constexpr int kClose = 18;
constexpr int kPrint = 20;
constexpr int kDelete = 21;
constexpr int kViewArchive = 22;
constexpr int kQuery = 23;
constexpr int kPrintFindBys = 24;

// The four views, in tab order.
constexpr const char* kNotesOnlyFilter = "(sno:done ='N' and sno:reminderdate='')";
constexpr const char* kCurrentRemindersFilter =
    "(sno:reminderdate <= today()+3 and sno:reminderdate > '' and sno:done='N')";
constexpr const char* kDoneItemsFilter = "(sno:done='Y')";
constexpr const char* kDoneItemsOrder = "-sno:notedate";
constexpr const char* kEverythingOrder = "sno:NOTEDATE";

// The procedures the main list runs through WindowRunChild, by number.
constexpr ChildProcedure kChildProcedures[] = {
    {kMainLookupProcedure, &MainCore},
    {kNoteFormProcedure, &UpdateSNotesCore},
    {kNotePrintProcedure, &printnoteCore},
};

}  // namespace

MainWindow::MainWindow(Window& window, FileStructure& notes, SnotesRelationManager& relation, RecordView& view)
    : WindowController(window), notes_(notes), relation_(relation), view_(view) {
  browser_.SetPopupShown(true);
  browser_.SetFormItemsInPopup(true);
}

Severity MainWindow::WindowInit() {
  if (Severity r = InitBegin(kProcedure, kEmailSupport); r != Severity::None) return r;
  WindowAddButtonAction(kClose, Response::Completed);
  relation_.RelationOpen();
  SetFilesOpened(true);
  // "SNO:<field>" for each field of the thread's notes record buffer; dates
  // are their day numbers (0 = none), so "sno:reminderdate=''" holds for none.
  AddListNames(names_, SnotesLayout(), "SNO", notes_.buffer());
  browser_.Init(kList, view_, notes_.file(), names_, *this,
                NoteBrowser::Tabs{kSheet, kNotesOnlyTab, kCurrentRemindersTab, kDoneItemsTab}, kSelect, kInsert,
                kChange, kDelete);
  InitOpen(/*withResizer=*/true);
  InitListQuery(query_, dialog_);
  DefineViews();
  browser_.BrowseMakeIndexes();
  browser_.SetQuery(kQuery, query_);
  query_.DefineNoteItems();
  browser_.SetFormProcedure(kNoteFormProcedure);
  browser_.SetPrintProcedure(kPrint, kNotePrintProcedure);
  WindowArmKeys();
  InitHelp(HelpTopics::WindowAndControls);  // "Main.htm" and the ten control topics
  return Severity::None;
}

void MainWindow::DefineViews() {
  // Notes Only: not done, no reminder date; located by the archive flag.
  browser_.BrowseDefineOrder(nullptr, snotes_key::kSnot);
  browser_.ViewSetFilter(kNotesOnlyFilter);
  browser_.BrowseAttachLocator(notesOnlyLocator_, kTopicEntry);
  // Current Reminders: not done, reminder date up to three days ahead, by note date.
  browser_.BrowseDefineOrder(nullptr, snotes_key::kAllNotes);
  browser_.ViewSetFilter(kCurrentRemindersFilter);
  // Done Items: by reminder date, newest note first.
  browser_.BrowseDefineOrder(nullptr, snotes_key::kDonYet);
  browser_.ViewSetFilter(kDoneItemsFilter);
  browser_.ViewAppendOrder(kDoneItemsOrder);
  // Everything: by topic and note date, with the thumb's step object.
  step_.KeyScaleInit(KeyScaleUpper, KeyScaleCharacterSetMode);
  browser_.BrowseDefineOrder(&step_, snotes_key::kMainKey);
  browser_.ViewAppendOrder(kEverythingOrder);
  browser_.BrowseAttachLocator(everythingLocator_, kTopicEntry);
  // The rows: the reminder date (with the mark), note date, topic, memo; done and archive flag kept.
  browser_.BrowseMapColumn(note_field::kReminderDate, 1, "@D17B");
  browser_.BrowseMapColumn(note_field::kNoteDate, 2, "@d17");
  browser_.BrowseMapColumn(note_field::kTopic, 3, "@s60");
  browser_.BrowseMapColumn(note_field::kMainMemo, 4, "@s255");
  browser_.BrowseMapColumn(note_field::kDone, 0);
  browser_.BrowseMapColumn(note_field::kReminder, 0);
}

Severity MainWindow::WindowShutdown() {
  if (Severity r = ShutdownBegin(); r != Severity::None) return r;
  if (FilesOpened()) relation_.RelationClose();
  ShutdownEnd();
  return Severity::None;
}

Response MainWindow::WindowRunChild(std::uint16_t number, Request request) {
  return CallChildProcedure(kChildProcedures, number, request);
}

void MainWindow::UpdateForCommand() {
  WindowUpdate();
  if (!browser_.Rows().empty()) browser_.BrowseFetchHighlighted();
}

Severity MainWindow::WindowOnAccepted() {
  const Severity result = WindowController::WindowOnAccepted();
  switch (CurrentEvent().control) {
    case kAbout:
      UpdateForCommand();
      StartThread(about, kThreadStack);
      WindowReset(false);
      break;
    case kEmailSupport:
      UpdateForCommand();
      ShellOpen(window().Id(), kSupportMailTarget);
      break;
    case kHelp:
      UpdateForCommand();
      if (ContextHelp* help = Help()) help->HelpShowTopic("", /*windowTopic=*/1);
      break;
    case kViewArchive:
      UpdateForCommand();
      StartThread(BrowseARC, kThreadStack);
      WindowReset(false);
      break;
    case kPrintFindBys:
      UpdateForCommand();
      PrintFindBys();
      break;
    case kTopicEntry:
      if (Severity r = LookUpTopic(); r != Severity::None) return r;
      WindowReset(true);
      break;
    default: break;
  }
  return result;
}

// The entry's lookup: the highlighted note is fetched again by its key; only
// when another station removed it, or changed its key, does a second main
// list open for the user to choose a note by double-click.
Severity MainWindow::LookUpTopic() {
  const NoteRecord& note = notes_.record();
  if (FieldText(note.TOPIC).empty()) return Severity::None;
  SnotesFileManager* file = AccessSnotes();
  if (!file || file->FileTryFetch(snotes_key::kSnot) == Severity::None) return Severity::None;
  if (WindowRunChild(kMainLookupProcedure, Request::Select) == Response::Completed) return Severity::None;
  window().Select(kTopicEntry);
  return Severity::Notify;
}

void MainWindow::PrintFindBys() {
  if (SavedQueryFilter().find_first_not_of(' ') != std::string::npos) {
    CallProcedure(&MultiNoteCore, Request::None);
    return;
  }
  MessageBoxRequest box;
  box.caption = "Print Find By's";
  box.text = kNoQueryToPrint;
  box.buttons = Button::Ok;
  box.defaultButton = Button::Ok;
  box.icon = MessageIcon::Exclamation;
  CurrentDisplay().ShowMessage(box);
}

Severity MainWindow::WindowOnSelected() {
  const Severity result = WindowController::WindowOnSelected();
  if (CurrentEvent().control == kPrintFindBys) SetSavedQueryFilter(browser_.ViewJoinedFilter());
  return result;
}

Severity MainWindow::WindowOnWindowEvent() {
  const Severity result = WindowController::WindowOnWindowEvent();
  if (CurrentEvent().code == EventCode::OpenWindow) {
    window().SetSelected(kSheet, OpensOnCurrentReminders(ProgramParameters()) ? kCurrentRemindersTab : kEverythingTab);
    WindowReset(false);
  }
  return result;
}

}  // namespace quillora
