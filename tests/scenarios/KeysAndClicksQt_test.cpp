// The keyboard and the mouse as a person uses them, on the real Qt display
// (headless): keys and clicks go through Qt's own test input to the widgets
// that have the focus or lie under the mouse.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>

#include "platform/display/qt/QtListControl.h"
#include "platform/display/qt/QtWindow.h"
#include "scenarios/QtScenario.h"

namespace quillora::testing {
namespace {

class KeysAndClicksQt : public QtProgramScenario {
 protected:
  // Starts the program and returns the main list once it waits for the user.
  QtWindow* StartMainList() {
    if (!StartProgram([] { ProgramMain(Main); }, [](int) {})) return nullptr;
    QWidget* main = nullptr;
    if (!PumpUntil([&] { return (main = TopLevel("Quillora")) != nullptr; }) || !Settle()) return nullptr;
    return qobject_cast<QtWindow*>(main);
  }
  // Makes `window` the active window (the headless platform does not give it
  // back when a window above it closes) and gives `widget` the focus.
  static bool FocusIn(QWidget* window, QWidget* widget) {
    QApplication::setActiveWindow(window);
    widget->setFocus(Qt::OtherFocusReason);
    return PumpUntil([&] { return QApplication::focusWidget() == widget; }) && Settle();
  }
  // The message box shown now, once there is one.
  static QMessageBox* Box() {
    QMessageBox* box = nullptr;
    PumpUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
      return box != nullptr;
    });
    return box;
  }
  static bool Answer(QMessageBox* box, const QString& button) {
    for (QAbstractButton* b : box->buttons())
      if (b->text() == button) {
        b->click();
        return PumpUntil([&] { return !box->isVisible(); }) && Settle();
      }
    return false;
  }
  // The note form's window, once it is open.
  static QtWindow* Form(const QString& title) {
    QWidget* form = nullptr;
    if (!PumpUntil([&] { return (form = TopLevel(title)) != nullptr; }) || !Settle()) return nullptr;
    return qobject_cast<QtWindow*>(form);
  }
  static std::string HighlightedTopic(const QtListControl& list) {
    int row = list.Highlighted();
    if (row < 1 || row > static_cast<int>(list.Rows().size())) return {};
    const ListRow& shown = list.Rows()[static_cast<std::size_t>(row - 1)];
    return shown.cells.size() > 2 ? shown.cells[2].text : std::string();
  }
  bool CloseMainList(QtWindow* main) {
    QAbstractButton* close = ButtonIn(main, "Close");
    if (!close) return false;
    close->click();
    return PumpUntil([] { return !ProgramMainRunning() && LiveProgramThreads() == 0; });
  }
};

constexpr int kEmail = 11, kUrl = 14, kTopic = 4, kMailSpot = 100, kUrlSpot = 101;

// An address typed and clicked away at once, with no Tab between: Send Mail
// and GoToURL open what the entries show, not what they held before.
TEST_F(KeysAndClicksQt, SendMailAndGoToUrlRightAfterTypingOpenTheNewAddress) {
  Seed({{"Dentist"}});
  QtWindow* main = StartMainList();
  ASSERT_NE(main, nullptr);
  ButtonIn(main, "&Change")->click();
  QtWindow* form = Form("Changing a Notes Record");
  ASSERT_NE(form, nullptr);

  auto* email = qobject_cast<QLineEdit*>(form->ControlWidget(kEmail));
  ASSERT_TRUE(FocusIn(form, email));
  QTest::keyClicks(email, "ann@example.com");
  QWidget* mailSpot = form->ControlWidget(kMailSpot);
  ASSERT_NE(mailSpot, nullptr);
  QTest::mouseClick(mailSpot, Qt::LeftButton, Qt::NoModifier, mailSpot->rect().center());
  QMessageBox* notice = Box();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text().contains("clipboard"));
  ASSERT_TRUE(Answer(notice, "OK"));
  EXPECT_EQ(shell.Opened(), (std::vector<std::string>{"mailto:ann@example.com?subject=Dentist"}));

  auto* url = qobject_cast<QLineEdit*>(form->ControlWidget(kUrl));
  ASSERT_TRUE(FocusIn(form, url));
  QTest::keyClicks(url, "http://example.com/new");
  QWidget* urlSpot = form->ControlWidget(kUrlSpot);
  QTest::mouseClick(urlSpot, Qt::LeftButton, Qt::NoModifier, urlSpot->rect().center());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(shell.Opened(),
            (std::vector<std::string>{"mailto:ann@example.com?subject=Dentist", "http://example.com/new"}));

  ButtonIn(form, "Cancel")->click();
  ASSERT_TRUE(Answer(Box(), "&No"));
  ASSERT_TRUE(PumpUntil([] { return TopLevel("Changing a Notes Record") == nullptr; }));
  EXPECT_TRUE(CloseMainList(main));
}

