// Page images from disk: the image store reads a picture file by its path and
// again once the file changes; a real print preview (a report's pages in a
// page queue, the preview's own windows) shows its pages as whole pictures.

#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QStatusBar>
#include <QToolBar>
#include <atomic>
#include <string>

#include "QtFixture.h"
#include "framework/PagePreview.h"
#include "platform/base/Date.h"
#include "platform/display/qt/ImageStore.h"
#include "platform/display/qt/QtControlWidgets.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/report/PageQueue.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDescription.h"
#include "platform/ui/UseBinding.h"
#include "support/TempDir.h"

namespace quillora::testing {
namespace {

void WritePng(const std::string& file, QSize size, QColor color) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(color);
  ASSERT_TRUE(image.save(QString::fromStdString(file), "PNG"));
}

TEST(ImageStoreTest, ReadsAPictureFileByItsPathAndAgainWhenTheFileChanges) {
  TestApplication();
  TempDir dir;
  std::string file = dir.File("page-1-400.png");
  ImageStore images;
  WritePng(file, {40, 50}, Qt::red);
  QPixmap first = images.Picture(file);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(40, 50));
  EXPECT_EQ(first.toImage().pixelColor(5, 5), QColor(Qt::red));
  EXPECT_FALSE(images.Icon(file).isNull()) << "a button may name it as its icon";

  // The preview draws the same page again under the same name.
  WritePng(file, {80, 100}, Qt::blue);
  QPixmap second = images.Picture(file);
  EXPECT_EQ(second.size(), QSize(80, 100));
  EXPECT_EQ(second.toImage().pixelColor(5, 5), QColor(Qt::blue));
  EXPECT_EQ(images.Icon(file).availableSizes().value(0), QSize(80, 100));

  // A file that went is no picture; names that are not paths stay embedded.
  std::filesystem::remove(file);
  EXPECT_TRUE(images.Picture(file).isNull());
  EXPECT_TRUE(ImageStore::IsFile(file));
  EXPECT_FALSE(ImageStore::IsFile("~brevin.ico"));
  EXPECT_FALSE(ImageStore::IsFile("*ok"));
  EXPECT_FALSE(ImageStore::IsFile("notepad.bmp"));
  EXPECT_FALSE(images.Picture("notepad.bmp").isNull());
}

// One note of the sample report.
struct SampleNote {
  const char* topic;
  const char* done;
  int noteDay;
  int reminderDay;  // 0: none
  const char* memo;
};

constexpr SampleNote kNotes[] = {
    {"Dentist", "N", 1, 14, "Call to move the appointment to a Thursday afternoon."},
    {"Groceries", "Y", 2, 0, "Milk, bread, coffee, apples, rice and a bag of oranges."},
    {"Taxes", "N", 3, 15, "Gather the receipts and the bank statements; the forms are due next month."},
    {"Books", "N", 4, 0, "Return the library books before Saturday."},
    {"Car service", "N", 5, 20, "Oil change and tyre rotation at the garage on Main Street."},
    {"Birthday", "N", 6, 9, "Buy a present for Anna and book a table for six."},
};

// Prints `copies` rounds of the sample notes through the multi-note report
// into `queue`. Runs on a program thread.
void PrintSampleReport(PageQueue& queue, int copies) {
  Result<ReportDescription> description = LoadReportDescription("MultiNote");
  ASSERT_TRUE(description.ok()) << description.status().text();
  Report report(std::move(description.value()));
  std::string topic, done, noteDate, reminderDate, memo;
  report.Bind("SNO:TOPIC", BindText(&topic));
  report.Bind("SNO:DONE", BindText(&done));
  report.Bind("SNO:NOTEDATE", BindText(&noteDate));
  report.Bind("SNO:REMINDERDATE", BindText(&reminderDate));
  report.Bind("SNO:MAINMEMO", BindText(&memo));
  report.Open(queue);
  for (int round = 0; round < copies; ++round)
    for (const SampleNote& note : kNotes) {
      topic = note.topic;
      done = note.done;
      noteDate = std::to_string(DayFromDate(2026, 3, note.noteDay));
      reminderDate = note.reminderDay ? std::to_string(DayFromDate(2026, 3, note.reminderDay)) : "0";
      memo = note.memo;
      ASSERT_TRUE(report.PrintBand("?DETAIL").ok());
    }
  ASSERT_TRUE(report.Close().ok());
}

