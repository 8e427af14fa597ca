#include <QAbstractButton>
#include <QKeyEvent>
#include <QMouseEvent>

#include "QtFixture.h"
#include "SampleWindows.h"
#include "platform/display/qt/QtListControl.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/event/KeyCode.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/thread/ThreadContext.h"

namespace quillora::testing {
namespace {

// The fixture's pump, for the helpers outside the tests.
struct Gui : QtDisplayTest {
  using QtDisplayTest::PumpUntil;
};

void SendMouse(QWidget& to, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  QPointF local(at);
  QPointF global = to.mapToGlobal(local);
  Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
  QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
  QApplication::sendEvent(&to, &event);
}

void Click(QWidget& to, Qt::MouseButton button, QPoint at) {
  SendMouse(to, QEvent::MouseButtonPress, button, at);
  SendMouse(to, QEvent::MouseButtonRelease, button, at);
}

// The events of the codes that matter to these tests, in the order they came.
std::vector<Event> Only(const std::vector<Event>& events, std::initializer_list<int> codes) {
  std::vector<Event> kept;
  for (const Event& e : events)
    for (int code : codes)
      if (e.code == code) kept.push_back(e);
  return kept;
}

std::string Describe(const std::vector<Event>& events) {
  std::string out;
  for (const Event& e : events)
    out += "{code " + std::to_string(e.code) + " control " + std::to_string(e.control) + " data " +
           std::to_string(e.data) + " key " + std::to_string(e.keyCode) + "} ";
  return out;
}

// Pressing this button after an action shows that every event the action
// caused has arrived: the press is queued behind whatever work the action left
// for the GUI thread, and the display posts in order.
constexpr int kSentinel = 9;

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

// ---- Regions over buttons ----

constexpr int kMail = 1, kGreyed = 2, kOverMail = 11, kOverGreyed = 12, kOverNothing = 13;

// Hot spots as the note form has them: one over an enabled button, one over a
// greyed button, one over bare background.
WindowView HotSpotView(int id) {
  WindowView v;
  v.window.id = id;
  v.window.thread = 1;
  v.window.title = "Hot spots";
  v.window.geometry = {0, 0, 200, 100};
  v.window.font = {"MS Sans Serif", 8};
  v.controls.push_back(MakeControl(kMail, ControlKind::Button, {10, 10, 60, 16}, "Send &Mail"));
  ControlView greyed = MakeControl(kGreyed, ControlKind::Button, {10, 40, 60, 16}, "&Go");
  greyed.disabled = true;
  v.controls.push_back(greyed);
  v.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {130, 75, 60, 16}, "Done"));
  v.controls.push_back(MakeControl(kOverMail, ControlKind::Region, {15, 12, 50, 12}));
  v.controls.push_back(MakeControl(kOverGreyed, ControlKind::Region, {15, 42, 50, 12}));
  v.controls.push_back(MakeControl(kOverNothing, ControlKind::Region, {110, 10, 50, 20}));
  return v;
}

struct RegionCase {
  const char* name;
  int region;
  Qt::MouseButton button;
  std::vector<Event> events;  // MouseUp and Accepted, before the sentinel's
};

class QtRegionClickTest : public QtDisplayTest, public ::testing::WithParamInterface<RegionCase> {};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

Event Posted(int code, int control, int keyCode, std::int64_t data = 0) {
  Event e;
  e.code = code;
  e.window = 50;
  e.control = control;
  e.keyCode = keyCode;
  e.data = data;
  return e;
}

