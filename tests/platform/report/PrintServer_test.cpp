// Printing through a print server of the test's own: a job reaches the queue
// on the printer's paper (or the paper, copies and sides chosen in the set-up)
// with every page and character and nothing cut off; with printers but no
// default the first printer takes it; a job the server refuses, a printer
// that cannot be reached and a server that hangs are never taken for printed
// ones: the user learns why and the pages are kept in a printout file.

#include <gtest/gtest.h>

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "ReportTestSupport.h"
#include "platform/report/PageQueue.h"
#include "platform/report/PrintJob.h"
#include "platform/report/PrintServer.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "support/PrivatePrintServer.h"
#include "support/SmallFilesystem.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::CommandOutput;
using testing::PdfPages;
using testing::PdfPaper;
using testing::PdfText;
using testing::PrivatePrintServer;
using testing::SmallFilesystem;
using testing::TempDir;
using testing::TextSource;

// A Letter page with text at its left and right edges and a footer that ends
// 9.22 inches down, as the reports are laid out.
constexpr const char* kEdgeToEdge = R"(report
  body 250 250 8000 8500
band detail
  at 0 0 8000 8500
control varstring
  at 50 0 3000 200
  use ROW
control string
  at 7300 0 800 200
  text "RIGHTEDGE"
band footer
  at 250 9000 8000 220
control varstring
  at 0 0 2000 220
  pagenumber
  picture "pPage <<<#p"
)";

constexpr const char* kA4Points = "595 x 842";
constexpr const char* kLetterPoints = "612 x 792";

// Every word pdftotext finds lies within its page.
::testing::AssertionResult NothingCut(const std::string& pdf) {
  std::string boxes = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
  std::regex word(R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)<)re");
  std::smatch m;
  if (!std::regex_search(boxes, m, page)) return ::testing::AssertionFailure() << "no page in " << pdf;
  const double width = std::stod(m[1]), height = std::stod(m[2]);
  int words = 0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it, ++words) {
    const std::smatch& w = *it;
    if (std::stod(w[1]) < 0 || std::stod(w[2]) < 0 || std::stod(w[3]) > width || std::stod(w[4]) > height)
      return ::testing::AssertionFailure() << "\"" << w[5] << "\" runs off the page";
  }
  if (words == 0) return ::testing::AssertionFailure() << "no text in " << pdf;
  return ::testing::AssertionSuccess();
}

// The job's attribute `name` as the server keeps it ("" when it has none).
std::string JobAttribute(int job, const char* name) {
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
  if (!http) return {};
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", job);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ipp_t* response = cupsDoRequest(http, request, "/");
  std::string value;
  if (ipp_attribute_t* a = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
    char text[256];
    ippAttributeString(a, text, sizeof text);
    value = text;
  }
  ippDelete(response);
  httpClose(http);
  return value;
}

class PrintServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ReportTestApplication();
    const char* home = std::getenv("HOME");
    savedHome_ = home ? home : "";
    setenv("HOME", home_.path().c_str(), 1);
    ASSERT_TRUE(server_.Running()) << server_.Problem();
    MakePages(3);
  }
  void TearDown() override {
    SetPrintServerTimeout(20);
    setenv("HOME", savedHome_.c_str(), 1);
  }

  void MakePages(int pages) {
    Result<ReportDescription> d = ParseReportDescription(kEdgeToEdge, "edges");
    ASSERT_TRUE(d.ok()) << d.status().text();
    Report report(d.value());
    TextSource row;
    report.Bind("ROW", row.Binding());
    queue_.Clear();
    report.Open(queue_);
    for (int i = 1; i <= pages; ++i) {
      row.value = "content of page " + std::to_string(i);
      ASSERT_TRUE(report.PrintBand(1).ok());
    }
    ASSERT_TRUE(report.Close().ok());
  }

  // The printout files kept in the printout folder.
  std::vector<std::string> Kept() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(PrintoutFolder(), ec)) files.push_back(e.path().string());
    return files;
  }

  // Checks that `outcome` kept every page in one new printout file.
  void ExpectKept(const PrintOutcome& outcome) {
    EXPECT_TRUE(outcome.printerName.empty());
    ASSERT_EQ(Kept(), std::vector<std::string>{outcome.pdfFile});
    EXPECT_EQ(PdfPages(outcome.pdfFile), 3);
    EXPECT_NE(PdfText(outcome.pdfFile, 3).find("content of page 3"), std::string::npos);
  }

  // Waits up to a minute for `done`; whether it came true.
  template <typename Done>
  static bool WaitFor(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
  }

  TempDir home_;
  std::string savedHome_;
  PrivatePrintServer server_;
  PageQueue queue_;
};

