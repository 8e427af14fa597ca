#include "windows/NoteBrowser.h"

#include "frame/NoteRecord.h"
#include "frame/SnotesFileManager.h"
#include "frame/ThreadManagers.h"
#include "framework/Severity.h"
#include "platform/base/Clock.h"
#include "platform/store/RecordFile.h"
#include "platform/ui/Window.h"

namespace quillora {

bool ReminderDue(DayNumber reminderDate, DayNumber today) {
  return reminderDate > 0 && reminderDate <= today + kReminderDaysAhead;
}

void NoteBrowser::Init(int listControl, RecordView& view, RecordFile& file, const NameScope& names,
                       WindowController& window, Tabs tabs, int select, int insert, int change, int del) {
  tabs_ = tabs;
  SetSelectButton(select, true);
  BrowseInit(listControl, view, file, names, window);
  SetFormButtons(insert, change, del);
}

void NoteBrowser::BrowseReapplyOrder(bool force) {
  const ControlView* sheet = OwnerWindow() ? OwnerWindow()->Control(tabs_.sheet) : nullptr;
  const int tab = sheet ? sheet->selected : 0;
  const int order = tab == tabs_.order1 ? 1 : tab == tabs_.order2 ? 2 : tab == tabs_.order3 ? 3 : 4;
  BrowseSelectOrder(order, force);
}

void NoteBrowser::BrowseFillRow(BrowseRow& row) {
  BrowseManager::BrowseFillRow(row);
  const auto& note = *reinterpret_cast<const NoteRecord*>(file_->buffer());
  // The reminder date is the first column pair: its cell carries the mark.
  if (!row.icons.empty())
    row.icons[0] = ReminderDue(DayFromStorage(note.REMINDERDATE), CurrentClock().Today()) ? kReminderMarkIcon : 0;
}

bool NoteBrowser::BrowsePrimeRecord() {
  SnotesFileManager* notes = AccessSnotes();
  return notes && notes->FilePrimeRecord() == Severity::None;
}

}  // namespace quillora
