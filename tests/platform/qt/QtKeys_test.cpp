// Keys on real Qt widgets, sent as Qt's own test input sends them (shortcuts
// included): Escape, Tab in a multi-line text, the Alt letters of the main
// list, the help key on a sheet's tabs, and a click over a hot spot right
// after typing.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <functional>

#include "QtFixture.h"
#include "SampleWindows.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/event/KeyCode.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/ui/ControlKindRegistry.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora::testing {
namespace {

struct Gui : QtDisplayTest {
  using QtDisplayTest::PumpUntil;
};

// Pressing this button after an action shows that every event the action
// caused has arrived: the press is queued behind whatever work the action left
// for the GUI thread, and the display posts in order.
constexpr int kSentinel = 90;

void PressSentinel(QtWindow& window, EventLog& log) {
  auto* button = qobject_cast<QAbstractButton*>(window.ControlWidget(kSentinel));
  ASSERT_NE(button, nullptr);
  QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
  ASSERT_TRUE(Gui::PumpUntil([&] {
    for (const Event& e : log.All())
      if (e.code == EventCode::Accepted && e.control == kSentinel) return true;
    return false;
  }));
}

// The events of the codes that matter to a test, in the order they came, as
// "code:control:keyCode:text" for readable failures.
std::vector<std::string> Only(const std::vector<Event>& events, std::initializer_list<int> codes) {
  std::vector<std::string> kept;
  for (const Event& e : events)
    for (int code : codes)
      if (e.code == code)
        kept.push_back(std::to_string(e.code) + ":" + std::to_string(e.control) + ":" + std::to_string(e.keyCode) +
                       ":" + e.text);
  return kept;
}

std::string Ev(int code, int control, int keyCode, const std::string& text = {}) {
  return std::to_string(code) + ":" + std::to_string(control) + ":" + std::to_string(keyCode) + ":" + text;
}

// Gives `widget` the keyboard focus in its active window.
void Focus(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QApplication::setActiveWindow(widget->window());
  widget->setFocus(Qt::OtherFocusReason);
  ASSERT_TRUE(Gui::PumpUntil([&] { return QApplication::focusWidget() == widget; }));
}

// ---- Escape ----

constexpr int kEntry = 2, kOk = 3, kCancel = 4;

struct EscapeCase {
  const char* name;
  bool cancelButton;   // Cancel is the window's cancel button
  bool cancelGreyed;
  bool escapeCloses;   // the window says Escape does what its close box does
  std::vector<std::string> events;  // Accepted and CloseWindow, before the sentinel's
};

class QtEscapeTest : public QtDisplayTest, public ::testing::WithParamInterface<EscapeCase> {};

void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

TEST_P(QtEscapeTest, EscapeDoesWhatTheWindowsCancelDoes) {
  const EscapeCase& c = GetParam();
  WindowView view;
  view.window.id = 60;
  view.window.thread = 1;
  view.window.title = "Escape";
  view.window.geometry = {0, 0, 200, 80};
  view.window.font = {"MS Sans Serif", 8};
  view.window.escapeCloses = c.escapeCloses;
  view.controls.push_back(MakeControl(kEntry, ControlKind::Entry, {10, 10, 100, 10}));
  ControlView ok = MakeControl(kOk, ControlKind::Button, {10, 40, 40, 14}, "OK");
  ok.isDefault = true;
  view.controls.push_back(ok);
  ControlView cancel = MakeControl(kCancel, ControlKind::Button, {60, 40, 40, 14}, "Cancel");
  cancel.isCancel = c.cancelButton;
  cancel.disabled = c.cancelGreyed;
  view.controls.push_back(cancel);
  view.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {150, 60, 40, 14}, "Done"));
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(60);
  ASSERT_NE(window, nullptr);
  auto* entry = qobject_cast<QLineEdit*>(window->ControlWidget(kEntry));
  Focus(entry);

  // Typed and not yet accepted when Escape comes.
  QTest::keyClicks(entry, "new");
  QTest::keyClick(entry, Qt::Key_Escape);
  bool closes = false;
  for (const std::string& e : c.events) closes = closes || e.rfind(std::to_string(EventCode::CloseWindow) + ":", 0) == 0;
  if (closes)
    ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  else
    PressSentinel(*window, log);

  std::vector<std::string> wanted = c.events;
  if (!closes) {
    // Escape left the typed text where it was: the sentinel's press takes it
    // first, as any press does.
    if (wanted.empty()) wanted.push_back(Ev(EventCode::Accepted, kEntry, KeyCode::Tab, "new"));
    wanted.push_back(Ev(EventCode::Accepted, kSentinel, KeyCode::MouseLeft));
  }
  EXPECT_EQ(Only(log.All(), {EventCode::Accepted, EventCode::CloseWindow}), wanted);
  if (!closes) {
    window->close();
    ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, QtEscapeTest,
    ::testing::Values(
        EscapeCase{"PressesTheCancelButtonOnceTheTypedTextIsAccepted", true, false, false,
                   {Ev(EventCode::Accepted, kEntry, KeyCode::Tab, "new"), Ev(EventCode::Accepted, kCancel, KeyCode::Esc)}},
        EscapeCase{"DoesWhatTheCloseBoxDoesWhereTheWindowSaysSo", false, false, true,
                   {Ev(EventCode::Accepted, kEntry, KeyCode::Tab, "new"), Ev(EventCode::CloseWindow, 0, KeyCode::Esc)}},
        EscapeCase{"DoesNothingInAWindowWithoutEither", false, false, false, {}},
        EscapeCase{"DoesNothingWhileTheCancelButtonIsGreyed", true, true, false, {}}),
    [](const ::testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

// ---- Every way of confirming, cancelling or closing a window ----

// Text typed into an entry and not yet accepted (the focus still in it) when
// the window is confirmed, cancelled or closed: whatever the way, the program
// gets the text first and then the press or the close, so a form saves what
// it shows, or asks to. A click moves the focus to the button, which accepts
// the text on the way; every other way leaves the focus in the entry.
constexpr int kPrintItem = 5, kExitItem = 6;

struct ConfirmWay {
  const char* name;
  std::function<void(QtWindow&, QLineEdit&)> act;
  std::vector<std::string> events;  // Accepted and CloseWindow, before the sentinel's
};

class QtConfirmWayTest : public QtDisplayTest, public ::testing::WithParamInterface<ConfirmWay> {};

void PrintTo(const ConfirmWay& c, std::ostream* out) { *out << c.name; }

TEST_P(QtConfirmWayTest, TheTypedTextArrivesBeforeThePressOrTheClose) {
  const ConfirmWay& c = GetParam();
  WindowView view;
  view.window.id = 65;
  view.window.thread = 1;
  view.window.title = "Ways";
  view.window.geometry = {0, 0, 200, 80};
  view.window.font = {"MS Sans Serif", 8};
  view.controls.push_back(MakeControl(kPrintItem, ControlKind::MenuItem, {}, "&Print"));
  ControlView exit = MakeControl(kExitItem, ControlKind::MenuItem, {}, "E&xit");
  exit.standardAction = "close";
  view.controls.push_back(exit);
  view.controls.push_back(MakeControl(kEntry, ControlKind::Entry, {10, 10, 100, 10}));
  ControlView ok = MakeControl(kOk, ControlKind::Button, {10, 40, 40, 14}, "&OK");
  ok.isDefault = true;
  view.controls.push_back(ok);
  ControlView cancel = MakeControl(kCancel, ControlKind::Button, {60, 40, 40, 14}, "&Cancel");
  cancel.isCancel = true;
  view.controls.push_back(cancel);
  view.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {150, 60, 40, 14}, "Done"));
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(65);
  ASSERT_NE(window, nullptr);
  auto* entry = qobject_cast<QLineEdit*>(window->ControlWidget(kEntry));
  Focus(entry);
  QTest::keyClicks(entry, "new");

  c.act(*window, *entry);
  const std::string& last = c.events.back();
  ASSERT_TRUE(PumpUntil([&] {
    std::vector<std::string> seen = Only(log.All(), {EventCode::Accepted, EventCode::CloseWindow});
    return std::find(seen.begin(), seen.end(), last) != seen.end();
  })) << "waiting for " << last;
  bool closes = last.rfind(std::to_string(EventCode::CloseWindow) + ":", 0) == 0;
  if (closes)
    ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  else
    PressSentinel(*window, log);

  std::vector<std::string> wanted = c.events;
  if (!closes) wanted.push_back(Ev(EventCode::Accepted, kSentinel, KeyCode::MouseLeft));
  EXPECT_EQ(Only(log.All(), {EventCode::Accepted, EventCode::CloseWindow}), wanted);
  if (!closes) {
    window->close();
    ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  }
}

