#include <QAbstractButton>
#include <QImage>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "QtFixture.h"
#include "SampleWindows.h"
#include "platform/display/qt/QtCaption.h"
#include "platform/display/qt/QtListControl.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/event/KeyCode.h"
#include "platform/help/HelpWindow.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/thread/ThreadContext.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora::testing {
namespace {

void SendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(to, &release);
}

TEST_F(QtDisplayTest, MainListOpensInDialogUnitsAndShowsOnlyTheChosenTab) {
  WindowView view = MainListView(1, 1);
  EventLog log;
  std::atomic<bool> asked{false};
  WindowGeometry reported;
  Start([&] {
    auto queue = ThisThreadQueue();
    CurrentDisplay().OpenWindow(view, queue);
    reported = CurrentDisplay().QueryGeometry(view.window.id);
    asked = true;
    for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) log.Add(e);
    CurrentDisplay().CloseWindow(view.window.id);
  });
  QtWindow* window = WaitForWindow(1);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return asked.load(); }));
  EXPECT_EQ(reported.width, 353);
  EXPECT_EQ(reported.height, 270);
  EXPECT_EQ(window->windowTitle(), "Quillora");
  EXPECT_FALSE(window->windowIcon().isNull());
  // Dialog units follow the font: 4 across make one average character.
  QFontMetrics metrics(window->font());
  double average = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
  EXPECT_NEAR(window->PixelsX(4), average, 1.0);
  EXPECT_EQ(window->PixelsY(8), metrics.height());
  // The largest numbers a settings file may hold give the largest sizes, not
  // sizes wrapped round to negative ones.
  for (int extreme : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    const int pixels = extreme > 0 ? QWIDGETSIZE_MAX : -QWIDGETSIZE_MAX;
    EXPECT_EQ(window->PixelsX(extreme), pixels);
    EXPECT_EQ(window->PixelsY(extreme), pixels);
  }
  QWidget* list = window->ControlWidget(kList);
  EXPECT_EQ(list->geometry(), QRect(window->PixelsX(8), window->PixelsY(50), window->PixelsX(339), window->PixelsY(142)));
  // The locator lives on the Everything tab, which is chosen.
  QWidget* locator = window->ControlWidget(kLocator);
  EXPECT_TRUE(locator->isVisible());
  SaveScreenshot(*window, "qt_main_list");

  // Choosing another tab hides the locator and tells the program.
  auto* tabs = qobject_cast<QTabWidget*>(window->ControlWidget(kSheet));
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 4);
  // The four tabs end before the "Select By TOPIC:" prompt beside them begins.
  QWidget* prompt = window->ControlWidget(12);
  ASSERT_NE(prompt, nullptr);
  QTabBar* bar = tabs->tabBar();
  int tabsEnd = bar->mapTo(window, bar->tabRect(tabs->count() - 1).topRight()).x();
  EXPECT_LT(tabsEnd, prompt->mapTo(window, QPoint(0, 0)).x());
  EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Everything");
  tabs->setCurrentIndex(0);
  EXPECT_FALSE(locator->isVisible());
  ASSERT_TRUE(PumpUntil([&] { return log.Has(EventCode::NewSelection); }));
  Event chosen;
  log.Find(EventCode::NewSelection, chosen);
  EXPECT_EQ(chosen.control, kSheet);
  EXPECT_EQ(chosen.data, kTabNotes);

  // The close box asks; the window stays until the program closes it.
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  PumpUntil([&] { return display_->Window(1) == nullptr; });
  EXPECT_EQ(display_->Window(1), nullptr);
}

// The help window names no icon of its own: it shows the program's, as its
// other windows do.
// A dialog (a window of a fixed size with no maximize box) leaves no title bar
// to the window manager, which might draw close, minimize and maximize boxes
// on it anyway and centre the title over them: it draws its own caption and
// double frame, with a close box when it has a system menu. Windows the user
// may resize or maximize keep the manager's title bar with the boxes they ask for.
enum class TitleBar { OwnWithoutBox, OwnWithCloseBox, WindowManagers };

struct TitleBarCase {
  const char* description;  // null: the small sample window with a maximize box, not resizable
  const char* title;        // the title the window shows (the date picker's is set by its caller)
  TitleBar bar;
};

