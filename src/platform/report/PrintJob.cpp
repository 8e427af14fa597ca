#include "platform/report/PrintJob.h"

#include <cups/cups.h>
#include <cups/pwg.h>
#include <fcntl.h>
#include <unistd.h>

#include <QSizeF>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/report/internal/PrintServerWire.h"

namespace quillora {

namespace {

using Clock = std::chrono::steady_clock;

// How long after the job was taken (or began processing) the printer is
// watched for a state that keeps it from printing (a stopped queue, a device
// that cannot be reached: a network printer's is known to fail after about
// five seconds).
constexpr double kWatchSeconds = 8.0;
constexpr auto kWatchPoll = std::chrono::milliseconds(200);
// How long a job given up on is tried to be cancelled while the server stays
// silent, and how often.
constexpr auto kWithdrawFor = std::chrono::minutes(10);
constexpr auto kWithdrawPoll = std::chrono::seconds(1);
constexpr double kWithdrawRequestSeconds = 5.0;

constexpr const char* kTakenThenSilent = "the print server took the job but then stopped answering";

// IPP printer-state and job-state values.
constexpr int kPrinterStopped = 5;
constexpr int kJobProcessing = 5;
constexpr int kJobCanceled = 7;
constexpr int kJobAborted = 8;
constexpr int kJobCompleted = 9;

// When in the conversation the server fell silent, as a clause.
std::string WhenSilent(JobStep step) {
  switch (step) {
    case JobStep::Connect: return "while the program connected to it";
    case JobStep::PrinterState: return "when asked about the printer";
    case JobStep::Create: return "when asked to make the job";
    case JobStep::Send: return "while the printout was sent to it";
    case JobStep::Close: return "after the whole printout was sent to it";
    case JobStep::Status: return "after it took the job";
  }
  return {};
}

std::mutex hookMutex;
std::function<void(JobStep)> stepHook;  // guarded by hookMutex

void AtStep(JobStep step) {
  std::function<void(JobStep)> hook;
  {
    std::lock_guard lock(hookMutex);
    hook = stepHook;
  }
  if (hook) hook(step);
}

std::string MediaOfPaper(const QPageSize& paper) {
  QSizeF mm = paper.size(QPageSize::Millimeter);
  pwg_media_t* pwg = pwgMediaForSize(static_cast<int>(std::lround(mm.width() * 100)),
                                     static_cast<int>(std::lround(mm.height() * 100)));
  return pwg && pwg->pwg ? pwg->pwg : std::string();
}

// The server's words without the full stop they often end in, so that they
// can stand inside a sentence of ours.
std::string Clause(std::string text) {
  while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
  return text;
}

// What the printer says about itself.
struct PrinterState {
  bool known = false;
  int state = 0;
  std::vector<std::string> reasons;  // without "none"
  std::string message;
};

// The printer's state reasons that keep a job from printing: the printer is
// paused or stopped, its device cannot be reached, or it reports an error.
bool Hinders(const std::string& reason) {
  auto ends = [&](const char* tail) {
    const std::size_t n = std::strlen(tail);
    return reason.size() >= n && reason.compare(reason.size() - n, n, tail) == 0;
  };
  if (ends("-report") || ends("-warning")) return false;
  return ends("-error") || reason == "paused" || reason == "stopped" || reason == "offline" ||
         reason == "connecting-to-device" || reason == "shutdown" || reason == "timed-out";
}

// The state of the job given up on, shared by the caller and the conversation.
struct Conversation {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;   // guarded by mutex
  bool abandoned = false;  // guarded by mutex: the caller stopped waiting
  JobStep abandonedAt = JobStep::Connect;  // guarded by mutex: the step it stopped waiting at
  JobStep step = JobStep::Connect;  // guarded by mutex
  int job = 0;                      // guarded by mutex
  JobReport report;                 // guarded by mutex, set when finished
};

class JobTalk {
 public:
  JobTalk(std::shared_ptr<Conversation> shared, std::string server, std::string printer, int document,
          std::string title, JobSettings settings, Clock::time_point deadline)
      : shared_(std::move(shared)), server_(std::move(server)), printer_(std::move(printer)), document_(document),
        title_(std::move(title)), settings_(std::move(settings)), deadline_(deadline) {}
  ~JobTalk() {
    if (http_) httpClose(http_);
    if (document_ >= 0) ::close(document_);
  }

