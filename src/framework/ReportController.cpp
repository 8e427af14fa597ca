#include "framework/ReportController.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <cstdint>
#include <limits>

#include "framework/ErrorReporter.h"
#include "framework/PagePreview.h"
#include "framework/FileManager.h"
#include "framework/RecordProcessor.h"
#include "framework/RelationManager.h"
#include "framework/WaitCursor.h"
#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/display/Display.h"
#include "platform/display/MessageBox.h"
#include "platform/event/EventQueue.h"
#include "platform/event/WindowTimers.h"
#include "platform/report/PageQueue.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "platform/store/RecordView.h"

namespace quillora {

namespace {

// The view reads ahead as many records as a cycle takes, but never more than
// this: a cycle can grow to many thousands of records and each read-ahead row
// is held in memory.
constexpr int kReadAheadMax = 500;
// Hundredths of a second one cycle of records should take: the cycle's size
// doubles while cycles take well under it and halves when they take well over.
constexpr int kCycleHundredths = 100;

constexpr const char* kPrintedToFileCaption = "Printed to File";
constexpr const char* kPrintedToFileText = "No printer is set up, so the printout was saved as";
constexpr const char* kPrintErrorCaption = "Print Error";
constexpr const char* kKeptInFileText = "The printout was saved as";
constexpr const char* kPrintWaitingCaption = "Printout Waiting";
// The progress window's line of text and percent text, and what the first says while pages are sent.
constexpr const char* kProgressLineLabel = "?PROGRESS:USERSTRING";
constexpr const char* kProgressPercentLabel = "?PROGRESS:PCTTEXT";
constexpr const char* kSendingText = "Sending the printout to the printer...";
constexpr const char* kWaitCursor = "*wait";
// How long a print may take before the progress window says that it is being sent.
constexpr std::chrono::milliseconds kSendingShownAfter{300};

// `text` as one sentence: one full stop at its end, whatever the server's
// words it quotes ended with.
std::string Sentence(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text.empty() ? text : text + ".";
}

// A text of the system (a path, the print server's words) as a message shows it.
std::string DisplayText(const std::string& utf8) {
  std::string text;
  return Utf8ToCp1252(utf8, text) ? text : utf8;
}

// Hundredths of a second from `from` to `to`, both times of day; a run that
// passes midnight keeps counting forward.
int Elapsed(int from, int to) {
  int e = to - from;
  return e < 0 ? e + kHundredthsPerDay : e;
}

int Now() { return CurrentClock().TimeOfDay(); }

}  // namespace

ReportController::ReportController(Window& progressWindow) : WindowController(progressWindow) {}

ReportController::~ReportController() {
  if (hiddenTimer_) CurrentWindowTimers().Stop(window().Id());
  if (cursorShown_) ShowWaitCursor(false);
}

void ReportController::ReportInit(RecordProcessor& process, Report& report, PagePreview* preview) {
  processor_ = &process;
  runReport_ = &report;
  runPreview_ = preview;
  readAheadByCycle_ = true;
  pages_ = std::make_unique<PageQueue>(report.Description().paperWidth, report.Description().paperHeight);
  if (runPreview_) runPreview_->PreviewBind(*pages_, Errors());
  recordsPerCycle_ = 1;
  // A Cancel pressed while the view looks through many records for one that
  // passes (a filter few notes pass, on a large file) stops that look.
  if (processor_->View()) processor_->View()->SetInterruptCheck([this] { return CancelWaiting(); });
}

bool ReportController::CancelWaiting() const {
  std::shared_ptr<EventQueue> queue = ThisThreadQueue();
  if (!queue) return false;
  const int windowId = window().Id();
  return queue->Holds([this, windowId](const Event& e) {
    if (e.window != windowId) return false;
    if (e.code == EventCode::CloseWindow && e.control == 0) return true;
    if (e.code != EventCode::Accepted) return false;
    for (const ButtonAction& b : ButtonActions())
      if (b.control == e.control && b.response == Response::Cancelled) return true;
    return false;
  });
}

// --- Showing and hiding the progress window ---

void ReportController::WindowOpenStructure() { MarkOpened(); }

void ReportController::ShowProgress() {
  if (shown_) return;
  if (hiddenTimer_) {
    CurrentWindowTimers().Stop(window().Id());
    hiddenTimer_ = false;
  }
  if (cursorShown_) {
    ShowWaitCursor(false);
    cursorShown_ = false;
  }
  window().Open();  // its timer runs with it
  shown_ = true;
}

void ReportController::HideProgress() {
  if (!shown_) return;
  window().Close();
  shown_ = false;
}

// A window off the screen gets its timer events all the same.
void ReportController::SetProgressTimer(int hundredths) {
  window().SetTimer(hundredths);
  if (shown_) return;
  if (hundredths > 0) {
    CurrentWindowTimers().Set(window().Id(), ThisThreadQueue(), hundredths);
    hiddenTimer_ = true;
  } else if (hiddenTimer_) {
    CurrentWindowTimers().Stop(window().Id());
    hiddenTimer_ = false;
  }
}

// --- The run ---

void ReportController::WindowEventLoop() {
  if (IsShutDown()) return;
  if (deferSeconds_ != 0) {
    if (waitCursorWhileHidden_) {
      ShowWaitCursor(true);
      cursorShown_ = true;
    }
    hiddenSince_ = Now();
    SetProgressTimer(window().Timer());
    window().Post(EventCode::OpenWindow);
  } else {
    ShowProgress();
  }
  WindowController::WindowEventLoop();
}

void ReportController::WindowOpen() {
  WindowController::WindowOpen();
  ReportOpenReport();
}

void ReportController::ReportOpenReport() {
  if (Status s = processor_->ProcessReset(); !s.ok()) {
    SetLastError(s);
    if (Errors()) Errors()->ErrorRaise(MessageId::ViewOpenError);
  }
  if (ReportNextRecord() != Severity::None) {
    openFailed_ = true;
    if (!stopped_) ReportNoRecords();
    return;
  }
  openFailed_ = false;
  runReport_->Open(*pages_);
}

void ReportController::ReportNoRecords() {
  if (Errors()) Errors()->ErrorRaise(MessageId::NoRecords);
}

Severity ReportController::ReportNextRecord() {
  const Severity r = processor_->ProcessNext();
  if (r == Severity::None) return Severity::None;
  if (r == Severity::Notify && processor_->RecordsRead() != 0) {
    SetResponse(Response::Completed);
    window().Post(EventCode::CloseWindow);
    return Severity::Notify;
  }
  if (r == Severity::Fatal) ReportReadError();
  // Stopped by Cancel: the run ends as cancelled, with nothing to report.
  if (r == Severity::Cancel) stopped_ = true;
  SetResponse(Response::Cancelled);
  window().Post(EventCode::CloseWindow);
  return Severity::Fatal;
}

// A record that cannot be read ends the run; the user is told why.
void ReportController::ReportReadError() {
  RelationManager* primary = processor_->Primary();
  if (!Errors() || !primary || !primary->Manager()) return;
  Errors()->FileRaise(MessageId::RecordRetrievalError, primary->Manager()->FileName());
}

Severity ReportController::ReportTakeRecord() {
  if (processor_->ProcessOnRecord() != Severity::None) {
    // The record could not be printed: the run cannot complete.
    SetResponse(Response::Cancelled);
    window().Post(EventCode::CloseWindow);
  } else if (ReportNextRecord() == Severity::None) {
    return Severity::None;
  }
  SetProgressTimer(0);
  finished_ = true;
  return Severity::Notify;
}

Severity ReportController::WindowOnWindowEvent() {
  if (CurrentEvent().code != EventCode::Timer) return WindowController::WindowOnWindowEvent();
  if (openFailed_) return Severity::Fatal;
  // A timer event queued before the run ended, or behind a Cancel, takes nothing.
  if (!finished_ && CurrentResponse() == Response::None && OpenHandled())
    if (Severity r = TakeCycles(); r != Severity::None) return r;
  return WindowController::WindowOnWindowEvent();
}

Severity ReportController::TakeCycles() {
  const std::int32_t n0 = processor_->RecordsRead();
  const int t0 = Now();
  if (deferSeconds_ != 0 && Elapsed(hiddenSince_, t0) > deferSeconds_ * 100) {
    ShowProgress();
    deferSeconds_ = 0;
  }
  for (;;) {
    if (readAheadByCycle_ && processor_->View()) {
      const int rows = std::min<std::int32_t>(recordsPerCycle_, kReadAheadMax);
      if (processor_->View()->ReadAhead() != rows) processor_->View()->SetReadAhead(rows);
    }
    while (processor_->RecordsRead() - n0 < recordsPerCycle_) {
      // A cycle may take a second or more: a Cancel waiting ends it early.
      if (CancelWaiting()) return Severity::None;
      if (Severity r = ReportTakeRecord(); r != Severity::None) return r;
    }
    const int e = Elapsed(t0, Now());
    if (5 * e < 4 * kCycleHundredths && recordsPerCycle_ <= std::numeric_limits<std::int32_t>::max() / 2)
      recordsPerCycle_ *= 2;
    if (2 * e < kCycleHundredths) continue;
    if (2 * e > 3 * kCycleHundredths && recordsPerCycle_ > 1) recordsPerCycle_ /= 2;
    return Severity::None;
  }
}

// --- The end of the run ---

Severity ReportController::WindowOnCloseRequest() {
  if (cursorShown_) {
    ShowWaitCursor(false);
    cursorShown_ = false;
  }
  SetProgressTimer(0);
  finished_ = true;
  HideProgress();
  if (!openFailed_) ReportEnd();
  // ReportEnd has finished the last page (and reported a page it could not
  // write): closing only detaches the report from its pages.
  if (runReport_ && runReport_->IsOpen()) (void)runReport_->Close();
  ReportSendPages();
  if (pages_) {
    if (runPreview_) runPreview_->PreviewUnbind();
    DiscardPages(std::move(pages_));
  }
  return Severity::None;
}

void ReportController::ReportEnd() {
  ReportEndPage();
  if (CurrentResponse() != Response::Completed) return;
  bool print = true;
  if (runPreview_) print = runPreview_->PreviewShow(0, 1, 1, 1);  // the preview's own first zoom
  if (print)
    ReportPrintPages();
  else
    ReportDiscardPages();
}

void ReportController::ReportEndPage() {
  if (!runReport_ || !runReport_->IsOpen()) return;
  Status s = runReport_->EndPage();
  if (s.ok()) return;
  if (Errors()) Errors()->ErrorRaiseWithMessage(MessageId::PageNotConverted, s.text());
  // A run that lost a page cannot be shown or printed as if it were whole.
  SetResponse(Response::Cancelled);
}

void ReportController::ReportPrintPages() {
  sendPages_ = ReportAskPrint();
}

void ReportController::ReportDiscardPages() {
  sendPages_ = false;
}

// The progress window stands while the pages are sent: its line of text says
// so, its Cancel is off (a job under way finishes or is given up by itself
// within the print server's time limit) and the wait cursor is over it, so
// the window that asked for the print shows that it waits instead of taking
// keys it cannot answer.
void ReportController::ShowSending() {
  Window& w = window();
  if (int line = w.ControlNumber(kProgressLineLabel); line != 0) w.SetText(line, kSendingText);
  if (int percent = w.ControlNumber(kProgressPercentLabel); percent != 0) w.SetText(percent, "");
  for (const ButtonAction& b : ButtonActions())
    if (b.response == Response::Cancelled) w.SetDisable(b.control, true);
  w.SetCursor(kWaitCursor);
  SetProgressTimer(0);
  ShowProgress();
}

void ReportController::ReportSendPages() {
  if (!sendPages_ || !pages_ || pages_->Count() == 0) return;
  sendPages_ = false;
  // The pages go out on a thread of their own: a print that takes more than
  // a moment puts the progress window up, saying so, until it is done.
  Printer& printer = CurrentPrinter();
  const PageQueue& pages = *pages_;
  const std::string job = ProcedureName();
  ShowWaitCursor(true);
  std::future<Result<PrintOutcome>> printing =
      std::async(std::launch::async, [&printer, &pages, job] { return printer.Print(pages, job); });
  const bool slow = printing.wait_for(kSendingShownAfter) != std::future_status::ready;
  if (slow) ShowSending();
  Result<PrintOutcome> printed = printing.get();
  ShowWaitCursor(false);
  if (slow) {
    window().SetCursor("");
    HideProgress();
  }
  MessageBoxRequest box;
  if (printed.ok() && printed->failure.empty() && printed->waiting.empty()) {
    // Without a printer the pages were kept in a file: the user must learn where.
    if (!printed->noPrinter) return;
    box.caption = kPrintedToFileCaption;
    box.text = std::string(kPrintedToFileText) + "|" + DisplayText(printed->pdfFile);
    box.icon = MessageIcon::Information;
  } else if (printed.ok() && printed->failure.empty()) {
    // The printer has the job but cannot print it now: it waits there.
    box.caption = kPrintWaitingCaption;
    box.text = Sentence(DisplayText(printed->waiting));
    box.icon = MessageIcon::Exclamation;
  } else {
    // The printer did not take the pages: say why, and where they were kept.
    box.caption = kPrintErrorCaption;
    box.text = Sentence(DisplayText(printed.ok() ? printed->failure : printed.status().text()));
    if (printed.ok()) box.text += std::string("|") + kKeptInFileText + "|" + DisplayText(printed->pdfFile);
    box.icon = MessageIcon::Stop;
  }
  CurrentDisplay().ShowMessage(box);
}

Severity ReportController::WindowShutdown() {
  if (cursorShown_) {
    ShowWaitCursor(false);
    cursorShown_ = false;
  }
  if (!IsShutDown()) {
    SetProgressTimer(0);
    HideProgress();
    if (processor_) processor_->ProcessShutdown();
    // The pages of a run ending here are thrown away below: a page that
    // cannot be finished concerns no one.
    if (runReport_ && runReport_->IsOpen()) (void)runReport_->Close();
    if (runPreview_) runPreview_->PreviewUnbind();
    DiscardPages(std::move(pages_));
    }
  return ShutdownBegin();
}

}  // namespace quillora
