// The main list and the note form on the real Qt display (headless), with
// screenshots saved under the build folder's screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QWindow>
#include <QTabWidget>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/display/qt/QtDisplay.h"
#include "platform/display/qt/QtListControl.h"
#include "scenarios/QtScenario.h"

namespace quillora::testing {
namespace {

using MainListScreens = QtProgramScenario;

TEST_F(MainListScreens, MainListOnEachTabTheNoteFormAndTheDatePicker) {
  Seed({{"Call the plumber about the kitchen tap", kNoDate, "N", kToday - 3, "Leaks again after the last fix."},
        {"Pay the rent", kToday + 2, "N", kToday - 10, "Transfer before the first."},
        {"Dentist at nine", kToday - 1, "N", kToday - 20, "Bring the insurance card."},
        {"Renew passport", kToday + 30, "N", kToday - 2},
        {"Taxes filed", kToday - 5, "Y", kToday - 40, "Receipt in the blue folder."}});
  ASSERT_TRUE(StartProgram([] { ProgramMain(Main); }, [](int) {}));
  QWidget* main = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (main = TopLevel("Quillora")) != nullptr; }));
  ASSERT_TRUE(Settle());
  QTabWidget* tabs = main->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()).remove('&'), "Everything");
  ASSERT_EQ(tabs->count(), 4);
  QtListControl* list = main->findChild<QtListControl*>();
  ASSERT_NE(list, nullptr);
  struct Shown {
    const char* screenshot;
    std::vector<std::string> topics;
  } shown[] = {
      {"main-notes-only", {"Call the plumber about the kitchen tap"}},
      {"main-current-reminders", {"Dentist at nine", "Pay the rent"}},  // by note date
      {"main-done-items", {"Taxes filed"}},
      {"main-everything",
       {"Call the plumber about the kitchen tap", "Dentist at nine", "Pay the rent", "Renew passport", "Taxes filed"}},
  };
  for (int i = 0; i < 4; ++i) {
    tabs->setCurrentIndex(i);
    ASSERT_TRUE(Settle());
    std::vector<std::string> topics;
    for (const ListRow& row : list->Rows()) topics.push_back(row.cells.size() > 2 ? row.cells[2].text : "");
    EXPECT_EQ(topics, shown[i].topics) << "the list as shown on " << shown[i].screenshot;
    EXPECT_TRUE(std::filesystem::exists(Save(*main, shown[i].screenshot)));
  }
  // The note form over the highlighted note, then its date picker.
  QAbstractButton* change = ButtonIn(main, "&Change");
  ASSERT_NE(change, nullptr);
  EXPECT_FALSE(change->icon().isNull());
  change->click();
  QWidget* form = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (form = TopLevel("Changing a Notes Record")) != nullptr; }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(std::filesystem::exists(Save(*form, "note-form")));
  QAbstractButton* calendar = nullptr;
  for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
    if (b->text().isEmpty() && !b->icon().isNull() && b->isVisible()) calendar = calendar ? calendar : b;
  ASSERT_NE(calendar, nullptr);
  calendar->click();
  QWidget* picker = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (picker = TopLevel("Select a Date")) != nullptr; }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(std::filesystem::exists(Save(*picker, "date-picker")));
  // Close the picker, leave the form unchanged, close the main list: the program ends.
  QAbstractButton* close = ButtonIn(picker, "&Close");
  ASSERT_NE(close, nullptr);
  close->click();
  ASSERT_TRUE(PumpUntil([] { return TopLevel("Select a Date") == nullptr; }));
  ASSERT_TRUE(Settle());
  QAbstractButton* cancel = ButtonIn(form, "Cancel");
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  ASSERT_TRUE(PumpUntil([] { return TopLevel("Changing a Notes Record") == nullptr; }));
  ASSERT_TRUE(Settle());
  QAbstractButton* closeMain = ButtonIn(main, "Close");
  ASSERT_NE(closeMain, nullptr);
  closeMain->click();
  EXPECT_TRUE(PumpUntil([] { return !ProgramMainRunning() && LiveProgramThreads() == 0; }));
}


