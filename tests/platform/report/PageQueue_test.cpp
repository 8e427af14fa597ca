// Page files: every finished page is a file on disk (pages do not stay in
// memory), in page order, compact, and written whole or not at all (a full
// disk is an error naming the folder and the reason); a damaged page file is
// an error when read; removing pages and the queue's end delete them;
// printing sends only the pages the queue still holds; with no printer the
// printout is a PDF file whose place the caller is told.

#include <gtest/gtest.h>

#include <QPainter>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ReportTestSupport.h"
#include "platform/report/PageImage.h"
#include "platform/report/PageQueue.h"
#include "platform/report/PagesToPrint.h"
#include "platform/report/Printer.h"
#include "platform/report/Report.h"
#include "support/ScopedEnv.h"
#include "support/SmallFilesystem.h"
#include "support/TempDir.h"
#include "support/doubles/RecordingPrinter.h"

namespace quillora {
namespace {

using testing::PdfPages;
using testing::PdfText;
using testing::ScopedEnv;
using testing::TempDir;
using testing::TextSource;

// One band per page: the band is declared as tall as the body.
constexpr const char* kOnePerPage = R"(report
  body 1000 1000 6000 8000
band detail
  at 0 0 6000 8000
control varstring
  at 0 0 3000 200
  use ROW
band footer
  at 1000 9500 6000 200
control varstring
  at 0 0 2000 200
  pagenumber
  picture "pPage <<<#p"
)";

class PageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ReportTestApplication(); }

  void PrintPages(PageQueue& queue, int pages) {
    Result<ReportDescription> d = ParseReportDescription(kOnePerPage, "onepage");
    ASSERT_TRUE(d.ok()) << d.status().text();
    Report report(d.value());
    TextSource row;
    report.Bind("ROW", row.Binding());
    report.Open(queue);
    for (int i = 1; i <= pages; ++i) {
      row.value = "content of page " + std::to_string(i);
      ASSERT_TRUE(report.PrintBand(1).ok());
    }
    ASSERT_TRUE(report.Close().ok());
  }

  TempDir dir_;
};

// A page of varied text, about as much as a page of notes holds.
QPicture PageOfText(int seed) {
  QPicture page;
  QPainter painter(&page);
  painter.setFont(QFont("Liberation Sans", 10));
  for (int line = 0; line < 40; ++line) {
    QString text;
    for (int word = 0; word < 12; ++word) text += QString("w%1 ").arg((seed * 7919 + line * 104729 + word * 31) % 99991);
    painter.drawText(QPointF(100, 200 + line * 200), text);
  }
  painter.end();
  return page;
}

int FilesIn(const std::string& folder) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++files;
  }
  return files;
}

TEST_F(PageQueueTest, EachFinishedPageIsAFileOnDiskInPageOrderAndGoesWithTheQueue) {
  std::string folder;
  std::string removed;
  {
    PageQueue queue;
    PrintPages(queue, 6);
    ASSERT_EQ(queue.Count(), 6);
    folder = queue.Folder();
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 6);
    for (int p = 1; p <= 6; ++p) {
      EXPECT_TRUE(std::filesystem::exists(queue.PageFile(p)));
      EXPECT_GT(std::filesystem::file_size(queue.PageFile(p)), 0u);
      if (p > 1) {
        EXPECT_LT(queue.PageFile(p - 1), queue.PageFile(p));
      }
    }
    removed = queue.PageFile(3);
    queue.Remove(3);
    EXPECT_FALSE(std::filesystem::exists(removed));
    EXPECT_EQ(queue.Count(), 5);
    EXPECT_TRUE(queue.Load(3).ok());
  }
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the queue's end deletes its files";
}

TEST_F(PageQueueTest, APageReadBackIsThePageWrittenAndItsFileIsMuchSmallerThanItsDrawing) {
  PageQueue queue;
  QPicture page = PageOfText(1);
  ASSERT_TRUE(queue.Append(page).ok());
  Result<QPicture> back = queue.Load(1);
  ASSERT_TRUE(back.ok()) << back.status().text();
  ASSERT_EQ(back->size(), page.size());
  EXPECT_EQ(std::memcmp(back->data(), page.data(), page.size()), 0);
  EXPECT_LT(std::filesystem::file_size(queue.PageFile(1)), page.size() / 3u) << "page files are kept compressed";
}

TEST_F(PageQueueTest, APageThatDoesNotFitOnTheDiskIsAnErrorNamingTheFolderAndTheReason) {
  testing::SmallFilesystem disk(16 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  testing::ScopedTempFolder temp(disk.path());
  PageQueue queue;
  Status failed;
  for (int i = 0; i < 200 && failed.ok(); ++i) failed = queue.Append(PageOfText(i));
  ASSERT_FALSE(failed.ok()) << "a full disk took " << queue.Count() << " pages without an error";
  EXPECT_EQ(failed.CodeIn<OsCode>(), OsCode{ENOSPC});
  EXPECT_NE(failed.text().find(queue.Folder()), std::string::npos) << failed.text();
  EXPECT_NE(failed.text().find(std::strerror(ENOSPC)), std::string::npos) << failed.text();
  // The pages before it are whole, and the one that failed left no file.
  EXPECT_EQ(FilesIn(queue.Folder()), queue.Count());
  for (int p = 1; p <= queue.Count(); ++p) EXPECT_TRUE(queue.Load(p).ok()) << "page " << p;
}

// Overwrites the size of the drawing that a page file states first.
void StateDrawingSize(const std::string& file, std::uint32_t size) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  const char bytes[4] = {static_cast<char>(size >> 24), static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                         static_cast<char>(size)};
  f.write(bytes, 4);
}