const std::string kTyped = Ev(EventCode::Accepted, kEntry, KeyCode::Tab, "new");

INSTANTIATE_TEST_SUITE_P(
    Ways, QtConfirmWayTest,
    ::testing::Values(
        ConfirmWay{"ClickOnOk",
                   [](QtWindow& w, QLineEdit&) {
                     QTest::mouseClick(w.ControlWidget(kOk), Qt::LeftButton);
                   },
                   {kTyped, Ev(EventCode::Accepted, kOk, KeyCode::MouseLeft)}},
        ConfirmWay{"AltLetterOfOk", [](QtWindow&, QLineEdit& e) { QTest::keyClick(&e, Qt::Key_O, Qt::AltModifier); },
                   {kTyped, Ev(EventCode::Accepted, kOk, KeyCode::MouseLeft)}},
        ConfirmWay{"EnterOnTheDefaultButton", [](QtWindow&, QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Return); },
                   {Ev(EventCode::Accepted, kEntry, KeyCode::Enter, "new"),
                    Ev(EventCode::Accepted, kOk, KeyCode::Enter)}},
        ConfirmWay{"AltLetterOfCancel",
                   [](QtWindow&, QLineEdit& e) { QTest::keyClick(&e, Qt::Key_C, Qt::AltModifier); },
                   {kTyped, Ev(EventCode::Accepted, kCancel, KeyCode::MouseLeft)}},
        ConfirmWay{"EscapeOnTheCancelButton", [](QtWindow&, QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Escape); },
                   {kTyped, Ev(EventCode::Accepted, kCancel, KeyCode::Esc)}},
        ConfirmWay{"MenuItem", [](QtWindow&, QLineEdit& e) { QTest::keyClick(&e, Qt::Key_P, Qt::AltModifier); },
                   {kTyped, Ev(EventCode::Accepted, kPrintItem, KeyCode::MouseLeft)}},
        ConfirmWay{"CloseMenuItem",
                   [](QtWindow& w, QLineEdit&) {
                     for (QAction* a : w.findChildren<QAction*>())
                       if (a->text() == "E&xit") {
                         a->trigger();
                         break;
                       }
                   },
                   {kTyped, Ev(EventCode::CloseWindow, 0, KeyCode::MouseLeft)}},
        // The window manager's close box and Alt+F4 both ask the window to close.
        ConfirmWay{"CloseBoxOrAltF4", [](QtWindow& w, QLineEdit&) { w.close(); },
                   {kTyped, Ev(EventCode::CloseWindow, 0, KeyCode::MouseLeft)}}),
    [](const ::testing::TestParamInfo<ConfirmWay>& info) { return std::string(info.param.name); });