TEST_F(PrintServerTest, TheDefaultPrinterGetsEveryPageOnItsOwnPaperWithNothingCut) {
  struct Case {
    const char* paper;
    const char* points;
  };
  for (const Case& c : {Case{"A4", kA4Points}, Case{"Letter", kLetterPoints}}) {
    SCOPED_TRACE(c.paper);
    const std::string queue = std::string("office-") + c.paper;
    const std::string spooled = server_.AddFileQueue(queue, c.paper);
    ASSERT_FALSE(spooled.empty());
    ASSERT_TRUE(server_.SetDefault(queue));
    Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{}, "MultiNote");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    EXPECT_TRUE(printed->failure.empty()) << printed->failure;
    EXPECT_EQ(printed->printerName, queue);
    EXPECT_EQ(printed->pages, 3);
    ASSERT_TRUE(server_.WaitForJob(queue, printed->job));
    EXPECT_EQ(PdfPaper(spooled), c.points);
    EXPECT_EQ(PdfPages(spooled), 3);
    for (int p = 1; p <= 3; ++p) {
      std::string text = PdfText(spooled, p);
      EXPECT_NE(text.find("content of page " + std::to_string(p)), std::string::npos) << text;
      EXPECT_NE(text.find("RIGHTEDGE"), std::string::npos) << text;
      EXPECT_NE(text.find("Page " + std::to_string(p)), std::string::npos) << text;
    }
    EXPECT_TRUE(NothingCut(spooled));
    EXPECT_EQ(JobAttribute(printed->job, "copies"), "") << "the printer's own number of copies";
  }
  EXPECT_TRUE(Kept().empty());
}

TEST_F(PrintServerTest, ThePaperCopiesAndSidesChosenInTheSetUpReachTheJob) {
  const std::string spooled = server_.AddFileQueue("letter-office", "Letter");
  ASSERT_FALSE(spooled.empty());
  PrinterChoice choice;
  choice.printerName = "letter-office";
  choice.paper = QPageSize(QPageSize::A4);
  choice.copies = 2;
  choice.sides = "two-sided-long-edge";
  Result<PrintOutcome> printed = PrintPages(queue_, choice, "printnote");
  ASSERT_TRUE(printed.ok()) << printed.status().text();
  ASSERT_TRUE(printed->failure.empty()) << printed->failure;
  ASSERT_TRUE(server_.WaitForJob("letter-office", printed->job));
  EXPECT_EQ(PdfPaper(spooled), kA4Points);
  EXPECT_EQ(PdfPages(spooled), 8) << "two copies of three pages, each starting on a sheet of its own";
  EXPECT_TRUE(NothingCut(spooled));
  EXPECT_EQ(JobAttribute(printed->job, "copies"), "2");
  EXPECT_EQ(JobAttribute(printed->job, "sides"), "two-sided-long-edge");
  EXPECT_EQ(JobAttribute(printed->job, "media"), "iso_a4_210x297mm");
}

TEST_F(PrintServerTest, ThePdfWriterQueueWritesEveryPage) {
  const std::string folder = server_.AddPdfWriterQueue("pdf-writer");
  // The writer's own paper is Letter; the job asks for the paper chosen.
  ASSERT_FALSE(folder.empty());
  PrinterChoice choice;
  choice.printerName = "pdf-writer";
  choice.paper = QPageSize(QPageSize::A4);
  Result<PrintOutcome> printed = PrintPages(queue_, choice, "MultiNote");
  ASSERT_TRUE(printed.ok()) << printed.status().text();
  ASSERT_TRUE(printed->failure.empty()) << printed->failure;
  ASSERT_TRUE(server_.WaitForJob("pdf-writer", printed->job));
  std::vector<std::string> pdfs;
  for (const auto& e : std::filesystem::directory_iterator(folder)) pdfs.push_back(e.path().string());
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(PdfPages(pdfs[0]), 3);
  // The writer turns the pages into PostScript and back, which keeps the
  // glyphs but not which characters they are: pdftotext cannot read them.
  EXPECT_EQ(PdfPaper(pdfs[0]), kA4Points) << "the queue's paper";
}

