#pragma once
// The main list's browse: picks its sort order from the chosen tab and marks
// the rows of notes whose reminder is due. Belongs to the main list's thread.

#include "framework/BrowseManager.h"

namespace quillora {

// The reminder mark's place in the list's icon list ("~mark.ico").
inline constexpr int kReminderMarkIcon = 1;
// A reminder is due up to this many days ahead.
inline constexpr int kReminderDaysAhead = 3;

// Whether a note with `reminderDate` shows the mark on `today`: a reminder
// date is set and not later than today plus three days.
bool ReminderDue(DayNumber reminderDate, DayNumber today);

class NoteBrowser : public BrowseManager {
 public:
  // The sheet whose chosen tab picks the order, and the tabs of orders 1 to 3
  // (any other tab gives order 4).
  struct Tabs {
    int sheet;
    int order1;
    int order2;
    int order3;
  };

  // Sets the select button (hidden while not selecting), then BrowseInit, then
  // the add, change and delete buttons. Requires: all outlive the browse.
  void Init(int listControl, RecordView& view, RecordFile& file, const NameScope& names, WindowController& window,
            Tabs tabs, int select, int insert, int change, int del);

  // BrowseLoadRows unchanged.
  int BrowseLoadRows(FillDirection direction) override { return BrowseManager::BrowseLoadRows(direction); }
  // The chosen tab's order, selected with `force`.
  void BrowseReapplyOrder(bool force) override;
  // The column pairs, then the reminder mark in the first pair's cell.
  void BrowseFillRow(BrowseRow& row) override;
  // A new note as the notes file's manager primes it (DONE "N"); false when
  // the thread has no manager or priming failed.
  bool BrowsePrimeRecord() override;

 private:
  Tabs tabs_{};
};

}  // namespace quillora