// ---- Tab in a multi-line text ----

TEST_F(QtDisplayTest, TabLeavesAMultiLineTextAndCtrlTabTypesATab) {
  constexpr int kMemo = 2, kNext = 3;
  WindowView view;
  view.window.id = 61;
  view.window.thread = 1;
  view.window.title = "Memo";
  view.window.geometry = {0, 0, 200, 100};
  view.window.font = {"MS Sans Serif", 8};
  view.controls.push_back(MakeControl(kMemo, ControlKind::Text, {10, 10, 120, 40}));
  view.controls.push_back(MakeControl(kNext, ControlKind::Check, {10, 60, 80, 10}, "Archive This Record?"));
  view.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {150, 80, 40, 14}, "Done"));
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(61);
  ASSERT_NE(window, nullptr);
  auto* memo = qobject_cast<QPlainTextEdit*>(window->ControlWidget(kMemo));
  Focus(memo);

  QTest::keyClicks(memo, "ab");
  QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
  QTest::keyClicks(memo, "c");
  EXPECT_EQ(memo->toPlainText(), "ab\tc");
  EXPECT_EQ(QApplication::focusWidget(), memo);
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(memo->toPlainText(), "ab\tc");  // no tab typed by Tab
  EXPECT_EQ(QApplication::focusWidget(), window->ControlWidget(kNext));
  QTest::keyClick(window->ControlWidget(kNext), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), memo);
  PressSentinel(*window, log);
  EXPECT_EQ(Only(log.All(), {EventCode::Accepted, EventCode::Selected}),
            (std::vector<std::string>{Ev(EventCode::Accepted, kMemo, KeyCode::Tab, "ab\tc"),
                                      Ev(EventCode::Selected, kNext, 0), Ev(EventCode::Selected, kMemo, 0),
                                      Ev(EventCode::Accepted, kSentinel, KeyCode::MouseLeft)}));
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// A menu item takes no focus: what was typed into the focused entry reaches
// the program before the item, as it does before a button.
TEST_F(QtDisplayTest, AMenuItemComesAfterTheTypedText) {
  constexpr int kPrint = 5;
  WindowView view;
  view.window.id = 64;
  view.window.thread = 1;
  view.window.title = "Menu";
  view.window.geometry = {0, 0, 200, 80};
  view.window.font = {"MS Sans Serif", 8};
  view.controls.push_back(MakeControl(kPrint, ControlKind::MenuItem, {}, "&Print"));
  view.controls.push_back(MakeControl(kEntry, ControlKind::Entry, {10, 10, 100, 10}));
  view.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {150, 60, 40, 14}, "Done"));
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(64);
  ASSERT_NE(window, nullptr);
  auto* entry = qobject_cast<QLineEdit*>(window->ControlWidget(kEntry));
  Focus(entry);
  QTest::keyClicks(entry, "3");
  QTest::keyClick(entry, Qt::Key_P, Qt::AltModifier);
  ASSERT_TRUE(PumpUntil([&] {
    for (const Event& e : log.All())
      if (e.code == EventCode::Accepted && e.control == kPrint) return true;
    return false;
  }));
  PressSentinel(*window, log);
  EXPECT_EQ(Only(log.All(), {EventCode::Accepted}),
            (std::vector<std::string>{Ev(EventCode::Accepted, kEntry, KeyCode::Tab, "3"),
                                      Ev(EventCode::Accepted, kPrint, KeyCode::MouseLeft),
                                      Ev(EventCode::Accepted, kSentinel, KeyCode::MouseLeft)}));
  EXPECT_EQ(QApplication::focusWidget(), entry);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// ---- The Alt letters of the main list ----

