#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

#include "QtFixture.h"
#include "SampleWindows.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/thread/ThreadContext.h"

namespace quillora::testing {
namespace {

// The fixture's pump, for the helpers outside the tests.
struct Gui : QtDisplayTest {
  using QtDisplayTest::PumpUntil;
};

constexpr int kCopy = 1, kPaste = 2, kWrap = 3, kLocked = 4, kSmall = 11, kLarge = 12;

PopupMenuEntry Item(int id, std::string text) {
  PopupMenuEntry e;
  e.id = id;
  e.text = std::move(text);
  return e;
}

// Copy, Paste | Word Wrap (ticked), Locked (greyed) | Size > Small, Large.
PopupMenuRequest EditMenu(int window) {
  PopupMenuRequest request;
  request.window = window;
  request.atMouse = false;
  PopupMenuEntry separator;
  separator.separator = true;
  PopupMenuEntry wrap = Item(kWrap, "&Word Wrap");
  wrap.checked = true;
  PopupMenuEntry locked = Item(kLocked, "&Locked");
  locked.disabled = true;
  PopupMenuEntry size = Item(0, "&Size");
  size.items = {Item(kSmall, "S&mall"), Item(kLarge, "&Large")};
  request.items = {Item(kCopy, "&Copy"), Item(kPaste, "&Paste"), separator, wrap, locked, separator, size};
  return request;
}

QAction* ActionNamed(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions())
    if (action->text() == text) return action;
  return nullptr;
}

// A press and release of the left button over `action`, as a user's click.
void ClickAction(QMenu& menu, QAction* action) {
  ASSERT_NE(action, nullptr);
  QPointF at = menu.actionGeometry(action).center();
  QPointF global = menu.mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&menu, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&menu, &release);
}

void Press(QWidget& to, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&to, &press);
}

class QtPopupMenuTest : public QtDisplayTest {
 protected:
  // Opens a small window on a program thread and asks for the edit menu over
  // it; `answer` takes what ShowPopupMenu returned.
  QMenu* AskForMenu() {
    Start([this] {
      WindowView view = SmallView(40, 1, "Popup");
      auto queue = ThisThreadQueue();
      CurrentDisplay().OpenWindow(view, queue);
      answer_ = CurrentDisplay().ShowPopupMenu(EditMenu(view.window.id));
      answered_ = true;
      for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) {
      }
      CurrentDisplay().CloseWindow(view.window.id);
    });
    window_ = WaitForWindow(40);
    if (!window_) return nullptr;
    QMenu* found = nullptr;
    PumpUntil([&] {
      found = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      return found && found->isVisible();
    });
    return found;
  }

  // Waits for the program thread's answer, then closes the window.
  int Answer() {
    EXPECT_TRUE(PumpUntil([this] { return answered_.load(); }));
    int got = answer_.load();
    window_->close();
    EXPECT_TRUE(PumpUntil([this] { return ended_.load(); }));
    return got;
  }

  QtWindow* window_ = nullptr;
  std::atomic<int> answer_{-1};
  std::atomic<bool> answered_{false};
};

TEST_F(QtPopupMenuTest, ShowsTheEntriesAsAskedAndAnswersTheOneChosen) {
  QMenu* menu = AskForMenu();
  ASSERT_NE(menu, nullptr);
  QList<QAction*> list = menu->actions();
  std::vector<QAction*> actions(list.begin(), list.end());
  ASSERT_EQ(actions.size(), 7u);
  EXPECT_EQ(actions[0]->text(), "&Copy");
  EXPECT_TRUE(actions[2]->isSeparator());
  EXPECT_TRUE(actions[3]->isChecked());
  EXPECT_FALSE(actions[4]->isEnabled());
  EXPECT_TRUE(actions[5]->isSeparator());
  ASSERT_NE(actions[6]->menu(), nullptr);
  EXPECT_EQ(actions[6]->menu()->actions().size(), 2);
  // While the menu is up, only the asking thread waits: the GUI goes on.
  EXPECT_FALSE(answered_.load());

  ClickAction(*menu, ActionNamed(*menu, "&Paste"));
  EXPECT_EQ(Answer(), kPaste);
  EXPECT_FALSE(QApplication::activePopupWidget());
}

struct PopupCase {
  const char* name;
  std::function<void(QMenu&)> act;
  int answer;
};

class QtPopupChoiceTest : public QtPopupMenuTest, public ::testing::WithParamInterface<PopupCase> {};

void PrintTo(const PopupCase& c, std::ostream* out) { *out << c.name; }

TEST_P(QtPopupChoiceTest, AnswersOnceWithTheEntryChosenOrNothing) {
  QMenu* menu = AskForMenu();
  ASSERT_NE(menu, nullptr);
  GetParam().act(*menu);
  EXPECT_EQ(Answer(), GetParam().answer);
  EXPECT_FALSE(QApplication::activePopupWidget());
}

void ChooseInSubMenu(QMenu& menu) {
  QAction* size = ActionNamed(menu, "&Size");
  ASSERT_NE(size, nullptr);
  QMenu* sub = size->menu();
  ASSERT_NE(sub, nullptr);
  ClickAction(menu, size);  // opens the sub-menu
  ASSERT_TRUE(Gui::PumpUntil([&] { return sub->isVisible(); }));
  ClickAction(*sub, ActionNamed(*sub, "&Large"));
}

void ClickTheGreyedEntryThenEscape(QMenu& menu) {
  QPointer<QMenu> still(&menu);
  ClickAction(menu, ActionNamed(menu, "&Locked"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(still && still->isVisible());  // a greyed entry does not close the menu
  Press(menu, Qt::Key_Escape);
}

void KeysSkipTheGreyedEntry(QMenu& menu) {
  // Down from the top: Copy, Paste, Word Wrap, then past Locked onto Size.
  for (int i = 0; i < 4; ++i) Press(menu, Qt::Key_Down);
  Press(menu, Qt::Key_Return);  // on a sub-menu: opens it on its first entry, chooses nothing yet
  QMenu* sub = ActionNamed(menu, "&Size")->menu();
  ASSERT_TRUE(Gui::PumpUntil([&] { return sub->isVisible(); }));
  Press(*sub, Qt::Key_Return);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, QtPopupChoiceTest,
    ::testing::Values(PopupCase{"ClickOnAnEntry", [](QMenu& m) { ClickAction(m, ActionNamed(m, "&Copy")); }, kCopy},
                      PopupCase{"ClickOnTheTickedEntry", [](QMenu& m) { ClickAction(m, ActionNamed(m, "&Word Wrap")); }, kWrap},
                      PopupCase{"EntryOfASubMenu", ChooseInSubMenu, kLarge},
                      PopupCase{"KeyboardIntoTheSubMenu", KeysSkipTheGreyedEntry, kSmall},
                      PopupCase{"EscapeChoosesNothing", [](QMenu& m) { Press(m, Qt::Key_Escape); }, 0},
                      PopupCase{"ClosedChoosesNothing", [](QMenu& m) { m.close(); }, 0},
                      PopupCase{"AGreyedEntryCannotBeChosen", ClickTheGreyedEntryThenEscape, 0}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(QtDisplayTest, APopupOverAWindowThatIsNotOpenAnswersNothing) {
  std::atomic<int> answer{-1};
  Start([&] { answer = CurrentDisplay().ShowPopupMenu(EditMenu(77)); });
  ASSERT_TRUE(PumpUntil([&] { return answer.load() != -1; }));
  EXPECT_EQ(answer.load(), 0);
  EXPECT_FALSE(QApplication::activePopupWidget());
}

}  // namespace
}  // namespace quillora::testing