TEST_F(PageQueueTest, APageFileThatIsGoneEmptyCutShortOrNotAPageIsAnErrorWhenRead) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& file);
  };
  const Case cases[] = {
      {"gone", [](const std::string& f) { std::filesystem::remove(f); }},
      {"empty", [](const std::string& f) { std::filesystem::resize_file(f, 0); }},
      {"cut short", [](const std::string& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
      {"not a page", [](const std::string& f) { std::ofstream(f, std::ios::trunc) << "not a page at all"; }},
      // The leading size of the drawing damaged, the drawing itself intact:
      // the decompressor must not be asked for that much memory.
      {"size about 4 GB", [](const std::string& f) { StateDrawingSize(f, 0xFFFFFFF0u); }},
      {"size past one page", [](const std::string& f) { StateDrawingSize(f, 64u * 1024 * 1024 + 1); }},
      {"size past what its bytes expand to",
       [](const std::string& f) {
         StateDrawingSize(f, static_cast<std::uint32_t>(std::filesystem::file_size(f) * 1100));
       }},
  };
  for (const Case& c : cases) {
    PageQueue queue;
    ASSERT_TRUE(queue.Append(PageOfText(2)).ok());
    c.damage(queue.PageFile(1));
    Result<QPicture> read = queue.Load(1);
    EXPECT_FALSE(read.ok()) << c.name;
    if (!read.ok()) {
      EXPECT_NE(read.status().text().find(queue.PageFile(1)), std::string::npos) << c.name;
    }
  }
}

TEST_F(PageQueueTest, PrintingSendsOnlyThePagesTheListedTextKeeps) {
  PageQueue queue;
  PrintPages(queue, 6);
  for (int page = queue.Count(); page >= 1; --page)
    if (!PagesListed("2,4-5", page)) queue.Remove(page);
  std::string pdf = dir_.File("listed.pdf");
  RecordingPrinter printer;
  printer.ChooseOnSetup({"", pdf});
  ASSERT_TRUE(printer.Setup({}));
  Result<PrintOutcome> outcome = printer.Print(queue, "listed");
  ASSERT_TRUE(outcome.ok()) << outcome.status().text();
  EXPECT_EQ(outcome->pages, 3);
  EXPECT_EQ(outcome->pdfFile, pdf);
  ASSERT_EQ(PdfPages(pdf), 3);
  const char* expected[] = {"content of page 2", "content of page 4", "content of page 5"};
  for (int p = 1; p <= 3; ++p) EXPECT_NE(PdfText(pdf, p).find(expected[p - 1]), std::string::npos) << p;
}

TEST_F(PageQueueTest, WithNoPrinterChosenTheTestPrinterWritesANewPrintoutFileAndSaysWhere) {
  ScopedEnv home("HOME", dir_.path().c_str());
  PageQueue queue;
  PrintPages(queue, 2);
  RecordingPrinter printer;
  EXPECT_FALSE(printer.Setup({})) << "set-up cancelled unless scripted";
  Result<PrintOutcome> first = printer.Print(queue, "Multi Note");
  Result<PrintOutcome> second = printer.Print(queue, "Multi Note");
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(std::filesystem::path(first->pdfFile).parent_path(), dir_.path() / "Quillora" / "printouts");
  EXPECT_NE(first->pdfFile, second->pdfFile) << "a new file each time";
  EXPECT_NE(first->pdfFile.find("Multi_Note-"), std::string::npos);
  EXPECT_EQ(PdfPages(first->pdfFile), 2);
  EXPECT_EQ(printer.Jobs().size(), 2u);
}

TEST_F(PageQueueTest, AnEmptyQueuePrintsNothingAndAMissingPageFileIsAnError) {
  PageQueue empty;
  Result<PrintOutcome> none = PrintPagesToPdf(empty, dir_.File("none.pdf"), "none");
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none->pages, 0);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("none.pdf")));

  PageQueue queue;
  PrintPages(queue, 2);
  std::filesystem::remove(queue.PageFile(2));
  Result<PrintOutcome> broken = PrintPagesToPdf(queue, dir_.File("broken.pdf"), "broken");
  EXPECT_FALSE(broken.ok());
  EXPECT_EQ(broken.status().CodeIn<PrintCode>(), PrintCode::PrintFailed);
}

TEST_F(PageQueueTest, APageImageIsAPngOfTheRequestedWidthAndThePapersProportions) {
  PageQueue queue;
  PrintPages(queue, 1);
  std::string png = dir_.File("page.png");
  ASSERT_TRUE(RenderPageImage(queue, 1, 425, png).ok());
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 425);
  EXPECT_EQ(image.height(), 550);
  // Something was drawn inside the page (the row's text), not only the edge.
  int dark = 0;
  for (int y = 5; y < image.height() - 5; ++y)
    for (int x = 5; x < image.width() - 5; ++x)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 20);
}

}  // namespace
}  // namespace quillora