// The main list as its description builds it, on a program thread that logs
// its events.
class QtMainListKeysTest : public QtDisplayTest {
 protected:
  QtWindow* OpenMainList(EventLog& log) {
    ControlKindRegistry::Clear();
    std::atomic<int> id{0};
    Start([&] {
      Result<std::unique_ptr<Window>> built = BuildWindow("Main");
      if (!built.ok()) {
        id = -1;
        return;
      }
      Window& window = *built.value();
      window.Open();
      id = window.Id();
      for (Event e = window.NextEvent(); e.code != EventCode::CloseWindow; e = window.NextEvent()) log.Add(e);
      window.Close();
    });
    if (!PumpUntil([&] { return id.load() != 0; }) || id.load() < 0) return nullptr;
    QtWindow* window = WaitForWindow(id);
    if (window) QApplication::setActiveWindow(window);
    return window;
  }
  static int Count(const EventLog& log, int code, int control) {
    int n = 0;
    for (const Event& e : log.All())
      if (e.code == code && e.control == control) ++n;
    return n;
  }
};

TEST_F(QtMainListKeysTest, EachAltLetterPressesOneControlEveryTime) {
  EventLog log;
  QtWindow* window = OpenMainList(log);
  ASSERT_NE(window, nullptr);
  struct Letter {
    Qt::Key key;
    int control;
  } letters[] = {{Qt::Key_A, 15}, {Qt::Key_C, 16}, {Qt::Key_D, 21}, {Qt::Key_P, 20}, {Qt::Key_B, 4}};
  for (const Letter& letter : letters)
    for (int time = 1; time <= 2; ++time) {
      SCOPED_TRACE(std::string(1, static_cast<char>(letter.key)) + " time " + std::to_string(time));
      QTest::keyClick(window, letter.key, Qt::AltModifier);
      EXPECT_TRUE(PumpUntil([&] { return Count(log, EventCode::Accepted, letter.control) == time; }));
    }
  // Nothing else was pressed.
  int accepted = 0;
  for (const Event& e : log.All()) accepted += e.code == EventCode::Accepted;
  EXPECT_EQ(accepted, 10);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  ControlKindRegistry::Clear();
}

