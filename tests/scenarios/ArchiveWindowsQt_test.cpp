// The archive list and the archived-note form on the real Qt display
// (headless), reached as the user reaches them: "View Archive" in the main
// list starts the archive list on a thread of its own. Screenshots go to the
// build folder's screenshots/ (archive-list.png, archived-note-form.png).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/display/qt/QtDisplay.h"
#include "platform/display/qt/QtListControl.h"
#include "scenarios/MainProgram.h"

namespace quillora::testing {
namespace {

bool PumpUntil(const std::function<bool()>& done) {
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  return true;
}

bool Settle() {
  return PumpUntil([] { return WaitUntilProgramIdle(std::chrono::milliseconds(0)); });
}

QWidget* TopLevel(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

QAbstractButton* ButtonIn(QWidget* window, const QString& text) {
  // A long caption is wrapped onto two lines to fit beside the icon.
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->text().replace('\n', ' ') == text) return b;
  return nullptr;
}

std::filesystem::path Save(QWidget& widget, const std::string& name) {
  const char* build = std::getenv("QUILLORA_BUILD_DIR");
  std::filesystem::path folder = std::filesystem::path(build ? build : ".") / "screenshots";
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / (name + ".png");
  widget.grab().save(QString::fromStdString(file.string()), "PNG");
  return file;
}

// Pixels that are clearly red: the archive list's text colour.
int RedPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QColor c = image.pixelColor(x, y);
      if (c.red() > 160 && c.green() < 90 && c.blue() < 90) ++count;
    }
  return count;
}

// Archived notes written straight into the archive file (created when missing).
void SeedArchive() {
  struct Sample {
    const char* topic;
    DayNumber reminder;
    const char* memo;
  } const samples[] = {
      {"Old dentist bill", kNoDate, "Paid in full; receipt in the blue folder"},
      {"Garden fence", kNoDate, "Ask the neighbours about sharing the cost"},
      {"Car insurance", kToday - 40, "Renewed with the same company, cheaper plan"},
      {"Birthday Anna", kToday - 8, "Book a table for six at the harbour restaurant"},
      {"Taxes", kToday - 2, "Receipts and bank statements sent to the adviser"},
  };
  NoteRecord buffer;
  RecordFile file(ArchiveLayout(), kArchiveStoreName, reinterpret_cast<char*>(&buffer));
  if (!file.Open(open_mode::kReadWrite | open_mode::kDenyNone).ok()) {
    ASSERT_TRUE(file.Create().ok());
    ASSERT_TRUE(file.Open(open_mode::kReadWrite | open_mode::kDenyNone).ok());
  }
  for (const Sample& s : samples) {
    ClearRecord(buffer);
    SetFieldText(buffer.TOPIC, s.topic);
    SetFieldText(buffer.REMINDER, "Y");
    SetFieldText(buffer.DONE, "Y");
    SetFieldText(buffer.MAINMEMO, s.memo);
    buffer.NOTEDATE = StorageFromDay(kToday - 60);
    buffer.REMINDERDATE = StorageFromDay(s.reminder);
    ASSERT_TRUE(file.Add().ok());
  }
  file.Close();
}

class ArchiveWindowsQt : public MainProgram {
 protected:
  void SetUp() override {
    MainProgram::SetUp();
    qt_ = std::make_unique<QtDisplay>();
    InstallDisplay(qt_.get());
  }
  void TearDown() override {
    if (ProgramMainRunning() || LiveProgramThreads() > 0) {
      ProgramExit(0);
      PumpUntil([] { return LiveProgramThreads() == 0; });
    }
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(widget)) widget->deleteLater();
    QCoreApplication::processEvents();
    InstallDisplay(nullptr);
    qt_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainProgram::TearDown();
  }
  std::unique_ptr<QtDisplay> qt_;
};

TEST_F(ArchiveWindowsQt, ArchiveListInRedAndTheArchivedNoteForm) {
  Seed({{"Pay the rent", kToday + 2}});
  SeedArchive();
  ASSERT_TRUE(StartProgram([] { ProgramMain(Main); }, [](int) {}));
  QWidget* main = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (main = TopLevel("Quillora")) != nullptr; }));
  ASSERT_TRUE(Settle());
  QAbstractButton* viewArchive = ButtonIn(main, "View Archive");
  ASSERT_NE(viewArchive, nullptr);
  viewArchive->click();
  QWidget* list = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (list = TopLevel("Quillora  ARCHIVE FILE")) != nullptr; }));
  ASSERT_TRUE(Settle());
  QtListControl* rows = list->findChild<QtListControl*>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->Highlighted(), 1);
  QAbstractButton* add = ButtonIn(list, "&Add New Note");
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->isEnabled());
  EXPECT_TRUE(std::filesystem::exists(Save(*list, "archive-list")));
  EXPECT_GT(RedPixels(rows->grab().toImage()), 200) << "the list's rows are written in red";

  QAbstractButton* change = ButtonIn(list, "&Change");
  ASSERT_NE(change, nullptr);
  change->click();
  QWidget* form = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (form = TopLevel("Changing a Notes Record")) != nullptr; }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(std::filesystem::exists(Save(*form, "archived-note-form")));

  ButtonIn(form, "Cancel")->click();
  ASSERT_TRUE(PumpUntil([&] { return TopLevel("Changing a Notes Record") == nullptr; }));
  ButtonIn(list, "Close")->click();
  ASSERT_TRUE(PumpUntil([&] { return TopLevel("Quillora  ARCHIVE FILE") == nullptr; }));
  EXPECT_NE(TopLevel("Quillora"), nullptr);
}

}  // namespace
}  // namespace quillora::testing