TEST_F(QtDisplayTest, AFixedWindowWithoutMaximizeBoxDrawsItsOwnCaption) {
  const TitleBarCase cases[] = {
      {"ReportProgress", "Progress...", TitleBar::OwnWithoutBox},
      {"DatePicker", "Select a Date", TitleBar::OwnWithCloseBox},
      {"about", "About Quillora", TitleBar::OwnWithCloseBox},
      {"PreviewDisplay", "Change the Report Display", TitleBar::OwnWithCloseBox},
      {"PreviewJump", "Jump to a Report Page", TitleBar::OwnWithCloseBox},
      {"PreviewAskPages", "Pages to Print", TitleBar::WindowManagers},
      {"BrowseARC", "Quillora  ARCHIVE FILE", TitleBar::WindowManagers},
      {"PagePreview", "Report Preview", TitleBar::WindowManagers},
      {nullptr, "Fixed with a maximize box", TitleBar::WindowManagers},
  };
  constexpr int kSampleId = 900;
  std::vector<int> ids(std::size(cases), 0);
  std::vector<std::pair<int, int>> designed(std::size(cases));
  std::atomic<int> opened{0};
  Start([&] {
    std::vector<std::unique_ptr<Window>> windows;
    auto queue = ThisThreadQueue();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const TitleBarCase& c = cases[i];
      if (!c.description) {
        WindowView view = SmallView(kSampleId, 1, c.title);
        view.window.maximizeBox = true;
        CurrentDisplay().OpenWindow(view, queue);
        ids[i] = kSampleId;
        designed[i] = {view.window.geometry.width, view.window.geometry.height};
        continue;
      }
      Result<std::unique_ptr<Window>> built = BuildWindow(c.description);
      if (!built.ok()) break;
      Window& window = *built.value();
      window.SetTitle(c.title);
      window.Open();
      ids[i] = window.Id();
      designed[i] = {window.DesignedWidth(), window.DesignedHeight()};
      windows.push_back(std::move(built.value()));
    }
    opened = static_cast<int>(std::count_if(ids.begin(), ids.end(), [](int id) { return id != 0; }));
    for (Event e = queue->Wait(); e.code != EventCode::CloseWindow || e.window != kSampleId; e = queue->Wait()) {
    }
    CurrentDisplay().CloseWindow(kSampleId);
    for (auto& w : windows) w->Close();
  });
  ASSERT_TRUE(PumpUntil([&] { return opened.load() != 0; }));
  ASSERT_EQ(opened.load(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const TitleBarCase& c = cases[i];
    SCOPED_TRACE(c.description ? c.description : c.title);
    QtWindow* window = WaitForWindow(ids[i]);
    ASSERT_NE(window, nullptr);
    Qt::WindowFlags flags = window->windowFlags();
    auto* caption = window->findChild<QtCaption*>(QString(), Qt::FindDirectChildrenOnly);
    // The client area keeps its described size whoever draws the title bar.
    EXPECT_EQ(window->Geometry().width, designed[i].first);
    EXPECT_EQ(window->Geometry().height, designed[i].second);
    if (c.bar == TitleBar::WindowManagers) {
      EXPECT_FALSE(flags & Qt::FramelessWindowHint);
      EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
      EXPECT_EQ(caption, nullptr);
      continue;
    }
    EXPECT_TRUE(flags & Qt::FramelessWindowHint) << "no title bar of the window manager's";
    for (Qt::WindowType box : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                               Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
      EXPECT_FALSE(flags & box) << std::hex << box;
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Title().toStdString(), c.title);
    EXPECT_TRUE(caption->isVisible());
    // The caption lies above the client area, which the window holds whole.
    QWidget* canvas = window->centralWidget();
    EXPECT_LE(caption->geometry().bottom(), canvas->geometry().top());
    EXPECT_TRUE(window->rect().contains(canvas->geometry())) << "the window holds its client area whole";
    // The whole title shows between the icon and the close box.
    QRect title = caption->TitleRect();
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->Title()), title.width())
        << "room for the title: " << title.width() << " pixels of a caption " << caption->width() << " wide";
    EXPECT_GE(title.left(), 0);
    QToolButton* box = caption->CloseBox();
    if (c.bar == TitleBar::OwnWithoutBox) {
      EXPECT_EQ(box, nullptr);
      EXPECT_LE(title.right(), caption->rect().right());
    } else {
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->isVisible());
      EXPECT_EQ(box->focusPolicy(), Qt::NoFocus) << "the keyboard never stops on the close box";
      EXPECT_TRUE(caption->rect().contains(box->geometry()));
      EXPECT_LT(title.right(), box->geometry().left());
    }
    if (c.description) SaveScreenshot(*window, std::string("qt_") + c.description + "_caption");
  }
  // The sample window's close box ends the program thread's loop.
  display_->Window(kSampleId)->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// The close box a dialog draws on its own caption does what the window