  void Run() {
    JobReport report = Talk();
    bool givenUp;  // the caller stopped waiting before the server had the whole job
    {
      std::lock_guard lock(shared_->mutex);
      shared_->finished = true;
      shared_->report = report;
      givenUp = shared_->abandoned && shared_->abandonedAt != JobStep::Status;
    }
    shared_->done.notify_all();
    if (http_) {
      httpClose(http_);
      http_ = nullptr;
    }
    // A job that is not on the server whole, or that the caller gave up on,
    // must not print later: the user was told the pages are kept elsewhere.
    if (job_ > 0 && (!closed_ || givenUp))
      Withdraw();
    else if (job_ == 0 && createUnanswered_)
      WithdrawUnnumbered();
  }

 private:
  double Remaining() const {
    return std::chrono::duration<double>(deadline_ - Clock::now()).count();
  }

  // Moves on to `step`; false when the caller has stopped waiting, and the
  // conversation must go no further.
  bool Enter(JobStep step) {
    AtStep(step);
    std::lock_guard lock(shared_->mutex);
    shared_->step = step;
    shared_->job = job_;
    return !shared_->abandoned;
  }

  // Arms the connection's time-out with the time left; false when none is.
  bool Arm() {
    const double left = Remaining();
    if (left <= 0) return false;
    timedOut_ = false;
    httpSetTimeout(http_, left, &MarkTimedOut, &timedOut_);
    return true;
  }

  JobReport Silent(JobStep step) const { return JobReport{JobFate::NoAnswer, job_, WhenSilent(step)}; }

  JobReport Talk() {
    if (!Enter(JobStep::Connect)) return Silent(JobStep::Connect);
    const int msec = std::max(1, static_cast<int>(Remaining() * 1000));
    errno = 0;
    http_ = ConnectToPrintServer(server_, msec);
    if (!http_) {
      if (Remaining() <= 0) return Silent(JobStep::Connect);
      return JobReport{JobFate::NoServer, 0, "no print server answers at " + server_ + " (" +
                                                 WhyNoServerAnswers(server_) + ")"};
    }

    if (!Enter(JobStep::PrinterState)) return Silent(JobStep::PrinterState);
    if (!Arm()) return Silent(JobStep::PrinterState);
    PrinterState before = AskPrinter();
    if (timedOut_ || Remaining() <= 0) return Silent(JobStep::PrinterState);
    if (!before.known && cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
      return JobReport{JobFate::NoSuchPrinter, 0, Clause(cupsLastErrorString())};

    if (!Enter(JobStep::Create)) return Silent(JobStep::Create);
    if (!Arm()) return Silent(JobStep::Create);
    cups_option_t* options = nullptr;
    int count = 0;
    if (settings_.copies > 0) count = cupsAddOption("copies", std::to_string(settings_.copies).c_str(), count, &options);
    if (!settings_.sides.empty()) count = cupsAddOption("sides", settings_.sides.c_str(), count, &options);
    if (settings_.paper.isValid())
      if (std::string media = MediaOfPaper(settings_.paper); !media.empty())
        count = cupsAddOption("media", media.c_str(), count, &options);
    job_ = cupsCreateJob(http_, printer_.c_str(), title_.c_str(), count, options);
    cupsFreeOptions(count, options);
    if (job_ <= 0) {
      job_ = 0;
      if (timedOut_ || Remaining() <= 0) {
        createUnanswered_ = true;
        return Silent(JobStep::Create);
      }
      return Refusal();
    }

    if (!Enter(JobStep::Send)) return Silent(JobStep::Send);
    if (!Arm()) return Silent(JobStep::Send);
    if (cupsStartDocument(http_, printer_.c_str(), job_, title_.c_str(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
      return timedOut_ || Remaining() <= 0 ? Silent(JobStep::Send) : Refusal();
    std::vector<char> buffer(64 * 1024);
    for (;;) {
      const ssize_t n = ::read(document_, buffer.data(), buffer.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0)
        return JobReport{JobFate::Refused, 0, std::string("the printout could not be read back: ") +
                                                  std::strerror(errno)};
      if (n == 0) break;
      if (!Arm() || cupsWriteRequestData(http_, buffer.data(), static_cast<std::size_t>(n)) != HTTP_STATUS_CONTINUE)
        return timedOut_ || Remaining() <= 0 ? Silent(JobStep::Send) : Refusal();
    }

    if (!Enter(JobStep::Close)) return Silent(JobStep::Close);
    if (!Arm()) return Silent(JobStep::Close);
    const ipp_status_t finished = cupsFinishDocument(http_, printer_.c_str());
    if (timedOut_ || Remaining() <= 0) return Silent(JobStep::Close);
    if (finished > IPP_STATUS_OK_CONFLICTING) return Refusal();
    closed_ = true;

    if (!Enter(JobStep::Status)) return JobReport{JobFate::Waiting, job_, kTakenThenSilent};
    return Watch(before);
  }

  // The server's refusal of the request just made.
  JobReport Refusal() const {
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return JobReport{JobFate::NoSuchPrinter, 0, Clause(cupsLastErrorString())};
    return JobReport{JobFate::Refused, 0, Clause(cupsLastErrorString())};
  }

  PrinterState AskPrinter() {
    static const char* const kWanted[] = {"printer-state", "printer-state-reasons", "printer-state-message"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(printer_).c_str());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(http_, request, "/");
    PrinterState printer;
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
      printer.known = true;
      if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) printer.state = ippGetInteger(a, 0);
      if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0; i < ippGetCount(a); ++i)
          if (const char* r = ippGetString(a, i, nullptr); r && std::strcmp(r, "none") != 0) printer.reasons.push_back(r);
      if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        if (const char* m = ippGetString(a, 0, nullptr)) printer.message = Clause(m);
    }
    ippDelete(response);
    return printer;
  }

  // What the server says of the job.
  struct JobState {
    int state = 0;  // 0: the server did not say
    std::string message;
  };

  JobState AskJob() {
    static const char* const kWanted[] = {"job-state", "job-printer-state-message"};
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(printer_).c_str());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    ipp_t* response = cupsDoRequest(http_, request, "/");
    JobState job;
    if (response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING) {
      if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) job.state = ippGetInteger(a, 0);
      if (ipp_attribute_t* a = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        if (const char* m = ippGetString(a, 0, nullptr)) job.message = Clause(m);
    }
    ippDelete(response);
    return job;
  }