// ---- The help key on a sheet's tabs ----

TEST_F(QtDisplayTest, TheHelpKeyOnTheTabsNamesTheTabChosen) {
  constexpr int kHelpKey = 0x7B;
  WindowView view = MainListView(62, 1);
  view.window.alertKeys = {kHelpKey};
  view.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {300, 5, 40, 14}, "Done"));
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(62);
  ASSERT_NE(window, nullptr);
  auto* sheet = qobject_cast<QTabWidget*>(window->ControlWidget(kSheet));
  ASSERT_NE(sheet, nullptr);
  Focus(sheet->tabBar());

  QTest::keyClick(sheet->tabBar(), Qt::Key_F12);
  for (int i = 0; i < 3; ++i) QTest::keyClick(sheet->tabBar(), Qt::Key_Left);  // to the first tab, Notes Only
  QTest::keyClick(sheet->tabBar(), Qt::Key_F12);
  // Keys after an alerted key wait until the program next looks for input (they may belong to a
  // window it opens); the sentinel is clicked from here, not by a key or the mouse, so it waits
  // for them to arrive.
  EXPECT_TRUE(PumpUntil([&] {
    for (const Event& e : log.All())
      if (e.code == EventCode::AlertKey && e.control == kTabNotes) return true;
    return false;
  }));
  PressSentinel(*window, log);
  EXPECT_EQ(Only(log.All(), {EventCode::AlertKey, EventCode::Selected}),
            (std::vector<std::string>{Ev(EventCode::Selected, kTabEverything, 0),
                                      Ev(EventCode::AlertKey, kTabEverything, kHelpKey),
                                      Ev(EventCode::Selected, 10, 0), Ev(EventCode::Selected, 9, 0),
                                      Ev(EventCode::Selected, kTabNotes, 0),
                                      Ev(EventCode::AlertKey, kTabNotes, kHelpKey)}));
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// ---- A click over a hot spot right after typing ----