class QtPagePreviewTest : public QtDisplayTest {
 protected:
  // The open window titled `title`, once there is one.
  static QtWindow* WaitForTitle(const QString& title) {
    QtWindow* found = nullptr;
    PumpUntil([&] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QtWindow*>(widget);
            window && window->isVisible() && window->windowTitle() == title)
          found = window;
      return found != nullptr;
    });
    return found;
  }
  // The page image of `page` shown in `window`, once it is drawn from a file
  // other than `notFrom`.
  // The page's button once it shows its picture; nullptr when it never does.
  // The button is looked up afresh after the last events are handled: the
  // preview replaces a page's button when it draws the page again, so a
  // pointer kept from an earlier look may be gone.
  static QtButton* WaitForPage(QtWindow& window, int page, std::string& file, const std::string& notFrom = {}) {
    auto shown = [&]() -> QtButton* {
      QtButton* found = nullptr;
      for (const ControlView& c : window.View().controls)
        if (c.label == "?PAGE:" + std::to_string(page) && c.icon != notFrom) {
          found = qobject_cast<QtButton*>(window.ControlWidget(c.number));
          file = c.icon;
        }
      return found && found->HasPicture() && found->isVisible() ? found : nullptr;
    };
    for (int round = 0; round < 100; ++round) {
      if (!PumpUntil([&] { return shown() != nullptr; })) return nullptr;
      if (QtButton* found = shown()) return found;
    }
    return nullptr;
  }
  // The picture fills its button in one direction and keeps the paper's proportions.
  static void ExpectFilled(QtButton& button) {
    QRect drawn = button.PictureRect();
    EXPECT_TRUE(drawn.width() == button.width() || drawn.height() == button.height())
        << "picture " << drawn.width() << "x" << drawn.height() << " on a button " << button.width() << "x"
        << button.height();
    EXPECT_NEAR(static_cast<double>(drawn.height()) / drawn.width(), 11.0 / 8.5, 0.03);
  }
};

TEST_F(QtPagePreviewTest, ShowsTheReportPagesAsWholePicturesAndRedrawsThemAtTheNewZoom) {
  std::atomic<int> printed{-1};
  std::atomic<int> pages{0};
  Start([&] {
    PageQueue queue;
    PrintSampleReport(queue, 4);
    pages = queue.Count();
    PagePreview preview;
    preview.PreviewBind(queue, nullptr);
    preview.SetUserZoomAllowed(true);
    printed = preview.PreviewShow(0, 1, 1, 1) ? 1 : 0;
  });
  QtWindow* window = WaitForTitle("Report Preview");
  ASSERT_NE(window, nullptr);
  ASSERT_GT(pages.load(), 1) << "the sample fills more than one page";
  std::string tiled;
  QtButton* page = WaitForPage(*window, 1, tiled);
  ASSERT_NE(page, nullptr);
  ExpectFilled(*page);
  // The tool bar lies across the top of the client area, the pages below it.
  QWidget* toolBar = window->ControlWidget(30);
  ASSERT_NE(toolBar, nullptr);
  EXPECT_EQ(toolBar->geometry().topLeft(), QPoint(0, 0));
  EXPECT_EQ(toolBar->width(), window->centralWidget()->width());
  EXPECT_GE(page->y(), toolBar->geometry().bottom());
  EXPECT_TRUE(window->menuBar()->isVisible());
  EXPECT_TRUE(window->statusBar()->isVisible());
  SaveScreenshot(*window, "qt_preview_tiled");

  // The user makes the window larger: the page is drawn again to fill the room.
  window->resize(760, 560);
  std::string larger;
  page = WaitForPage(*window, 1, larger, tiled);
  ASSERT_NE(page, nullptr);
  ExpectFilled(*page);
  EXPECT_GT(page->height(), 400);
  EXPECT_EQ(toolBar->width(), window->centralWidget()->width()) << "the tool bar follows the window's width";

  // A click on the page shows it at page width, with its text large enough to read.
  page->click();
  std::string wide;
  page = WaitForPage(*window, 1, wide, larger);
  ASSERT_NE(page, nullptr);
  ExpectFilled(*page);
  EXPECT_GT(page->width(), 600);
  SaveScreenshot(*window, "qt_preview_page_width");

  // Exit on the tool bar leaves without printing.
  auto* exit = qobject_cast<QAbstractButton*>(window->ControlWidget(32));
  ASSERT_NE(exit, nullptr);
  exit->click();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  EXPECT_EQ(printed.load(), 0);
}