  // Why `printer` keeps the job from printing; empty when nothing it states does.
  static std::string Hindrance(const PrinterState& printer) {
    std::string why;
    if (printer.state == kPrinterStopped) why = "the printer is stopped";
    for (const std::string& r : printer.reasons)
      if (why.empty() && Hinders(r))
        why = r == "connecting-to-device" ? "the printer's device cannot be reached" : "the printer reports " + r;
    if (!why.empty() && !printer.message.empty()) why += " (" + printer.message + ")";
    return why;
  }

  // Watches the job a short while after the server took it: until it is
  // done or under way, or the printer shows what keeps it from printing.
  // A device that cannot be reached shows no state of its own: the job stays
  // "processing" with nothing printed, and only the printer's message says
  // why; a job in that state after kWatchSeconds of processing is told as
  // waiting, with that message.
  JobReport Watch(const PrinterState& before) {
    const JobReport waitingSilent{JobFate::Waiting, job_, kTakenThenSilent};
    const auto watch = std::chrono::milliseconds(static_cast<int>(kWatchSeconds * 1000));
    auto until = std::min(deadline_, Clock::now() + watch);
    bool processing = false;
    if (std::string why = Hindrance(before); !why.empty()) return JobReport{JobFate::Waiting, job_, why};
    for (;;) {
      if (!Arm()) return JobReport{JobFate::Printing, job_, {}};
      const JobState job = AskJob();
      if (timedOut_) return waitingSilent;
      if (job.state == kJobCompleted) return JobReport{JobFate::Printing, job_, {}};
      if (job.state == kJobCanceled || job.state == kJobAborted)
        return JobReport{JobFate::Refused, job_,
                         "the printer could not print it" + (job.message.empty() ? std::string() : " (" + job.message + ")")};
      if (job.state == kJobProcessing && !processing) {
        processing = true;
        until = std::min(deadline_, Clock::now() + watch);
      }
      const PrinterState now = AskPrinter();
      if (timedOut_) return waitingSilent;
      if (std::string why = Hindrance(now); !why.empty()) return JobReport{JobFate::Waiting, job_, why};
      if (Clock::now() + kWatchPoll >= until) {
        const std::string& message = !job.message.empty() ? job.message : now.message;
        if (processing && !message.empty())
          return JobReport{JobFate::Waiting, job_, "the printer has not started on it (" + message + ")"};
        return JobReport{JobFate::Printing, job_, {}};
      }
      std::this_thread::sleep_for(kWatchPoll);
    }
  }

  // Opens a connection for one withdrawal attempt; null when none answers.
  http_t* Reconnect() const {
    return ConnectToPrintServer(server_, static_cast<int>(kWithdrawRequestSeconds * 1000));
  }