// manager's did: it asks the program to close the window (EVENT:CloseWindow,
// as by the mouse), and the window stays until the program closes it.
TEST_F(QtDisplayTest, TheCloseBoxOfAnOwnCaptionAsksTheProgramToCloseTheWindow) {
  std::atomic<int> id{0};
  std::atomic<bool> release{false};
  EventLog log;
  Start([&] {
    Result<std::unique_ptr<Window>> built = BuildWindow("DatePicker");
    if (!built.ok()) return;
    Window& window = *built.value();
    window.SetTitle("Select a Date");
    window.Open();
    id = window.Id();
    for (Event e = window.NextEvent(); e.code != EventCode::CloseWindow; e = window.NextEvent()) {
    }
    log.Add(window.CurrentEvent());
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    window.Close();
  });
  ASSERT_TRUE(PumpUntil([&] { return id.load() != 0 || ended_.load(); }));
  QtWindow* window = WaitForWindow(id);
  ASSERT_NE(window, nullptr);
  auto* caption = window->findChild<QtCaption*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(caption, nullptr);
  ASSERT_NE(caption->CloseBox(), nullptr);
  QTest::mouseClick(caption->CloseBox(), Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] { return log.Has(EventCode::CloseWindow); }));
  Event closing;
  log.Find(EventCode::CloseWindow, closing);
  EXPECT_EQ(closing.window, id.load());
  EXPECT_EQ(closing.keyCode, KeyCode::MouseLeft);
  EXPECT_TRUE(window->isVisible()) << "the window waits for its program to close it";
  release = true;
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  EXPECT_EQ(display_->Window(id), nullptr);
}

TEST_F(QtDisplayTest, TheHelpWindowCarriesTheProgramsIcon) {
  WindowView view = MainListView(1, 1);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(1);
  ASSERT_NE(window, nullptr);
  HelpWindow help;
  EXPECT_FALSE(help.windowIcon().isNull());
  EXPECT_TRUE(help.windowIcon().pixmap(32).toImage() == window->windowIcon().pixmap(32).toImage());
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

TEST_F(QtDisplayTest, NoteFormOnItsBackgroundPicture) {
  WindowView view = NoteFormView(2, 1);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(2);
  ASSERT_NE(window, nullptr);
  auto* ok = qobject_cast<QAbstractButton*>(window->ControlWidget(17));
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->icon().isNull());
  EXPECT_EQ(window->ControlWidget(100)->cursor().shape(), Qt::BitmapCursor);
  // "Done" has a white caption on the picture, and a tick that shows on its white box.
  QWidget* done = window->ControlWidget(5);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->palette().color(QPalette::WindowText), QColor(Qt::white));
  QColor tick = done->palette().color(QPalette::Text), face = done->palette().color(QPalette::Base);
  EXPECT_GT(std::abs(tick.lightness() - face.lightness()), 100) << "tick " << tick.name().toStdString()
                                                                 << " on " << face.name().toStdString();
  // No status bar: the form's picture reaches the bottom of the window.
  EXPECT_EQ(window->findChild<QStatusBar*>(), nullptr);
  EXPECT_EQ(window->centralWidget()->geometry().bottom(), window->rect().bottom());
  SaveScreenshot(*window, "qt_note_form");
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// A window whose font is red, as the archive list's: every kind of control
// that has a caption colour shows it while enabled and the desktop's
// disabled ink while disabled, so a disabled control looks disabled.
TEST_F(QtDisplayTest, DisabledControlsLookDisabledWhateverTheirCaptionColour) {
  struct Kind {
    const char* name;
    ControlKind kind;
  };
  const Kind kinds[] = {{"button", ControlKind::Button}, {"check", ControlKind::Check},
                        {"radio", ControlKind::Radio},   {"prompt", ControlKind::Prompt},
                        {"string", ControlKind::String}, {"entry", ControlKind::Entry},
                        {"list", ControlKind::List}};
  WindowView view;
  view.window.id = 9;
  view.window.thread = 1;
  view.window.title = "Red captions";
  view.window.geometry = {0, 0, 200, 20 * static_cast<int>(std::size(kinds)) + 10};
  view.window.font = {"MS Sans Serif", 8};
  view.window.font.color = 0x0000FF;  // red, as 00BBGGRR
  int number = 1;
  for (std::size_t i = 0; i < std::size(kinds); ++i)
    for (bool disabled : {false, true}) {
      ControlView c = MakeControl(number++, kinds[i].kind,
                                  {disabled ? 100 : 5, 5 + 20 * static_cast<int>(i), 90, 16}, "&Add New Note");
      c.disabled = disabled;
      if (c.kind == ControlKind::List) {
        ListColumn column;
        column.width = 80;
        c.columns.push_back(column);
        ListRow row;
        row.cells.push_back(ListCell{"WWWWWWWWWWWW"});
        c.rows.push_back(row);
      }
      view.controls.push_back(c);
    }
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(9);
  ASSERT_NE(window, nullptr);
  auto redPixels = [](QWidget* widget) {
    QImage image = widget->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        QColor p = image.pixelColor(x, y);
        if (p.red() > 150 && p.green() < 90 && p.blue() < 90) ++red;
      }
    return red;
  };
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i].name);
    QWidget* enabled = window->ControlWidget(static_cast<int>(2 * i + 1));
    QWidget* disabled = window->ControlWidget(static_cast<int>(2 * i + 2));
    ASSERT_NE(enabled, nullptr);
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_GT(redPixels(enabled), 0) << "the enabled control shows its colour";
    EXPECT_EQ(redPixels(disabled), 0) << "the disabled control keeps its caption colour";
  }
  SaveScreenshot(*window, "qt_disabled_captions");
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// How the list answers its keys, depending on where the highlight stands.
struct ListKeyCase {
  const char* name;
  int highlighted;  // row highlighted before the key ("last" = -1: the last row shown)
  int key;
  Qt::KeyboardModifiers modifiers;
  int event;
  int data;  // -1: the last row shown
};