// Find By... and Insert: the in-place editors of the new criteria row lie over
// that row inside the criteria list, and the field and operator boxes drop down
// with every choice in sight.
TEST_F(MainListScreens, QueryRowEditorsLieOverTheirRowAndShowEveryChoice) {
  Seed({{"Pay the rent", kToday + 2, "N", kToday - 10}});
  ASSERT_TRUE(StartProgram([] { ProgramMain(Main); }, [](int) {}));
  QWidget* main = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (main = TopLevel("Quillora")) != nullptr; }));
  ASSERT_TRUE(Settle());
  QAbstractButton* findBy = ButtonIn(main, "Find By...");
  ASSERT_NE(findBy, nullptr);
  findBy->click();
  QWidget* dialog = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (dialog = TopLevel("Query by Example Settings")) != nullptr; }));
  ASSERT_TRUE(Settle());
  QAbstractButton* insert = ButtonIn(dialog, "&Insert");
  ASSERT_NE(insert, nullptr);
  insert->click();
  QList<QComboBox*> combos;
  ASSERT_TRUE(PumpUntil([&] {
    combos.clear();
    for (QComboBox* c : dialog->findChildren<QComboBox*>())
      if (c->isVisible()) combos << c;
    return combos.size() == 2;
  }));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(std::filesystem::exists(Save(*dialog, "query-row-editors")));
  for (QComboBox* c : combos) {
    EXPECT_GE(c->count(), 6);
    EXPECT_GE(c->maxVisibleItems(), c->count()) << c->currentText().toStdString();
  }
  // The criteria list: the visible list on the dialog's settings tab; its rows
  // lie below the header and left of the vertical scroll bar.
  QtListControl* criteria = nullptr;
  for (QtListControl* l : dialog->findChildren<QtListControl*>())
    if (l->isVisible()) criteria = l;
  ASSERT_NE(criteria, nullptr);
  QRect rows(criteria->mapTo(dialog, QPoint(0, 0)), criteria->size());
  for (QScrollBar* bar : criteria->findChildren<QScrollBar*>())
    if (bar->isVisible() && bar->orientation() == Qt::Vertical) rows.setRight(bar->mapTo(dialog, QPoint(0, 0)).x() - 1);
  int line = criteria->fontMetrics().height();
  rows.setTop(rows.top() + line + 6);
  QLineEdit* value = nullptr;
  for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
    if (e->isVisible() && !qobject_cast<QComboBox*>(e->parentWidget())) value = e;
  ASSERT_NE(value, nullptr);
  QRect valueRect(value->mapTo(dialog, QPoint(0, 0)), value->size());
  EXPECT_LE(valueRect.right(), rows.right()) << "the value entry runs past the list";
  // Over the first row: the editors start at the top of the rows.
  QRect fieldRect(combos.front()->mapTo(dialog, QPoint(0, 0)), combos.front()->size());
  EXPECT_LE(std::abs(fieldRect.top() - rows.top()), line / 2) << fieldRect.top() << " vs " << rows.top();
  // The three editors line up: the value entry is as high as the boxes beside it.
  for (QComboBox* c : combos) {
    QRect box(c->mapTo(dialog, QPoint(0, 0)), c->size());
    EXPECT_EQ(box.top(), valueRect.top()) << c->currentText().toStdString();
    EXPECT_EQ(box.bottom(), valueRect.bottom()) << c->currentText().toStdString();
  }
  // Every operator shows whole in the operator box, the longest included.
  QComboBox* op = combos.back();
  ASSERT_GE(op->findText("Contains"), 0);
  op->setCurrentIndex(op->findText("Contains"));
  ASSERT_NE(op->lineEdit(), nullptr);
  QLineEdit* opText = op->lineEdit();
  const int lineEditMargins = 2 * 2 + 1;  // the entry's own margin each side, and its cursor
  EXPECT_LE(opText->fontMetrics().horizontalAdvance(opText->text()) + lineEditMargins, opText->contentsRect().width())
      << "\"" << opText->text().toStdString() << "\" in " << opText->contentsRect().width() << " pixels";
  EXPECT_TRUE(std::filesystem::exists(Save(*dialog, "query-row-operator")));
  QAbstractButton* cancel = ButtonIn(dialog, "&Cancel");
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  ASSERT_TRUE(PumpUntil([] { return TopLevel("Query by Example Settings") == nullptr; }));
  ASSERT_TRUE(Settle());
  QAbstractButton* closeMain = ButtonIn(main, "Close");
  ASSERT_NE(closeMain, nullptr);
  closeMain->click();
  EXPECT_TRUE(PumpUntil([] { return !ProgramMainRunning() && LiveProgramThreads() == 0; }));
}