  // Cancels the job, trying again while the server stays silent.
  void Withdraw() {
    const auto until = Clock::now() + kWithdrawFor;
    while (Clock::now() < until) {
      if (http_t* http = Reconnect()) {
        bool silent = false;
        httpSetTimeout(http, kWithdrawRequestSeconds, &MarkTimedOut, &silent);
        const ipp_status_t status = cupsCancelJob2(http, printer_.c_str(), job_, 0);
        httpClose(http);
        if (!silent && (status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND ||
                        status == IPP_STATUS_ERROR_NOT_POSSIBLE))
          return;
      }
      std::this_thread::sleep_for(kWithdrawPoll);
    }
  }

  // The Create-Job went unanswered: the server may still make the job when
  // it wakes, then wait for a document that never comes. Such jobs of this
  // user and title, still waiting for their document, are cancelled.
  void WithdrawUnnumbered() {
    const auto until = Clock::now() + kWithdrawFor;
    while (Clock::now() < until) {
      if (http_t* http = Reconnect()) {
        bool silent = false;
        httpSetTimeout(http, kWithdrawRequestSeconds, &MarkTimedOut, &silent);
        static const char* const kWanted[] = {"job-id", "job-name", "job-state-reasons"};
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, PrinterUri(printer_).c_str());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
        ipp_t* response = cupsDoRequest(http, request, "/");
        const bool answered = !silent && response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
        std::vector<int> stray;
        if (answered) {
          int id = 0;
          std::string name;
          bool incoming = false;
          auto take = [&] {
            if (id > 0 && incoming && name == title_) stray.push_back(id);
            id = 0;
            name.clear();
            incoming = false;
          };
          for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            const char* attr = ippGetName(a);
            if (!attr) {
              take();
              continue;
            }
            if (std::strcmp(attr, "job-id") == 0) id = ippGetInteger(a, 0);
            else if (std::strcmp(attr, "job-name") == 0) name = ippGetString(a, 0, nullptr);
            else if (std::strcmp(attr, "job-state-reasons") == 0)
              for (int i = 0; i < ippGetCount(a); ++i)
                if (const char* r = ippGetString(a, i, nullptr); r && std::strcmp(r, "job-incoming") == 0) incoming = true;
          }
          take();
        }
        ippDelete(response);
        for (int id : stray) cupsCancelJob2(http, printer_.c_str(), id, 0);
        httpClose(http);
        if (answered) return;
      }
      std::this_thread::sleep_for(kWithdrawPoll);
    }
  }

  std::shared_ptr<Conversation> shared_;
  const std::string server_;
  const std::string printer_;
  int document_;  // the PDF's open file, owned
  const std::string title_;
  const JobSettings settings_;
  const Clock::time_point deadline_;
  http_t* http_ = nullptr;
  bool timedOut_ = false;
  int job_ = 0;
  bool closed_ = false;            // the server took the whole document
  bool createUnanswered_ = false;  // the Create-Job got no answer in time
};

}  // namespace

void SetJobStepHook(std::function<void(JobStep)> hook) {
  std::lock_guard lock(hookMutex);
  stepHook = std::move(hook);
}

JobReport SendPrintJob(const std::string& printer, const std::string& pdf, const std::string& title,
                       const JobSettings& settings, double seconds) {
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(static_cast<long long>(std::max(0.0, seconds) * 1000));
  const int document = ::open(pdf.c_str(), O_RDONLY | O_CLOEXEC);
  if (document < 0)
    return JobReport{JobFate::Refused, 0, "the printout " + pdf + " could not be read back: " + std::strerror(errno)};
  cupsSetServer(nullptr);  // the address as the environment names it now
  auto shared = std::make_shared<Conversation>();
  auto talk = std::make_shared<JobTalk>(shared, cupsServer(), printer, document, title, settings, deadline);
  std::thread([talk] { talk->Run(); }).detach();

  std::unique_lock lock(shared->mutex);
  if (shared->done.wait_until(lock, deadline, [&] { return shared->finished; })) return shared->report;
  // The server holds the conversation past the time allowed: it goes on
  // alone, only to withdraw the job once the server answers again.
  shared->abandoned = true;
  shared->abandonedAt = shared->step;
  if (shared->step == JobStep::Status) return JobReport{JobFate::Waiting, shared->job, kTakenThenSilent};
  return JobReport{JobFate::NoAnswer, 0, WhenSilent(shared->step)};
}

}  // namespace quillora