class QtListKeyTest : public QtDisplayTest, public ::testing::WithParamInterface<ListKeyCase> {};

void PrintTo(const ListKeyCase& c, std::ostream* out) { *out << c.name; }

TEST_P(QtListKeyTest, KeysMoveTheHighlightOrAskTheProgramToScroll) {
  const ListKeyCase& c = GetParam();
  WindowView view = MainListView(3, 1);
  EventLog log;
  std::atomic<int> fit{0};
  Start([&] {
    auto queue = ThisThreadQueue();
    CurrentDisplay().OpenWindow(view, queue);
    int rows = CurrentDisplay().VisibleListRows(view.window.id, kList);
    // Fill exactly what fits, plus more than fits, as a careless browse might.
    ControlView list = *FindControl(view, kList);
    list.rows.clear();
    for (int i = 1; i <= rows + 3; ++i) list.rows.push_back(ListRow{{{"", 0}, {"3/01/2026"}, {"Note " + std::to_string(i)}, {"memo"}}});
    list.selected = c.highlighted == -1 ? rows : c.highlighted;
    CurrentDisplay().UpdateControl(view.window.id, list);
    fit = rows;
    for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) log.Add(e);
    CurrentDisplay().CloseWindow(view.window.id);
  });
  QtWindow* window = WaitForWindow(3);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return fit.load() > 0; }));
  auto* list = qobject_cast<QtListControl*>(window->ControlWidget(kList));
  ASSERT_NE(list, nullptr);
  PumpUntil([&] { return list->Highlighted() != 1 || c.highlighted == 1; });
  SendKey(list, c.key, c.modifiers);
  ASSERT_TRUE(PumpUntil([&] { return log.Has(c.event); }));
  Event got;
  log.Find(c.event, got);
  EXPECT_EQ(got.control, kList);
  EXPECT_EQ(got.data, c.data == -1 ? fit.load() : c.data);
  if (c.event != EventCode::NewSelection) {
    EXPECT_FALSE(log.Has(EventCode::NewSelection));
  }
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QtListKeyTest,
    ::testing::Values(ListKeyCase{"DownInsideMovesTheHighlight", 2, Qt::Key_Down, Qt::NoModifier, EventCode::NewSelection, 3},
                      ListKeyCase{"UpInsideMovesTheHighlight", 2, Qt::Key_Up, Qt::NoModifier, EventCode::NewSelection, 1},
                      ListKeyCase{"UpOnTheTopRowScrolls", 1, Qt::Key_Up, Qt::NoModifier, EventCode::ScrollUp, 0},
                      ListKeyCase{"DownOnTheLastRowShownScrolls", -1, Qt::Key_Down, Qt::NoModifier, EventCode::ScrollDown, 0},
                      ListKeyCase{"PageDown", 2, Qt::Key_PageDown, Qt::NoModifier, EventCode::PageDown, 0},
                      ListKeyCase{"PageUp", 2, Qt::Key_PageUp, Qt::NoModifier, EventCode::PageUp, 0},
                      ListKeyCase{"CtrlHomeGoesToTheTop", 2, Qt::Key_Home, Qt::ControlModifier, EventCode::ScrollTop, 0},
                      ListKeyCase{"CtrlEndGoesToTheBottom", 2, Qt::Key_End, Qt::ControlModifier, EventCode::ScrollBottom, 0},
                      ListKeyCase{"EnterAcceptsTheRow", 2, Qt::Key_Return, Qt::NoModifier, EventCode::Accepted, 2}),
    [](const ::testing::TestParamInfo<ListKeyCase>& info) { return std::string(info.param.name); });