// A window put at the screen's top left corner opens there again: a stored
// position of 0, 0 is a position like any other, not "centre the window".
TEST_F(MainListScreens, StoredPositionAtTheOriginIsKept) {
  std::filesystem::create_directories(std::filesystem::path(ConfigFolder()) / "quillora");
  {
    std::ofstream ini(std::filesystem::path(ConfigFolder()) / "quillora" / "QVX3.INI");
    ini << "[Main]\nMaximize=No\nMinimize=No\nXPos=0\nYPos=0\nWidth=353\nHeight=270\n";
  }
  ASSERT_TRUE(StartProgram([] { ProgramMain(Main); }, [](int) {}));
  QWidget* main = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (main = TopLevel("Quillora")) != nullptr; }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(main->pos(), QPoint(0, 0));
  QAbstractButton* closeMain = ButtonIn(main, "Close");
  ASSERT_NE(closeMain, nullptr);
  closeMain->click();
  EXPECT_TRUE(PumpUntil([] { return !ProgramMainRunning() && LiveProgramThreads() == 0; }));
}


// "Print Find By's" takes the filter when it gains the focus. Choosing a tab
// with the mouse takes the focus from it, so the next click on it prints that
// tab's notes instead of repeating the Everything tab's "nothing to print".
TEST_F(MainListScreens, PrintFindBysAfterAClickOnAnotherTabPrintsThatTab) {
  Seed({{"Taxes filed", kToday - 5, "Y", kToday - 40, "Receipt in the blue folder."},
        {"Pay the rent", kToday + 2, "N", kToday - 10}});
  ASSERT_TRUE(StartProgram([] { ProgramMain(Main); }, [](int) {}));
  QWidget* main = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (main = TopLevel("Quillora")) != nullptr; }));
  ASSERT_TRUE(Settle());
  QAbstractButton* printFindBys = ButtonIn(main, "Print Find By's");
  ASSERT_NE(printFindBys, nullptr);
  // A click as the window system delivers it, to the window, so that the
  // widget under the mouse takes the focus by its policy.
  auto click = [](QWidget* widget, QPoint at) {
    QWindow* window = widget->window()->windowHandle();
    QPoint inWindow = widget->mapTo(widget->window(), at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(inWindow), QPointF(inWindow), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(window, &event);
    }
  };
  main->activateWindow();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == main; }));
  // Everything, no query: the message, and the button keeps the focus.
  click(printFindBys, printFindBys->rect().center());
  QMessageBox* box = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    return box != nullptr;
  }));
  EXPECT_TRUE(box->text().contains("No query string to print"));
  box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->buttons().front()->click();
  ASSERT_TRUE(PumpUntil([&] { return !box->isVisible(); }));
  ASSERT_TRUE(Settle());
  // The headless platform does not give the window back its activation as a desktop does.
  main->activateWindow();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == main; }));
  ASSERT_TRUE(Settle());
  // Done Items chosen with the mouse, then the button again: the done notes print.
  QTabWidget* tabs = main->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  QTabBar* bar = tabs->tabBar();
  click(bar, bar->tabRect(2).center());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(tabs->currentIndex(), 2);
  click(printFindBys, printFindBys->rect().center());
  // The multi-note report starts (its progress window, then the preview); the
  // fixture's tear-down ends it.
  QMessageBox* again = nullptr;
  QWidget* report = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* b = qobject_cast<QMessageBox*>(w)) again = b;
      if (w->windowTitle() == "Report Preview" || w->windowTitle().startsWith("Progress")) report = w;
    }
    return again || report;
  }));
  EXPECT_EQ(again, nullptr) << "the message came again instead of the report";
  EXPECT_NE(report, nullptr);
}

}  // namespace
}  // namespace quillora::testing