TEST_F(QtPagePreviewTest, APageAtPageWidthScrollsDownToItsFootAboveTheStatusBar) {
  std::atomic<int> printed{-1};
  Start([&] {
    PageQueue queue;
    PrintSampleReport(queue, 4);
    PagePreview preview;
    preview.PreviewBind(queue, nullptr);
    preview.SetUserZoomAllowed(true);
    printed = preview.PreviewShow(-1, 1, 1, 1) ? 1 : 0;  // opens at Page Width
  });
  QtWindow* window = WaitForTitle("Report Preview");
  ASSERT_NE(window, nullptr);
  window->resize(640, 480);
  std::string file;
  QtButton* page = nullptr;
  auto* bar = qobject_cast<QScrollBar*>(window->ControlWidget(42));
  ASSERT_NE(bar, nullptr);
  QWidget* area = window->centralWidget();
  QWidget* toolBar = window->ControlWidget(30);
  // Once the page is drawn for the new size, with the bar beside it reaching
  // the foot of the client area.
  ASSERT_TRUE(PumpUntil([&] {
    page = WaitForPage(*window, 1, file);
    return page && bar->isVisible() && bar->maximum() > 0 && page->x() + page->width() <= bar->x() &&
           std::abs(bar->geometry().bottom() - (area->height() - 1)) <= window->PixelsY(1);
  }));
  page = WaitForPage(*window, 1, file);  // the events handled since may have replaced it
  ASSERT_NE(page, nullptr);
  EXPECT_GE(page->y(), toolBar->geometry().bottom()) << "at the top the page starts below the tool bar";
  EXPECT_GT(page->height(), area->height()) << "the page is taller than the window";
  SaveScreenshot(*window, "qt_preview_page_width_top");

  // A wheel turn that no control takes moves the bar (a real turn over the
  // page comes up to the window; a sent one goes only where it is sent).
  QPoint middle = window->mapFromGlobal(page->mapToGlobal(page->rect().center()));
  QWheelEvent wheel(QPointF(middle), QPointF(window->mapToGlobal(middle)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(window, &wheel);
  EXPECT_TRUE(wheel.isAccepted());
  ASSERT_TRUE(PumpUntil([&] { return bar->value() > 0 && page->y() < toolBar->geometry().bottom(); }));
  // End goes to the foot of the page.
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
  QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : window, &end);
  ASSERT_TRUE(PumpUntil([&] { return page->geometry().bottom() < area->height() && bar->value() == bar->maximum(); }));
  EXPECT_GT(page->geometry().bottom(), area->height() - window->PixelsY(8))
      << "the page's foot lies right above the status bar, the room below it used";
  EXPECT_TRUE(window->statusBar()->isVisible());
  EXPECT_GE(window->statusBar()->y(), area->geometry().bottom());
  QWidget* onTop = area->childAt(toolBar->geometry().topLeft() + QPoint(toolBar->width() - 2, 2));
  EXPECT_NE(onTop, page) << "the scrolled page passes beneath the tool bar";
  SaveScreenshot(*window, "qt_preview_page_width_bottom");

  auto* exit = qobject_cast<QAbstractButton*>(window->ControlWidget(32));
  ASSERT_NE(exit, nullptr);
  exit->click();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  EXPECT_EQ(printed.load(), 0);
}

// Where a plain button draws its caption: the first and last columns that
// hold ink darker than the face.
std::pair<int, int> InkColumns(QtButton& button) {
  QImage image = button.grab().toImage();
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
      if (qGray(image.pixel(x, y)) < 90 && x > 3 && x < image.width() - 4) {
        if (first < 0) first = x;
        last = x;
      }
  return {first, last};
}

TEST(QtButtonTest, ACaptionStandsAtTheSideItsAlignmentNames) {
  TestApplication();
  QtButton button(nullptr);
  button.resize(200, 30);
  button.setText("Email Support");
  auto [middleFirst, middleLast] = InkColumns(button);
  ASSERT_GE(middleFirst, 0);
  EXPECT_EQ(button.TextAlignment(), Qt::AlignHCenter) << "centred by default";
  EXPECT_NEAR(middleFirst, 200 - middleLast, 8);
  button.SetTextAlignment(Qt::AlignLeft);
  auto [leftFirst, leftLast] = InkColumns(button);
  EXPECT_LT(leftFirst, 12);
  EXPECT_EQ(leftLast - leftFirst, middleLast - middleFirst) << "the same caption, moved";
  button.SetTextAlignment(Qt::AlignRight);
  auto [rightFirst, rightLast] = InkColumns(button);
  EXPECT_GT(rightLast, 200 - 12);
  EXPECT_EQ(rightLast - rightFirst, middleLast - middleFirst);
}

}  // namespace
}  // namespace quillora::testing