TEST_F(QtDisplayTest, ListReportsTheWholeRowsThatFitAndTheProgramDrivesItsThumb) {
  WindowView view = MainListView(4, 1);
  ControlView& list = *FindControl(view, kList);
  list.rows.clear();
  EventLog log;
  std::atomic<int> tall{0}, shorter{0};
  Start([&] {
    auto queue = ThisThreadQueue();
    CurrentDisplay().OpenWindow(view, queue);
    tall = CurrentDisplay().VisibleListRows(view.window.id, kList);
    ControlView half = list;
    half.rect.height = list.rect.height / 2;
    CurrentDisplay().UpdateControl(view.window.id, half);
    shorter = CurrentDisplay().VisibleListRows(view.window.id, kList);
    for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) log.Add(e);
    CurrentDisplay().CloseWindow(view.window.id);
  });
  QtWindow* window = WaitForWindow(4);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return shorter.load() > 0; }));
  auto* widget = window->ControlWidget(kList);
  // Below the header and inside the frame and scroll bar, `rows` whole rows fit and one more does not.
  int rowHeight = QFontMetrics(widget->font()).height() + 3;
  int headerHeight = QFontMetrics(widget->font()).height() + 6;
  int room = widget->height() - 2 - headerHeight - widget->findChildren<QScrollBar*>()[1]->sizeHint().height();
  EXPECT_LE(shorter * rowHeight, room);
  EXPECT_GT((shorter + 1) * rowHeight, room);
  EXPECT_GT(tall.load(), 2 * shorter.load() - 2);

  // A click on the scroll bar below the thumb asks for the next page; the thumb stays put.
  QScrollBar* bar = nullptr;
  for (QScrollBar* candidate : widget->findChildren<QScrollBar*>())
    if (candidate->orientation() == Qt::Vertical) bar = candidate;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->value(), 30);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  ASSERT_TRUE(PumpUntil([&] { return log.Has(EventCode::PageDown); }));
  EXPECT_EQ(bar->value(), 30);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

TEST_F(QtDisplayTest, KeysButtonsAndEntriesArriveAsEvents) {
  WindowView view = SmallView(5, 1, "Keys");
  view.window.alertKeys = {KeyCode::F12, KeyCode::Recall};
  view.controls[0].isDefault = true;
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(5);
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(window);
  auto* entry = qobject_cast<QLineEdit*>(window->ControlWidget(2));
  ASSERT_NE(entry, nullptr);
  entry->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return QApplication::focusWidget() == entry; }));

  SendKey(entry, Qt::Key_F12);
  SendKey(entry, Qt::Key_Apostrophe, Qt::ControlModifier, "'");
  SendKey(entry, Qt::Key_A, Qt::NoModifier, "a");  // not alerted: typed
  // Pressed without taking the focus (as by its Alt letter): the typed text first.
  qobject_cast<QAbstractButton*>(window->ControlWidget(1))->click();
  SendKey(entry, Qt::Key_Return);  // accepts the entry, then presses the default button
  ASSERT_TRUE(PumpUntil([&] {
    int accepted = 0;
    for (const Event& e : log.All()) accepted += e.code == EventCode::Accepted;
    return accepted >= 4;
  }));
  std::vector<Event> events = log.All();
  std::vector<Event> wanted;
  for (const Event& e : events)
    if (e.code == EventCode::AlertKey || e.code == EventCode::Accepted) wanted.push_back(e);
  ASSERT_EQ(wanted.size(), 6u);
  EXPECT_EQ(wanted[0].code, EventCode::AlertKey);
  EXPECT_EQ(wanted[0].keyCode, KeyCode::F12);
  EXPECT_EQ(wanted[0].control, 2);
  EXPECT_EQ(wanted[1].keyCode, 734);
  EXPECT_EQ(wanted[2].control, 2);  // the typed text, taken by the press
  EXPECT_EQ(wanted[2].text, "a");
  EXPECT_EQ(wanted[3].control, 1);  // the button
  EXPECT_EQ(wanted[3].keyCode, KeyCode::MouseLeft);
  EXPECT_EQ(wanted[4].control, 2);  // Enter in the entry: its whole text
  EXPECT_EQ(wanted[4].text, "a");
  EXPECT_EQ(wanted[5].control, 1);  // then the default button
  EXPECT_EQ(wanted[5].keyCode, KeyCode::Enter);
  for (const Event& e : events) EXPECT_EQ(e.window, 5);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