TEST_F(PrintServerTest, WithPrintersButNoDefaultTheFirstPrinterTakesTheJob) {
  const std::string second = server_.AddFileQueue("zeta", "A4");
  const std::string first = server_.AddFileQueue("alpha", "A4");
  ASSERT_FALSE(first.empty() || second.empty());
  ASSERT_EQ(server_.Run("lpstat -d 2>&1").find("system default destination:"), std::string::npos);
  Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{}, "MultiNote");
  ASSERT_TRUE(printed.ok()) << printed.status().text();
  EXPECT_FALSE(printed->noPrinter) << "printers exist: nothing goes to a file";
  EXPECT_EQ(printed->printerName, "alpha");
  ASSERT_TRUE(server_.WaitForJob("alpha", printed->job));
  EXPECT_EQ(PdfPages(first), 3);
  EXPECT_TRUE(Kept().empty());
}

// The user's own default (their options file, as the set-up dialog reads
// it) comes before the server's; one the server does not have is passed over.
TEST_F(PrintServerTest, TheUsersOwnDefaultPrinterComesFirst) {
  ASSERT_FALSE(server_.AddFileQueue("zeta", "A4").empty());
  ASSERT_FALSE(server_.AddFileQueue("alpha", "A4").empty());
  ASSERT_FALSE(server_.AddFileQueue("office", "A4").empty());
  ASSERT_TRUE(server_.SetDefault("office"));
  struct Case {
    const char* options;
    const char* printer;
  };
  std::filesystem::create_directories(home_.path() / ".cups");
  for (const Case& c : {Case{"Default zeta\n", "zeta"}, Case{"Dest alpha\nDefault zeta/duplex copies=1\n", "zeta"},
                        Case{"Default gone\n", "office"}, Case{"", "office"}}) {
    SCOPED_TRACE(c.options);
    std::ofstream(home_.path() / ".cups" / "lpoptions") << c.options;
    Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{}, "MultiNote");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    EXPECT_EQ(printed->printerName, c.printer) << printed->failure;
  }
}

TEST_F(PrintServerTest, AJobTheServerRefusesIsKeptInAPrintoutFileWithTheServersReason) {
  ASSERT_FALSE(server_.AddFileQueue("closed", "A4").empty());
  ASSERT_TRUE(server_.SetDefault("closed"));
  ASSERT_TRUE(server_.Refuse("closed", "out of toner"));
  for (const PrinterChoice& choice : {PrinterChoice{}, PrinterChoice{"closed"}}) {
    Result<PrintOutcome> printed = PrintPages(queue_, choice, "MultiNote");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    EXPECT_EQ(printed->job, 0);
    EXPECT_NE(printed->failure.find("The printer \"closed\" did not take the printout"), std::string::npos)
        << printed->failure;
    EXPECT_NE(printed->failure.find("not accepting jobs"), std::string::npos) << printed->failure;
    ExpectKept(printed.value());
    std::filesystem::remove(printed->pdfFile);
  }
}

TEST_F(PrintServerTest, AChosenPrinterThatCannotBeReachedIsSaidSoAndThePagesAreKept) {
  ASSERT_FALSE(server_.AddFileQueue("office", "A4").empty());
  server_.Stop();
  Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{"office"}, "MultiNote");
  ASSERT_TRUE(printed.ok()) << printed.status().text();
  EXPECT_FALSE(printed->noPrinter);
  EXPECT_NE(printed->failure.find("The printer \"office\" could not be reached"), std::string::npos)
      << printed->failure;
  ExpectKept(printed.value());

}

// A server that is named (or the local one) but does not run is told as
// such, with the reason it cannot be reached, never as a desktop without
// printers; the pages are kept either way.
TEST_F(PrintServerTest, AServerThatDoesNotRunIsToldWithItsReasonWhetherOrNotAPrinterWasChosen) {
  ASSERT_FALSE(server_.AddFileQueue("office", "A4").empty());
  const std::string socket = server_.Socket();
  server_.Stop();
  // A socket file that nothing listens on any more.
  const std::string deaf = (home_.path() / "deaf.sock").string();
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, deaf.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  struct Case {
    std::string server;
    const char* printer;
    const char* said;
  };
  const std::string missing = (home_.path() / "no-server-here").string();
  for (const Case& c : {Case{missing, "", "there is no socket"}, Case{missing, "office", "there is no socket"},
                        Case{deaf, "", "no server listens"}}) {
    SCOPED_TRACE(c.server + " " + c.printer);
    setenv("CUPS_SERVER", c.server.c_str(), 1);
    Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{c.printer}, "MultiNote");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    EXPECT_FALSE(printed->noPrinter) << "a print server is set up: it does not run";
    EXPECT_NE(printed->failure.find("No print server answers at " + c.server), std::string::npos) << printed->failure;
    EXPECT_NE(printed->failure.find(c.said), std::string::npos) << printed->failure;
    EXPECT_EQ(printed->failure.find("descriptor"), std::string::npos) << printed->failure;
    if (*c.printer) {
      EXPECT_NE(printed->failure.find("The printer \"office\" could not be reached"), std::string::npos)
          << printed->failure;
    }
    ExpectKept(printed.value());
    std::filesystem::remove(printed->pdfFile);
  }
  setenv("CUPS_SERVER", socket.c_str(), 1);
}

