// Printout files: a PDF counts as written only when it is complete and on
// the disk. A full disk, a read-only folder or a page that cannot be read
// leaves no file (not even an empty or partial one) and an error naming the
// file and the reason. PDFs take the paper of the user's locale; printouts
// never go to a folder that other users share.

#include "platform/report/PdfFile.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ReportTestSupport.h"
#include "support/SmallFilesystem.h"
#include "platform/report/PageQueue.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "support/PrivatePrintServer.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace quillora {
namespace {

using testing::CommandOutput;
using testing::PdfPages;
using testing::PdfPaper;
using testing::PdfText;
using testing::ScopedEnv;
using testing::SmallFilesystem;
using testing::TempDir;
using testing::TextSource;

constexpr const char* kOnePerPage = R"(report
  body 1000 1000 6000 8000
band detail
  at 0 0 6000 8000
control varstring
  at 0 0 3000 200
  use ROW
)";

std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) files.push_back(e.path().filename().string());
  return files;
}

class PdfFileTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ReportTestApplication(); }

  void MakePages(PageQueue& queue, int pages) {
    Result<ReportDescription> d = ParseReportDescription(kOnePerPage, "onepage");
    ASSERT_TRUE(d.ok()) << d.status().text();
    Report report(d.value());
    TextSource row;
    report.Bind("ROW", row.Binding());
    report.Open(queue);
    for (int i = 1; i <= pages; ++i) {
      row.value = "content of page " + std::to_string(i) + " with some more words to fill it";
      ASSERT_TRUE(report.PrintBand(1).ok());
    }
    ASSERT_TRUE(report.Close().ok());
  }

  TempDir dir_;
};

