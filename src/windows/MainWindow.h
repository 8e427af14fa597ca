#pragma once
// The main list's window manager: the notes in four views chosen by tabs
// (Notes Only, Current Reminders, Done Items, Everything), the topic locator
// and lookup, the query, and the window's own commands (About, Email
// Support, Help, View Archive, Print Find By's; the display carries out Printer Setup). Belongs to
// thread 1, like everything it runs on its own thread.

#include <cstdint>

#include "framework/EntryKeyLocator.h"
#include "framework/KeyScale.h"
#include "framework/QueryDialog.h"
#include "framework/WindowController.h"
#include "platform/expr/NameTable.h"
#include "platform/store/RecordFile.h"
#include "windows/NoteBrowser.h"
#include "windows/NoteQuery.h"

namespace quillora {

class FileStructure;
class RecordView;
class SnotesRelationManager;

// The support mailbox that "Email Support" writes to.
inline constexpr const char* kSupportMailTarget = "mailto:support@quillora.invalid?subject=QVX4";
inline constexpr const char* kNoQueryToPrint = "No query string to print, Please run query First.";

// Procedures the main list runs through WindowRunChild.
inline constexpr std::uint16_t kMainLookupProcedure = 1;  // Main, selecting
inline constexpr std::uint16_t kNoteFormProcedure = 2;    // UpdateSNotes
inline constexpr std::uint16_t kNotePrintProcedure = 3;   // printnote

class MainWindow : public WindowController {
 public:
  // Requires: `window` is built from the "Main" description; the thread's
  // notes structures, relation manager and `view` outlive the controller.
  MainWindow(Window& window, FileStructure& notes, SnotesRelationManager& relation, RecordView& view);

  Severity WindowInit() override;
  Severity WindowShutdown() override;
  Response WindowRunChild(std::uint16_t number, Request request) override;
  Severity WindowOnAccepted() override;
  Severity WindowOnFieldEvent() override { return WindowController::WindowOnFieldEvent(); }
  Severity WindowOnSelected() override;
  Severity WindowOnWindowEvent() override;

 private:
  void DefineViews();
  // The window's update before a command: the components brought up to date
  // and the highlighted note read whole into the record buffer.
  void UpdateForCommand();
  Severity LookUpTopic();
  void PrintFindBys();

  FileStructure& notes_;
  SnotesRelationManager& relation_;
  RecordView& view_;
  NameTable names_;
  NoteBrowser browser_;
  NoteQuery query_;
  QueryDialog dialog_;
  EntryKeyLocator notesOnlyLocator_;
  EntryKeyLocator everythingLocator_;
  KeyScale step_;
};

}  // namespace quillora