// Escape in the note form is its Cancel: a topic typed and not yet left
// counts as a change, so the form asks whether to save it.
TEST_F(KeysAndClicksQt, EscapeInTheNoteFormAsksToSaveWhatWasTyped) {
  Seed({{"Dentist"}});
  QtWindow* main = StartMainList();
  ASSERT_NE(main, nullptr);
  ButtonIn(main, "&Change")->click();
  QtWindow* form = Form("Changing a Notes Record");
  ASSERT_NE(form, nullptr);
  auto* topic = qobject_cast<QLineEdit*>(form->ControlWidget(kTopic));
  ASSERT_TRUE(FocusIn(form, topic));
  QTest::keyClicks(topic, " at nine");
  QTest::keyClick(topic, Qt::Key_Escape);
  QMessageBox* question = Box();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->windowTitle(), "Save Record");
  ASSERT_TRUE(Answer(question, "&Yes"));
  ASSERT_TRUE(PumpUntil([] { return TopLevel("Changing a Notes Record") == nullptr; }));
  EXPECT_TRUE(Holds(SnotesLayout(), kSnotesStoreName, "Dentist at nine"));
  EXPECT_TRUE(CloseMainList(main));
}

// In the list: typed letters find a topic, Down starts them afresh, Enter
// opens the highlighted note as Change does, and the help key on the tabs
// shows the tab's own topic.
TEST_F(KeysAndClicksQt, ListKeysLocatorEnterAndHelpOnTheTabs) {
  Seed({{"Apple"}, {"Banana"}, {"Bread"}, {"Broth"}, {"Cake"}, {"Xylophone"}, {"Yak"}});
  QtWindow* main = StartMainList();
  ASSERT_NE(main, nullptr);
  auto* list = main->findChild<QtListControl*>();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(FocusIn(main, list));

  QTest::keyClicks(list, "br");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(HighlightedTopic(*list), "Bread");
  QTest::keyClick(list, Qt::Key_Down);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(HighlightedTopic(*list), "Broth");
  QTest::keyClicks(list, "x");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(HighlightedTopic(*list), "Xylophone");

  QTest::keyClick(list, Qt::Key_Return);
  QtWindow* form = Form("Changing a Notes Record");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(qobject_cast<QLineEdit*>(form->ControlWidget(kTopic))->text(), "Xylophone");
  QTest::keyClick(form, Qt::Key_Escape);  // unchanged: closes without a question
  ASSERT_TRUE(PumpUntil([] { return TopLevel("Changing a Notes Record") == nullptr; }));
  ASSERT_TRUE(Settle());

  auto* tabs = main->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  ASSERT_TRUE(FocusIn(main, tabs->tabBar()));
  help.Clear();
  QTest::keyClick(tabs->tabBar(), Qt::Key_F1);
  ASSERT_TRUE(Settle());
  QTest::keyClick(tabs->tabBar(), Qt::Key_Left);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(tabs->currentIndex(), 2);
  QTest::keyClick(tabs->tabBar(), Qt::Key_F12);
  ASSERT_TRUE(Settle());
  std::vector<HelpRequest> shown = help.Requests();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(SplitHelpPath(shown[0].path).topic, "Everything.htm");
  EXPECT_EQ(SplitHelpPath(shown[1].path).topic, "Done Items.htm");
  EXPECT_TRUE(CloseMainList(main));
}

// Insert on the list is Add New Note: on the empty list and again on the list
// the first note went into. (The window opens with the focus on its first
// field, "Email Support"; the list takes it by a click or by Tab.)
TEST_F(KeysAndClicksQt, InsertOnTheListOpensTheFormToAddANote) {
  QtWindow* main = StartMainList();
  ASSERT_NE(main, nullptr);
  auto* list = main->findChild<QtListControl*>();
  ASSERT_NE(list, nullptr);
  for (const char* topic : {"Buy milk", "Call Ann"}) {
    ASSERT_TRUE(FocusIn(main, list));
    QTest::keyClick(list, Qt::Key_Insert);
    QtWindow* form = Form("Adding a Notes Record");
    ASSERT_NE(form, nullptr) << "after " << list->Rows().size() << " rows";
    auto* entry = qobject_cast<QLineEdit*>(form->ControlWidget(kTopic));
    ASSERT_TRUE(FocusIn(form, entry));
    QTest::keyClicks(entry, topic);
    QAbstractButton* ok = ButtonIn(form, "OK");
    QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    ASSERT_TRUE(PumpUntil([] { return TopLevel("Adding a Notes Record") == nullptr; }));
    ASSERT_TRUE(Settle());
  }
  std::vector<std::string> listed;
  for (const ListRow& row : list->Rows()) listed.push_back(row.cells.size() > 2 ? row.cells[2].text : "");
  EXPECT_EQ(listed, (std::vector<std::string>{"Buy milk", "Call Ann"}));
  EXPECT_TRUE(CloseMainList(main));
}

}  // namespace
}  // namespace quillora::testing