TEST_F(QtDisplayTest, AClickOverAHotSpotComesAfterTheTypedText) {
  constexpr int kMail = 3, kOverMail = 100, kOverNothing = 101;
  WindowView view;
  view.window.id = 63;
  view.window.thread = 1;
  view.window.title = "Hot spots";
  view.window.geometry = {0, 0, 200, 100};
  view.window.font = {"MS Sans Serif", 8};
  view.controls.push_back(MakeControl(kEntry, ControlKind::Entry, {10, 10, 100, 10}));
  view.controls.push_back(MakeControl(kMail, ControlKind::Button, {120, 8, 50, 12}, "Send Mail"));
  view.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {150, 80, 40, 14}, "Done"));
  view.controls.push_back(MakeControl(kOverMail, ControlKind::Region, {120, 8, 50, 12}));
  view.controls.push_back(MakeControl(kOverNothing, ControlKind::Region, {10, 40, 50, 20}));
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(63);
  ASSERT_NE(window, nullptr);
  auto* entry = qobject_cast<QLineEdit*>(window->ControlWidget(kEntry));
  Focus(entry);

  // Over the button: the typed address first, then the button.
  QTest::keyClicks(entry, "ann@example.com");
  QWidget* overMail = window->ControlWidget(kOverMail);
  QTest::mouseClick(overMail, Qt::LeftButton, Qt::NoModifier, overMail->rect().center());
  // Over nothing: the region's own release, also after the typed text.
  Focus(entry);
  QTest::keyClicks(entry, "x");
  QWidget* overNothing = window->ControlWidget(kOverNothing);
  QTest::mouseClick(overNothing, Qt::LeftButton, Qt::NoModifier, overNothing->rect().center());
  PressSentinel(*window, log);
  EXPECT_EQ(Only(log.All(), {EventCode::Accepted, EventCode::MouseUp}),
            (std::vector<std::string>{Ev(EventCode::Accepted, kEntry, KeyCode::Tab, "ann@example.com"),
                                      Ev(EventCode::Accepted, kMail, KeyCode::MouseLeft),
                                      Ev(EventCode::Accepted, kEntry, KeyCode::Tab, "ann@example.comx"),
                                      Ev(EventCode::MouseUp, kOverNothing, KeyCode::MouseLeft),
                                      Ev(EventCode::Accepted, kSentinel, KeyCode::MouseLeft)}));
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// ---- A click on a button while the program moves the focus ----

// The program takes the entry's text and puts the focus on its list, as the
// query dialog does with a row's value. That move can reach the display
// between the press and the release of a click on OK; the click still
// presses OK.
TEST_F(QtDisplayTest, AClickOnAButtonSurvivesTheProgramMovingTheFocusDuringIt) {
  constexpr int kList = 5;
  WindowView view;
  view.window.id = 64;
  view.window.thread = 1;
  view.window.title = "Moved focus";
  view.window.geometry = {0, 0, 200, 100};
  view.window.font = {"MS Sans Serif", 8};
  view.controls.push_back(MakeControl(kEntry, ControlKind::Entry, {10, 10, 100, 10}));
  view.controls.push_back(MakeControl(kOk, ControlKind::Button, {10, 80, 40, 14}, "OK"));
  view.controls.push_back(MakeControl(kList, ControlKind::List, {10, 25, 100, 50}));
  view.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {150, 80, 40, 14}, "Done"));
  EventLog log;
  Start([&] {
    auto queue = ThisThreadQueue();
    CurrentDisplay().OpenWindow(view, queue);
    for (;;) {
      Event event = queue->Wait();
      log.Add(event);
      if (event.code == EventCode::Accepted && event.control == kEntry) CurrentDisplay().SetFocus(view.window.id, kList);
      if (event.code == EventCode::CloseWindow) break;
    }
    CurrentDisplay().CloseWindow(view.window.id);
  });
  QtWindow* window = WaitForWindow(64);
  ASSERT_NE(window, nullptr);
  auto* entry = qobject_cast<QLineEdit*>(window->ControlWidget(kEntry));
  QWidget* ok = window->ControlWidget(kOk);
  QWidget* list = window->ControlWidget(kList);
  Focus(entry);
  QTest::keyClicks(entry, "an");
  QTest::mousePress(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == list; }));
  QTest::mouseRelease(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
  PressSentinel(*window, log);
  EXPECT_EQ(Only(log.All(), {EventCode::Accepted}),
            (std::vector<std::string>{Ev(EventCode::Accepted, kEntry, KeyCode::Tab, "an"),
                                      Ev(EventCode::Accepted, kOk, KeyCode::MouseLeft),
                                      Ev(EventCode::Accepted, kSentinel, KeyCode::MouseLeft)}));
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

}  // namespace
}  // namespace quillora::testing
