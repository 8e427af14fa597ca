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
#include "scenarios/QtScenario.h"

namespace quillora::testing {
namespace {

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
  ASSERT_TRUE(file.Close().ok());
}

using ArchiveWindowsQt = QtProgramScenario;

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