TEST_F(QtDisplayTest, EntriesRefuseCharactersRecordsCannotHold) {
  WindowView view = SmallView(6, 1, "Entry");
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(6);
  ASSERT_NE(window, nullptr);
  auto* entry = qobject_cast<QLineEdit*>(window->ControlWidget(2));
  QApplication::setActiveWindow(window);
  entry->setFocus();
  SendKey(entry, Qt::Key_E, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));  // é: Windows-1252 has it
  SendKey(entry, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xE2\x82\xAC"));  // €: so has it
  SendKey(entry, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xE2\x9C\x93"));  // ✓: refused
  EXPECT_EQ(entry->text(), QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"));
  SendKey(entry, Qt::Key_Return);
  ASSERT_TRUE(PumpUntil([&] { return log.Has(EventCode::Accepted); }));
  Event accepted;
  log.Find(EventCode::Accepted, accepted);
  EXPECT_EQ(accepted.text, "\xC3\xA9\xE2\x82\xAC");
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// A memo takes what its record can hold, counting each line break as the CR LF
// it is stored as; Return, keypad Enter and pasted LF, CR LF or CR all give
// one line break.
TEST_F(QtDisplayTest, MemoCountsLineBreaksAsStoredAndTakesEveryKindOfLineEnd) {
  WindowView view = SmallView(7, 1, "Memo");
  ControlView memo = MakeControl(3, ControlKind::Text, {10, 22, 140, 30});
  memo.maxLength = 8;
  view.controls.push_back(memo);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(7);
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(window);
  auto* edit = qobject_cast<QPlainTextEdit*>(window->ControlWidget(3));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();

  struct Step {
    int key;  // 0: paste `text`
    Qt::KeyboardModifiers modifiers;
    QString text;
  };
  const Step returnKey{Qt::Key_Return, Qt::NoModifier, "\r"};
  const Step keypadEnter{Qt::Key_Enter, Qt::KeypadModifier, "\r"};
  auto typed = [](const char* c) { return Step{Qt::Key_A, Qt::NoModifier, c}; };
  auto pasted = [](const char* t) { return Step{0, Qt::NoModifier, t}; };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"Return and keypad Enter, two each",
       {typed("a"), typed("b"), returnKey, typed("c"), typed("d"), keypadEnter, typed("e")},
       "ab\ncd\n"},
      {"a break that no longer fits is refused", {typed("a"), typed("b"), typed("c"), typed("d"), typed("e"),
                                                  typed("f"), typed("g"), returnKey}, "abcdefg"},
      {"pasted CR LF", {pasted("abc\r\ndef"), typed("x")}, "abc\ndef"},
      {"pasted lone CR", {pasted("ab\rcd"), typed("x"), typed("y"), typed("z")}, "ab\ncdxy"},
      {"pasted LF", {pasted("a\nb\nc"), typed("x"), typed("y")}, "a\nb\ncx"},
      {"a paste past the end goes in as far as it fits", {typed("a"), pasted("b\r\nc\r\nde")}, "ab\nc\nd"},
  };
  for (const Case& c : cases) {
    edit->setPlainText("");
    for (const Step& step : c.steps) {
      if (step.key == 0) {
        QApplication::clipboard()->setText(step.text);
        edit->paste();
      } else {
        SendKey(edit, step.key, step.modifiers, step.text);
      }
    }
    EXPECT_EQ(edit->toPlainText(), c.shown) << c.what;
  }

  // What the program is given is the text as the record stores it.
  edit->setPlainText("");
  QApplication::clipboard()->setText("ab\rcd");
  edit->paste();
  qobject_cast<QAbstractButton*>(window->ControlWidget(1))->setFocus();
  ASSERT_TRUE(PumpUntil([&] {
    Event e;
    return log.Find(EventCode::Accepted, e) && e.control == 3;
  }));
  Event accepted;
  log.Find(EventCode::Accepted, accepted);
  EXPECT_EQ(accepted.text, "ab\r\ncd");
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// Notes which windows Qt holds up behind a modal one.
class BlockWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) blocked.insert(watched);
    if (event->type() == QEvent::WindowUnblocked) blocked.erase(watched);
    return false;
  }
  std::set<QObject*> blocked;
};

