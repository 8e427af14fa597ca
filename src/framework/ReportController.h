#pragma once
// The window manager of a report run: its window is the run's progress
// window. The run reads its records with a RecordProcessor on timer events,
// in cycles whose size adapts to a time slice, prints a band per record into
// a Report whose pages gather in a PageQueue, and at the end shows the pages
// in a PagePreview and prints them when the user asks. Belongs to the
// report's thread.
//
// A run ends in one of three ways: completed (the records ran out after at
// least one was read: the response Response::Completed, the preview shown),
// empty (no record at all: MessageId::NoRecords, Response::Cancelled) or
// cancelled (the Cancel button, or a failure to read a record or to write a
// page: Response::Cancelled, no preview, the pages written so far deleted,
// nothing printed).
//
// A run may keep its progress window off the screen for a while
// (DeferProgressWindow): the run goes on on its timer events and the window
// appears only once the run has lasted that many seconds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/WindowController.h"

namespace quillora {

class PagePreview;
class PageQueue;
class RecordProcessor;
class Report;

// Hundredths of a second in a day: time of day is counted from midnight.
inline constexpr int kHundredthsPerDay = 24 * 60 * 60 * 100;

class ReportController : public WindowController {
 public:
  explicit ReportController(Window& progressWindow);
  ~ReportController() override;

  // --- The run's settings, set by the report procedures ---
  // Keeps the progress window off the screen for its first `seconds` of
  // the run; 0 shows it from the start.
  void DeferProgressWindow(std::uint16_t seconds) { deferSeconds_ = seconds; }
  // Whether the wait cursor is up while the progress window is kept hidden.
  void SetWaitCursorWhileHidden(bool on) { waitCursorWhileHidden_ = on; }
  // The records one cycle takes; the run doubles or halves it as cycles
  // take well under or well over their time.
  std::int32_t RecordsPerCycle() const { return recordsPerCycle_; }
  void SetRecordsPerCycle(std::int32_t records) { recordsPerCycle_ = records; }
  // Whether the view reads ahead as many records as a cycle takes.
  bool ReadsAheadByCycle() const { return readAheadByCycle_; }
  void SetReadAheadByCycle(bool on) { readAheadByCycle_ = on; }

  // Binds the controller to its process, report and preview (not owned);
  // read-ahead by cycle on; a new page queue on the report's paper, bound to
  // the preview with the controller's error reporter; one record per cycle.
  void ReportInit(RecordProcessor& process, Report& report, PagePreview* preview);

  // --- WindowController operations replaced ---
  // ReportEventLoop: hides the window (wait cursor, the time it began to
  // wait) when the window is deferred, otherwise shows it; then the base
  // event loop.
  void WindowEventLoop() override;
  // ReportShutdown: the process shut down, the pages freed, then the base
  // shut-down with the window's geometry saved (ShutdownBegin).
  Severity WindowShutdown() override;
  // Marks the window opened; it is shown when the event loop starts.
  void WindowOpenStructure() override;
  // ReportOpen: the base open, then ReportOpenReport.
  void WindowOpen() override;
  // ReportOnCloseRequest: the end of the run (cursor, window hidden,
  // ReportEnd, printing or discarding the pages).
  Severity WindowOnCloseRequest() override;
  // ReportOnWindowEvent: timer events take records in cycles; the rest as the base.
  Severity WindowOnWindowEvent() override;

  // --- Its own operations ---
  // When completed: ReportEndPage, the preview (when there is one), then
  // ReportPrintPages or ReportDiscardPages; otherwise ReportEndPage only.
  virtual void ReportEnd();
  // Finishes the current page; a page that cannot be written is
  // MessageId::PageNotConverted and ends the run as cancelled (no preview; the
  // pages are thrown away).
  virtual void ReportEndPage();
  // The run's pages are marked to be sent.
  virtual void ReportPrintPages();
  // No page is sent.
  virtual void ReportDiscardPages();
  // The next record: 0 when one is in the buffer; 5 at the end after at least
  // one record (completed, close posted); 3 when reading failed
  // (MessageId::RecordRetrievalError first), was stopped by a Cancel waiting,
  // or no record came at all (cancelled, close posted).
  virtual Severity ReportNextRecord();
  // Resets the process (MessageId::ViewOpenError for a filter it cannot use),
  // reads the first record, then opens the report into the run's pages, or
  // ReportNoRecords (not when a Cancel stopped the read).
  virtual void ReportOpenReport();
  // Always agrees to print.
  virtual bool ReportAskPrint() { return true; }
  // MessageId::NoRecords.
  virtual void ReportNoRecords();
  // The per-record hook, then the next record: 0, or 5 when the run is over
  // (the window's timer then stopped).
  virtual Severity ReportTakeRecord();

  // Sends the pages marked to be sent to the current printer (job named
  // after the procedure), with the progress window up saying so meanwhile,
  // then tells the user of any outcome but a printed job: pages kept in a
  // file (where, and why), a job waiting at a printer that cannot print
  // now. Nothing is sent when none are marked.
  void ReportSendPages();

  // Whether the progress window is on the screen now.
  bool ProgressShown() const { return shown_; }

  // Whether the user's Cancel (a button with the cancel action, or a close
  // of the window) waits in the thread's queue. The run asks it between
  // records and, through the view, while it looks for the next record, so
  // Cancel stops it within a fraction of a second wherever it is.
  bool CancelWaiting() const;

 private:
  void ReportReadError();
  void ShowSending();
  void ShowProgress();
  void HideProgress();
  void SetProgressTimer(int hundredths);
  Severity TakeCycles();

  bool shown_ = false;       // the window is on the screen
  bool hiddenTimer_ = false; // the timer runs for the window while it is not on the screen
  bool finished_ = false;    // the last record was taken: no more timer work
  bool sendPages_ = false;   // the pages marked for sending
  bool cursorShown_ = false; // the wait cursor is up
  bool stopped_ = false;     // a read was stopped by a Cancel waiting

  std::uint16_t deferSeconds_ = 0;  // seconds the progress window stays hidden; 0 shown from the start
  bool waitCursorWhileHidden_ = false;
  std::int32_t hiddenSince_ = 0;    // time of day (hundredths) the hidden window began to wait
  std::int32_t recordsPerCycle_ = 1;
  bool readAheadByCycle_ = false;
  bool openFailed_ = false;         // the run did not get its first record
  RecordProcessor* processor_ = nullptr;  // not owned
  Report* runReport_ = nullptr;           // not owned
  PagePreview* runPreview_ = nullptr;     // not owned; none: the pages are printed without preview
  std::unique_ptr<PageQueue> pages_;      // the run's pages, one page file each
};

}  // namespace quillora