TEST_F(PrintServerTest, AServerThatHangsIsGivenUpAfterTheTimeOutAndThePagesAreKept) {
  ASSERT_FALSE(server_.AddFileQueue("office", "A4").empty());
  ASSERT_TRUE(server_.SetDefault("office"));
  SetPrintServerTimeout(1);
  server_.Pause();
  for (const PrinterChoice& choice : {PrinterChoice{}, PrinterChoice{"office"}}) {
    Result<PrintOutcome> printed = PrintPages(queue_, choice, "MultiNote");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    EXPECT_NE(printed->failure.find("The print server did not answer"), std::string::npos) << printed->failure;
    ExpectKept(printed.value());
    std::filesystem::remove(printed->pdfFile);
  }
  server_.Resume();
}

// The server is stopped (SIGSTOP) just before one step of the job and stays
// so: the print returns while it is still stopped, within the time limit,
// tells at which step the server fell silent and keeps the pages; a job it
// gave up on is cancelled once the server runs again. Stopped only after
// it took the whole job, the job is the server's: it is told as waiting and
// prints.
TEST_F(PrintServerTest, AServerThatStopsAnsweringAtAnyStepOfAJobIsLeftInTimeAndItsJobCancelled) {
  const std::string spooled = server_.AddFileQueue("office", "A4");
  ASSERT_FALSE(spooled.empty());
  struct Case {
    JobStep step;
    const char* told;  // the clause of the failure, or of the waiting job
    bool kept;         // the pages are kept in a printout file (and the job does not print)
  };
  const Case cases[] = {
      {JobStep::PrinterState, "when asked about the printer", true},
      {JobStep::Create, "when asked to make the job", true},
      // A small printout fits the connection's buffers whole: the silence may
      // show only when the server is to confirm it.
      {JobStep::Send, "printout was sent to it", true},
      {JobStep::Close, "after the whole printout was sent to it", true},
      {JobStep::Status, "took the job but then stopped answering", false},
  };
  SetPrintServerTimeout(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step));
    SetJobStepHook([&](JobStep step) {
      if (step == c.step) server_.Pause();
    });
    // Should the print wait for the server after all, the server is woken
    // well past the limit, and the test sees it was.
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false, woken = false;
    std::thread watchdog([&] {
      std::unique_lock lock(mutex);
      if (!returned.wait_for(lock, std::chrono::seconds(90), [&] { return done; })) {
        woken = true;
        server_.Resume();
      }
    });
    Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{"office"}, "MultiNote");
    {
      std::lock_guard lock(mutex);
      done = true;
    }
    returned.notify_all();
    watchdog.join();
    SetJobStepHook({});
    EXPECT_FALSE(woken) << "the print waited for the stopped server past the limit";
    server_.Resume();
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    if (c.kept) {
      EXPECT_NE(printed->failure.find("The printer \"office\" did not get the printout: the print server did not "
                                      "answer within 4 seconds "),
                std::string::npos)
          << printed->failure;
      EXPECT_NE(printed->failure.find(c.told), std::string::npos) << printed->failure;
      ExpectKept(printed.value());
      std::filesystem::remove(printed->pdfFile);
      // Nothing of the job is left at the server to print later or to wait
      // for a document for good.
      EXPECT_TRUE(WaitFor([&] { return server_.UnfinishedJobs("office").empty(); }))
          << server_.UnfinishedJobs("office");
    } else {
      EXPECT_TRUE(printed->failure.empty()) << printed->failure;
      EXPECT_NE(printed->waiting.find("The printer \"office\" has the printout (job " +
                                      std::to_string(printed->job) + ")"),
                std::string::npos)
          << printed->waiting;
      EXPECT_NE(printed->waiting.find(c.told), std::string::npos) << printed->waiting;
      EXPECT_TRUE(Kept().empty());
      ASSERT_TRUE(server_.WaitForJob("office", printed->job));
      EXPECT_EQ(PdfPages(spooled), 3);
    }
  }
}