TEST_F(QtDisplayTest, AThreadsBoxHoldsUpOnlyItsOwnWindows) {
  EventLog logA;
  std::atomic<int> answer{-1};
  BlockWatch watch;
  qApp->installEventFilter(&watch);
  Start([&] {
    // Thread B: its own window, then a question over it.
    StartThread(
        [&] {
          auto queue = ThisThreadQueue();
          CurrentDisplay().OpenWindow(SmallView(21, ThreadNumber(), "Thread B"), queue);
          MessageBoxRequest request;
          request.caption = "Save Record";
          request.text = "Save the changes?";
          request.buttons = Button::Yes | Button::No;
          request.defaultButton = Button::Yes;
          request.icon = MessageIcon::Question;
          answer = CurrentDisplay().ShowMessage(request);
          CurrentDisplay().CloseWindow(21);
        },
        0);
    // Thread 1: two windows, the second standing on the first.
    RunWindow(SmallView(11, 1, "Thread A"), logA);
  });
  QtWindow* a = WaitForWindow(11);
  QtWindow* b = WaitForWindow(21);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  QMessageBox* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(box->parentWidget(), b);
  EXPECT_EQ(watch.blocked.count(b), 1u);
  EXPECT_EQ(watch.blocked.count(a), 0u);

  // Thread A's window still takes input while B's question waits.
  qobject_cast<QAbstractButton*>(a->ControlWidget(1))->click();
  ASSERT_TRUE(PumpUntil([&] { return logA.Has(EventCode::Accepted); }));
  EXPECT_EQ(answer.load(), -1);

  for (QAbstractButton* button : box->buttons())
    if (button->text() == "&No") button->click();
  ASSERT_TRUE(PumpUntil([&] { return answer.load() != -1; }));
  EXPECT_EQ(answer.load(), Button::No);
  qApp->removeEventFilter(&watch);
  a->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

TEST_F(QtDisplayTest, ANewWindowOfAThreadHoldsUpItsOlderOnesUntilItCloses) {
  EventLog log;
  std::atomic<bool> secondClosed{false};
  Start([&] {
    auto queue = ThisThreadQueue();
    CurrentDisplay().OpenWindow(SmallView(31, 1, "Older"), queue);
    CurrentDisplay().OpenWindow(SmallView(32, 1, "Newer"), queue);
    for (Event e = queue->Wait(); !(e.code == EventCode::CloseWindow && e.window == 32); e = queue->Wait()) log.Add(e);
    CurrentDisplay().CloseWindow(32);
    secondClosed = true;
    for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) log.Add(e);
    CurrentDisplay().CloseWindow(31);
  });
  QtWindow* newer = WaitForWindow(32);
  QtWindow* older = WaitForWindow(31);
  ASSERT_NE(newer, nullptr);
  EXPECT_EQ(newer->parentWidget(), older);
  EXPECT_EQ(newer->windowModality(), Qt::WindowModal);
  EXPECT_EQ(QApplication::activeModalWidget(), newer);
  newer->close();
  ASSERT_TRUE(PumpUntil([&] { return secondClosed.load() && display_->Window(32) == nullptr; }));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  older->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

}  // namespace
}  // namespace quillora::testing

namespace quillora::testing {
namespace {

TEST_F(QtDisplayTest, TheProgramResizesSilentlyAndTheUsersResizeIsPosted) {
  WindowView view = SmallView(51, 1, "Sizes");
  view.window.resizable = true;
  EventLog log;
  std::atomic<int> step{0};
  WindowGeometry unplaced, after;
  Start([&] {
    auto queue = ThisThreadQueue();
    CurrentDisplay().OpenWindow(view, queue);
    WindowProperties bigger = view.window;
    bigger.title = "Sizes, bigger";
    bigger.geometry.width = 240;
    bigger.geometry.height = 90;
    // Properties that do not place the window leave it as it is.
    CurrentDisplay().UpdateWindow(bigger);
    unplaced = CurrentDisplay().QueryGeometry(view.window.id);
    bigger.placeWindow = true;
    CurrentDisplay().UpdateWindow(bigger);
    after = CurrentDisplay().QueryGeometry(view.window.id);
    step = 1;
    for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) log.Add(e);
    CurrentDisplay().CloseWindow(view.window.id);
  });
  ASSERT_TRUE(PumpUntil([&] { return step.load() == 1; }));
  QtWindow* window = display_->Window(51);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Sizes, bigger");
  EXPECT_EQ(unplaced.width, 160);
  EXPECT_EQ(unplaced.height, 60);
  EXPECT_EQ(after.width, 240);
  EXPECT_EQ(after.height, 90);