TEST_P(QtRegionClickTest, OneClickDoesOneThing) {
  const RegionCase& c = GetParam();
  WindowView view = HotSpotView(50);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(50);
  ASSERT_NE(window, nullptr);
  QWidget* region = window->ControlWidget(c.region);
  ASSERT_NE(region, nullptr);
  // The region lies on top: the click reaches it, not what is beneath.
  QPoint middle = region->rect().center();
  ASSERT_EQ(region->parentWidget()->childAt(region->mapToParent(middle)), region);

  Click(*region, c.button, middle);
  PressSentinel(*window, log);

  std::vector<Event> got = Only(log.All(), {EventCode::MouseUp, EventCode::Accepted});
  std::vector<Event> wanted = c.events;
  wanted.push_back(Posted(EventCode::Accepted, kSentinel, KeyCode::MouseLeft));
  ASSERT_EQ(got.size(), wanted.size()) << Describe(got);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].code, wanted[i].code) << i;
    EXPECT_EQ(got[i].window, wanted[i].window) << i;
    EXPECT_EQ(got[i].control, wanted[i].control) << i;
    EXPECT_EQ(got[i].keyCode, wanted[i].keyCode) << i;
    EXPECT_EQ(got[i].data, wanted[i].data) << i;
  }
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Regions, QtRegionClickTest,
    ::testing::Values(
        RegionCase{"LeftOverAButtonClicksItOnce", kOverMail, Qt::LeftButton,
                   {Posted(EventCode::Accepted, kMail, KeyCode::MouseLeft)}},
        RegionCase{"LeftOverAGreyedButtonIsTheRegions", kOverGreyed, Qt::LeftButton,
                   {Posted(EventCode::MouseUp, kOverGreyed, KeyCode::MouseLeft)}},
        RegionCase{"LeftOverNothingIsTheRegions", kOverNothing, Qt::LeftButton,
                   {Posted(EventCode::MouseUp, kOverNothing, KeyCode::MouseLeft)}},
        RegionCase{"RightOverAButtonIsTheRegions", kOverMail, Qt::RightButton,
                   {Posted(EventCode::MouseUp, kOverMail, KeyCode::MouseRight)}}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

// ---- The right button and the context-menu key over a list ----

constexpr int kListWindow = 51;
constexpr int kMenuKey = 0x5D;

WindowView ListView() {
  WindowView view = MainListView(kListWindow, 1);
  ControlView& list = *FindControl(view, kList);
  list.alertKeys = {kMenuKey};
  view.controls.push_back(MakeControl(kSentinel, ControlKind::Button, {300, 5, 40, 14}, "Done"));
  return view;
}

// The middle of row `row` (1-based) as the list lays its rows out: under the
// frame and the header, rows one line and a little high.
QPoint RowMiddle(const QtListControl& list, int row) {
  int line = list.fontMetrics().height();
  int rowHeight = line + 3;
  int top = 1 + line + 6 + (row - 1) * rowHeight;
  return {list.width() / 3, top + rowHeight / 2};
}

struct ListReleaseCase {
  const char* name;
  int row;  // where the button is released; the list shows 4 rows, row 2 highlighted
  Qt::MouseButton button;
  std::vector<Event> events;  // NewSelection and MouseUp, before the sentinel's
};

class QtListReleaseTest : public QtDisplayTest, public ::testing::WithParamInterface<ListReleaseCase> {};

void PrintTo(const ListReleaseCase& c, std::ostream* out) { *out << c.name; }

Event ListPosted(int code, std::int64_t row) {
  Event e;
  e.code = code;
  e.window = kListWindow;
  e.control = kList;
  e.keyCode = KeyCode::MouseRight;
  e.data = row;
  return e;
}

TEST_P(QtListReleaseTest, RightButtonReleasedOverTheListIsPostedWithItsRow) {
  const ListReleaseCase& c = GetParam();
  WindowView view = ListView();
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(kListWindow);
  ASSERT_NE(window, nullptr);
  auto* list = qobject_cast<QtListControl*>(window->ControlWidget(kList));
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->VisibleRows(), 6);
  ASSERT_EQ(list->Highlighted(), 2);

  // Only the release counts: the press of the right button does nothing.
  QPoint at = RowMiddle(*list, c.row);
  SendMouse(*list, QEvent::MouseButtonRelease, c.button, at);
  PressSentinel(*window, log);

  std::vector<Event> got = Only(log.All(), {EventCode::NewSelection, EventCode::MouseUp, EventCode::Accepted});
  std::vector<Event> wanted = c.events;
  Event sentinel = ListPosted(EventCode::Accepted, 0);
  sentinel.control = kSentinel;
  sentinel.keyCode = KeyCode::MouseLeft;
  wanted.push_back(sentinel);
  ASSERT_EQ(got.size(), wanted.size()) << Describe(got);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].code, wanted[i].code) << i;
    EXPECT_EQ(got[i].window, wanted[i].window) << i;
    EXPECT_EQ(got[i].control, wanted[i].control) << i;
    EXPECT_EQ(got[i].keyCode, wanted[i].keyCode) << i;
    EXPECT_EQ(got[i].data, wanted[i].data) << i;
  }
  int highlighted = c.events.size() == 2 ? c.row : 2;
  EXPECT_EQ(list->Highlighted(), highlighted);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, QtListReleaseTest,
    ::testing::Values(
        ListReleaseCase{"OverAnotherRowHighlightsItFirst", 4, Qt::RightButton,
                        {ListPosted(EventCode::NewSelection, 4), ListPosted(EventCode::MouseUp, 4)}},
        ListReleaseCase{"OverTheHighlightedRow", 2, Qt::RightButton, {ListPosted(EventCode::MouseUp, 2)}},
        ListReleaseCase{"BelowTheLastRowGivesRowZero", 6, Qt::RightButton, {ListPosted(EventCode::MouseUp, 0)}},
        ListReleaseCase{"LeftReleaseIsNotPosted", 3, Qt::LeftButton, {}}),
    [](const ::testing::TestParamInfo<ListReleaseCase>& info) { return std::string(info.param.name); });

TEST_F(QtDisplayTest, TheContextMenuKeyAlertedOnTheListIsPostedAsAnAlertKey) {
  WindowView view = ListView();
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(kListWindow);
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(window);
  auto* list = qobject_cast<QtListControl*>(window->ControlWidget(kList));
  ASSERT_NE(list, nullptr);
  list->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == list; }));

  QKeyEvent press(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
  QApplication::sendEvent(list, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Menu, Qt::NoModifier);
  QApplication::sendEvent(list, &release);
  PressSentinel(*window, log);

  std::vector<Event> got = Only(log.All(), {EventCode::AlertKey, EventCode::MouseUp, EventCode::NewSelection});
  ASSERT_EQ(got.size(), 1u) << Describe(got);
  EXPECT_EQ(got[0].code, EventCode::AlertKey);
  EXPECT_EQ(got[0].window, kListWindow);
  EXPECT_EQ(got[0].control, kList);
  EXPECT_EQ(got[0].keyCode, kMenuKey);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

}  // namespace
}  // namespace quillora::testing