// A job the server takes for a printer that cannot print it now is told as
// waiting there, with the printer and the reason; a printer that works is
// not.
TEST_F(PrintServerTest, AJobForAPrinterThatCannotPrintNowIsToldAsWaitingWithTheReason) {
  ASSERT_FALSE(server_.AddFileQueue("stopped", "A4").empty());
  ASSERT_TRUE(server_.Disable("stopped", "paper jam"));
  ASSERT_TRUE(server_.AddRefusingDeviceQueue("unplugged"));
  ASSERT_FALSE(server_.AddFileQueue("working", "A4").empty());
  struct Case {
    const char* printer;
    std::vector<const char*> told;  // empty: printing
  };
  const Case cases[] = {
      {"stopped", {"The printer \"stopped\" has the printout (job ", "the printer is stopped", "paper jam",
                   "The job waits there and prints once the printer is ready"}},
      {"unplugged", {"The printer \"unplugged\" has the printout (job ", "the printer has not started on it",
                     "may not exist or is unavailable"}},
      {"working", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer);
    Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{c.printer}, "MultiNote");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    EXPECT_TRUE(printed->failure.empty()) << printed->failure;
    EXPECT_EQ(printed->printerName, c.printer);
    EXPECT_GT(printed->job, 0);
    EXPECT_EQ(printed->waiting.empty(), c.told.empty()) << printed->waiting;
    for (const char* part : c.told) EXPECT_NE(printed->waiting.find(part), std::string::npos) << printed->waiting;
    EXPECT_TRUE(Kept().empty());
  }
}

// The PDF for the server cannot be written in a full temporary folder: it is
// written in the printout folder instead and sent from there; the file goes
// once the printer took it, and keeps the pages when it did not.
TEST_F(PrintServerTest, AFullTemporaryFolderNeitherStopsThePrintNorLosesThePages) {
  ASSERT_FALSE(server_.AddFileQueue("office", "A4").empty());
  ASSERT_FALSE(server_.AddFileQueue("closed", "A4").empty());
  ASSERT_TRUE(server_.Refuse("closed", "out of toner"));
  SmallFilesystem full(16 * 1024);
  ASSERT_TRUE(full.Mounted()) << full.Why();
  {
    std::ofstream filler(full.path() / "filler");
    filler << std::string(64 * 1024, 'x');
  }
  testing::ScopedTempFolder temp(full.path());
  struct Case {
    const char* printer;
    bool taken;
  };
  for (const Case& c : {Case{"office", true}, Case{"closed", false}}) {
    SCOPED_TRACE(c.printer);
    Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{c.printer}, "MultiNote");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    if (c.taken) {
      EXPECT_TRUE(printed->failure.empty()) << printed->failure;
      ASSERT_TRUE(server_.WaitForJob(c.printer, printed->job));
      EXPECT_TRUE(Kept().empty()) << "the printout file went once the printer had the job";
    } else {
      EXPECT_NE(printed->failure.find("did not take the printout"), std::string::npos) << printed->failure;
      ExpectKept(printed.value());
    }
  }
}

// A refusal when the printout folder is full too: the error gives both
// reasons, each its own sentence with one full stop.
TEST_F(PrintServerTest, ARefusedJobThatCannotBeKeptEitherGivesBothReasons) {
  ASSERT_FALSE(server_.AddFileQueue("closed", "A4").empty());
  ASSERT_TRUE(server_.Refuse("closed", "out of toner"));
  SmallFilesystem full(PrintoutFolder(), 16 * 1024, false);
  ASSERT_TRUE(full.Mounted()) << full.Why();
  {
    std::ofstream filler(std::filesystem::path(PrintoutFolder()) / "filler");
    filler << std::string(64 * 1024, 'x');
  }
  Result<PrintOutcome> printed = PrintPages(queue_, PrinterChoice{"closed"}, "MultiNote");
  ASSERT_FALSE(printed.ok());
  const std::string text = printed.status().text();
  EXPECT_NE(text.find("not accepting jobs. The pages could not be kept either: "), std::string::npos) << text;
  EXPECT_NE(text.find("No space left on device"), std::string::npos) << text;
  EXPECT_EQ(text.find(".."), std::string::npos) << text;
}

}  // namespace
}  // namespace quillora