  // The user drags the frame: one EVENT:Sized with the new size in dialog units.
  window->resize(window->size() + QSize(window->PixelsX(40), window->PixelsY(16)));
  ASSERT_TRUE(PumpUntil([&] { return log.Has(EventCode::Sized); }));
  Event sized;
  log.Find(EventCode::Sized, sized);
  EXPECT_EQ(PackedWidth(sized.data), 280);
  EXPECT_EQ(PackedHeight(sized.data), 106);
  int count = 0;
  for (const Event& e : log.All()) count += e.code == EventCode::Sized;
  EXPECT_EQ(count, 1);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// A window is shown at its whole size, bars included: a window manager answers
// a later resize only after it has reported the size the window was shown at,
// and meanwhile the menu bar took its room from the canvas. The program,
// asking the window's size then, took the squeezed canvas for the window's
// size (its controls moved, its smallest size fell short by the menu bar).
struct WindowWithBars {
  const char* name;
  WindowView (*make)(int id, int thread);
};

void PrintTo(const WindowWithBars& c, std::ostream* out) { *out << c.name; }

class QtWholeSizeTest : public QtDisplayTest, public ::testing::WithParamInterface<WindowWithBars> {};

TEST_P(QtWholeSizeTest, AWindowIsShownAtItsWholeSizeSoALateAnswerFromTheWindowManagerChangesNothing) {
  const WindowView view = GetParam().make(61, 1);
  const int id = view.window.id;
  // The size the window has when it is first shown: what a window manager
  // maps, and reports back first.
  struct ShownSize : QObject {
    QSize first;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && qobject_cast<QtWindow*>(watched) && !first.isValid())
        first = static_cast<QWidget*>(watched)->size();
      return false;
    }
  } shown;
  qApp->installEventFilter(&shown);
  std::atomic<bool> opened{false};
  WindowGeometry reported;
  Start([&] {
    auto queue = ThisThreadQueue();
    CurrentDisplay().OpenWindow(view, queue);
    reported = CurrentDisplay().QueryGeometry(id);
    opened = true;
    for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) {
    }
    CurrentDisplay().CloseWindow(id);
  });
  QtWindow* window = WaitForWindow(id);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return opened.load(); }));
  qApp->removeEventFilter(&shown);
  EXPECT_EQ(reported.width, view.window.geometry.width);
  EXPECT_EQ(reported.height, view.window.geometry.height);
  ASSERT_TRUE(shown.first.isValid());
  EXPECT_EQ(shown.first, window->size()) << "the window grew after it was shown";
  // The window manager's first answer: the size the window was shown at.
  window->resize(shown.first);
  EXPECT_EQ(window->Geometry().width, view.window.geometry.width);
  EXPECT_EQ(window->Geometry().height, view.window.geometry.height);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

INSTANTIATE_TEST_SUITE_P(MenuBars, QtWholeSizeTest,
                         ::testing::Values(WindowWithBars{"MainList", &MainListView},
                                           WindowWithBars{"NoteForm", &NoteFormView}),
                         [](const ::testing::TestParamInfo<WindowWithBars>& info) { return info.param.name; });

TEST_F(QtDisplayTest, TheSmallestSizeSetAfterOpeningBoundsTheUsersResize) {
  WindowView view = SmallView(52, 1, "Smallest");
  view.window.resizable = true;
  std::atomic<int> step{0};
  Start([&] {
    auto queue = ThisThreadQueue();
    CurrentDisplay().OpenWindow(view, queue);
    WindowProperties limited = view.window;
    limited.minWidth = view.window.geometry.width;  // as a resizer sets it, the window's place unchanged
    limited.minHeight = view.window.geometry.height;
    CurrentDisplay().UpdateWindow(limited);
    step = 1;
    for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) {
    }
    CurrentDisplay().CloseWindow(view.window.id);
  });
  ASSERT_TRUE(PumpUntil([&] { return step.load() == 1; }));
  QtWindow* window = display_->Window(52);
  ASSERT_NE(window, nullptr);
  QSize opened = window->size();
  EXPECT_EQ(window->minimumSize(), opened);
  window->resize(opened / 2);
  EXPECT_EQ(window->size(), opened);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

TEST_F(QtDisplayTest, AStoredPlaceOrSizeBeyondTheScreenIsKeptOnIt) {
  struct Case {
    int x, y, width, height;
  };
  const Case cases[] = {{10, 10, 100000, 100000},
                        {100000, 100000, 160, 60},
                        {-100000, -100000, 160, 60},
                        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                         std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
    WindowView view = SmallView(53, 1, "Stored");
    view.window.resizable = true;
    std::atomic<int> step{0};
    ended_ = false;
    Start([&] {
      auto queue = ThisThreadQueue();
      CurrentDisplay().OpenWindow(view, queue);
      WindowProperties stored = view.window;
      stored.centered = false;
      stored.placeWindow = true;
      stored.geometry = WindowGeometry{c.x, c.y, c.width, c.height, WindowState::Normal};
      CurrentDisplay().UpdateWindow(stored);
      step = 1;
      for (Event e = queue->Wait(); e.code != EventCode::CloseWindow; e = queue->Wait()) {
      }
      CurrentDisplay().CloseWindow(view.window.id);
    });
    ASSERT_TRUE(PumpUntil([&] { return step.load() == 1; }));
    QtWindow* window = display_->Window(53);
    ASSERT_NE(window, nullptr);
    QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->geometry()))
        << "window at " << window->geometry().x() << "," << window->geometry().y() << " "
        << window->geometry().width() << "x" << window->geometry().height();
    window->close();
    ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  }
}

}  // namespace
}  // namespace quillora::testing