TEST_F(PdfFileTest, APrintoutThatCannotBeWrittenLeavesNoFileAndSaysWhy) {
  struct Case {
    const char* name;
    std::size_t disk;   // the size of the folder's own disk; 0: none
    bool readOnly;
    bool losePage;      // a page file of the run is gone by the time it prints
    const char* reason;
  };
  const Case cases[] = {
      {"full disk", 24 * 1024, false, false, "No space left on device"},
      {"read-only folder", 1024 * 1024, true, false, "Read-only file system"},
      {"lost page", 0, false, true, "Cannot read the report page file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = dir_.path() / (std::string(c.name).replace(4, 1, "-"));
    std::filesystem::create_directories(folder);
    std::unique_ptr<SmallFilesystem> disk;
    if (c.disk) {
      disk = std::make_unique<SmallFilesystem>(folder, c.disk, c.readOnly);
      ASSERT_TRUE(disk->Mounted()) << disk->Why();
    }
    PageQueue queue;
    MakePages(queue, 40);
    if (c.losePage) std::filesystem::remove(queue.PageFile(30));
    const std::string file = (folder / "printout.pdf").string();
    // Written directly, and as the PDF file chosen in the printer set-up.
    Result<int> written = WritePdfFile(queue, file, "printout", QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.status().CodeIn<PrintCode>(), PrintCode::PrintFailed);
    EXPECT_NE(written.status().text().find(file), std::string::npos) << written.status().text();
    EXPECT_NE(written.status().text().find(c.reason), std::string::npos) << written.status().text();
    // As the file chosen in the set-up, the pages go to the printout folder
    // when they can be read: the user learns why and where they are.
    ScopedEnv home("HOME", dir_.File("home").c_str());
    Result<PrintOutcome> printed = PrintPages(queue, PrinterChoice{"", file}, "printout");
    if (c.losePage) {
      ASSERT_FALSE(printed.ok());
      EXPECT_NE(printed.status().text().find(c.reason), std::string::npos) << printed.status().text();
    } else {
      ASSERT_TRUE(printed.ok()) << printed.status().text();
      EXPECT_NE(printed->failure.find("The printout " + file + " could not be written: " + c.reason),
                std::string::npos)
          << printed->failure;
      EXPECT_EQ(printed->pdfFile.rfind(PrintoutFolder(), 0), 0u) << printed->pdfFile;
      EXPECT_EQ(PdfPages(printed->pdfFile), 40);
      std::filesystem::remove(printed->pdfFile);
    }
    EXPECT_TRUE(FilesIn(folder).empty()) << ::testing::PrintToString(FilesIn(folder));
  }
}

TEST_F(PdfFileTest, APrintoutWithNoPrinterOnAFullDiskIsAnErrorAndLeavesNoFile) {
  ScopedEnv home("HOME", dir_.path().c_str());
  ScopedEnv server("CUPS_SERVER", dir_.File("no-server-here").c_str());
  const std::filesystem::path folder = PrintoutFolder();
  {
    SmallFilesystem disk(folder, 24 * 1024, false);
    ASSERT_TRUE(disk.Mounted()) << disk.Why();
    PageQueue queue;
    MakePages(queue, 40);
    Result<PrintOutcome> printed = PrintPages(queue, PrinterChoice{}, "MultiNote");
    EXPECT_FALSE(printed.ok()) << "never \"saved as\" a file that is not there";
    if (!printed.ok()) {
      EXPECT_NE(printed.status().text().find(folder.string()), std::string::npos) << printed.status().text();
      EXPECT_NE(printed.status().text().find("No space left on device"), std::string::npos) << printed.status().text();
    }
    EXPECT_TRUE(FilesIn(folder).empty()) << ::testing::PrintToString(FilesIn(folder));
  }
}

TEST_F(PdfFileTest, APdfTakesThePaperOfTheUsersLocale) {
  // A Letter locale of the test's own, compiled into a private folder.
  const std::string locales = dir_.File("locales");
  std::filesystem::create_directories(locales);
  CommandOutput("localedef -i en_US -f UTF-8 '" + locales + "/en_US.UTF-8' 2>&1");
  ASSERT_TRUE(std::filesystem::exists(locales + "/en_US.UTF-8")) << "localedef (package locales) is needed";
  struct Case {
    const char* locale;
    const char* points;
  };
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv localePath("LOCPATH", locales.c_str());
  ScopedEnv paper("LC_PAPER", nullptr);
  PageQueue queue;
  MakePages(queue, 2);
  for (const Case& c : {Case{"C.UTF-8", "595 x 842"}, Case{"en_US.UTF-8", "612 x 792"}}) {
    SCOPED_TRACE(c.locale);
    setenv("LC_PAPER", c.locale, 1);
    const std::string pdf = dir_.File(std::string(c.locale) + ".pdf");
    Result<PrintOutcome> printed = PrintPagesToPdf(queue, pdf, "paper");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    EXPECT_EQ(PdfPaper(pdf), c.points);
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_NE(PdfText(pdf, 2).find("content of page 2"), std::string::npos);
  }
}

// A PDF chosen in the printer set-up takes the paper and orientation chosen
// there; the Letter pages are shrunk only as far as a sheet needs.
TEST_F(PdfFileTest, APdfChosenInTheSetUpTakesThePaperAndOrientationChosen) {
  struct Case {
    QPageSize::PageSizeId paper;
    QPageLayout::Orientation orientation;
    const char* points;
  };
  PageQueue queue;
  MakePages(queue, 2);
  int n = 0;
  for (const Case& c : {Case{QPageSize::A4, QPageLayout::Portrait, "595 x 842"},
                        Case{QPageSize::Letter, QPageLayout::Landscape, "792 x 612"},
                        Case{QPageSize::A5, QPageLayout::Portrait, "420 x 595"}}) {
    SCOPED_TRACE(c.points);
    const std::string pdf = dir_.File("chosen-" + std::to_string(++n) + ".pdf");
    PrinterChoice choice;
    choice.pdfFile = pdf;
    choice.paper = QPageSize(c.paper);
    choice.orientation = c.orientation;
    Result<PrintOutcome> printed = PrintPages(queue, choice, "chosen");
    ASSERT_TRUE(printed.ok()) << printed.status().text();
    EXPECT_EQ(printed->pdfFile, pdf);
    EXPECT_EQ(PdfPaper(pdf), c.points);
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_NE(PdfText(pdf, 2).find("fill it"), std::string::npos) << "the end of the line is on the sheet";
  }
}

TEST_F(PdfFileTest, WithoutHomePrintoutsGoToTheUsersOwnFolderNeverASharedOne) {
  std::string folder;
  {
    ScopedEnv noHome("HOME", nullptr);
    folder = PrintoutFolder();
  }
  passwd* user = getpwuid(getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(folder, (std::filesystem::path(user->pw_dir) / "Quillora" / "printouts").string());
  EXPECT_NE(folder.rfind(std::filesystem::temp_directory_path().string(), 0), 0u) << folder;
}

}  // namespace
}  // namespace quillora
