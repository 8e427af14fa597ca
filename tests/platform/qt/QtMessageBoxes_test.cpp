#include <QAbstractButton>
#include <QPushButton>
#include <QTest>

#include "QtFixture.h"
#include "platform/display/qt/QtWindow.h"
#include "platform/thread/ProgramRuntime.h"

namespace quillora::testing {
namespace {

QStringList ButtonTexts(QMessageBox& box) {
  QStringList texts;
  for (QAbstractButton* button : box.buttons()) texts << button->text();
  return texts;
}

QAbstractButton* ButtonTexted(QMessageBox& box, const QString& text) {
  for (QAbstractButton* button : box.buttons())
    if (button->text() == text) return button;
  return nullptr;
}

struct BoxCase {
  const char* name;
  MessageBoxRequest request;
  QStringList buttons;  // as shown, in order
  QString defaultButton;
  QMessageBox::Icon icon;
  QString press;
  int answer;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class QtMessageBoxTest : public QtDisplayTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(QtMessageBoxTest, ShowsTheRequestAndAnswersTheButtonPressed) {
  const BoxCase& c = GetParam();
  std::atomic<int> answer{-1};
  Start([&] { answer = CurrentDisplay().ShowMessage(c.request); });
  QMessageBox* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Caf\xC3\xA9 notes"));
  EXPECT_EQ(box->text(), QString::fromUtf8("First line\nsecond line \xE2\x80\x93 last"));
  EXPECT_EQ(ButtonTexts(*box), c.buttons);
  ASSERT_NE(box->defaultButton(), nullptr);
  EXPECT_EQ(box->defaultButton()->text(), c.defaultButton);
  EXPECT_EQ(box->icon(), c.icon);
  // The thread has no window: the box holds up nothing else.
  EXPECT_EQ(box->windowModality(), Qt::NonModal);
  EXPECT_EQ(answer.load(), -1);
  QAbstractButton* press = ButtonTexted(*box, c.press);
  ASSERT_NE(press, nullptr);
  press->click();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  EXPECT_EQ(answer.load(), c.answer);
}

MessageBoxRequest Request(int buttons, int defaultButton, MessageIcon icon) {
  MessageBoxRequest request;
  request.caption = "Caf\xE9 notes";                       // Windows-1252
  request.text = "First line|second line \x96 last";      // '|' breaks, 0x96 is an en dash
  request.buttons = buttons;
  request.defaultButton = defaultButton;
  request.icon = icon;
  return request;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, QtMessageBoxTest,
    ::testing::Values(
        BoxCase{"SaveRecordQuestion",
                Request(Button::Yes | Button::No | Button::Cancel, Button::Cancel, MessageIcon::Question),
                {"&Yes", "&No", "Cancel"}, "Cancel", QMessageBox::Question, "&No", Button::No},
        BoxCase{"NotifyBox", Request(Button::Ok, Button::Ok, MessageIcon::Exclamation), {"OK"}, "OK",
                QMessageBox::Warning, "OK", Button::Ok},
        BoxCase{"StopBox", Request(Button::Abort | Button::Ignore, Button::Abort, MessageIcon::Stop),
                {"&Abort", "&Ignore"}, "&Abort", QMessageBox::Critical, "&Ignore", Button::Ignore},
        BoxCase{"EveryButton", Request(0xFF, Button::Retry, MessageIcon::None),
                {"OK", "&Yes", "&No", "&Abort", "&Retry", "&Ignore", "Cancel", "&Help"}, "&Retry",
                QMessageBox::NoIcon, "&Help", Button::Help}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(QtDisplayTest, EscapeAnswersCancelAndABoxWithoutCancelIgnoresIt) {
  std::atomic<int> first{-1}, second{-1};
  Start([&] {
    first = CurrentDisplay().ShowMessage(Request(Button::Yes | Button::No | Button::Cancel, Button::Yes,
                                                 MessageIcon::Question));
    second = CurrentDisplay().ShowMessage(Request(Button::Abort | Button::Ignore, Button::Abort, MessageIcon::Stop));
  });
  QMessageBox* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  box->close();  // the close box
  ASSERT_TRUE(PumpUntil([&] { return first.load() != -1; }));
  EXPECT_EQ(first.load(), Button::Cancel);

  // The stop box cannot be closed without a choice: Abort would end the program.
  box = nullptr;
  PumpUntil([&] {
    box = WaitForBox();
    return box && ButtonTexts(*box).contains("&Ignore");
  });
  ASSERT_NE(box, nullptr);
  box->close();
  QCoreApplication::processEvents();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(second.load(), -1);
  ButtonTexted(*box, "&Ignore")->click();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  EXPECT_EQ(second.load(), Button::Ignore);
}

// Escape and the close box decide as the box's most cautious answer: a
// Yes/No question ("Confirm Delete") as No, not as nothing at all.
struct DismissCase {
  const char* name;
  int buttons;
  int defaultButton;
  bool escapeKey;  // else the close box
  int answer;
};

void PrintTo(const DismissCase& c, std::ostream* out) { *out << c.name; }

class QtMessageBoxDismissTest : public QtDisplayTest, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(QtMessageBoxDismissTest, EscapeAndTheCloseBoxGiveTheCautiousAnswer) {
  const DismissCase& c = GetParam();
  std::atomic<int> answer{-1};
  Start([&] { answer = CurrentDisplay().ShowMessage(Request(c.buttons, c.defaultButton, MessageIcon::Question)); });
  QMessageBox* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  if (c.escapeKey)
    QTest::keyClick(box, Qt::Key_Escape);
  else
    box->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  EXPECT_EQ(answer.load(), c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, QtMessageBoxDismissTest,
    ::testing::Values(DismissCase{"YesNoByEscape", Button::Yes | Button::No, Button::Yes, true, Button::No},
                      DismissCase{"YesNoByCloseBox", Button::Yes | Button::No, Button::Yes, false, Button::No},
                      DismissCase{"YesNoCancelByEscape", Button::Yes | Button::No | Button::Cancel, Button::Cancel,
                                  true, Button::Cancel},
                      DismissCase{"YesNoCancelByCloseBox", Button::Yes | Button::No | Button::Cancel, Button::Yes,
                                  false, Button::Cancel},
                      DismissCase{"OkByEscape", Button::Ok, Button::Ok, true, Button::Ok},
                      DismissCase{"OkByCloseBox", Button::Ok, Button::Ok, false, Button::Ok}),
    [](const ::testing::TestParamInfo<DismissCase>& info) { return std::string(info.param.name); });

TEST_F(QtDisplayTest, ABoxIsModalToItsThreadsTopWindowAndLooksTidy) {
  WindowView view;
  view.window.id = 41;
  view.window.thread = 1;
  view.window.title = "Update the Notes File";
  view.window.geometry = {0, 0, 200, 80};
  view.controls.push_back(MakeControl(1, ControlKind::Button, {70, 50, 60, 20}, "OK"));
  std::atomic<int> answer{-1};
  Start([&] {
    CurrentDisplay().OpenWindow(view, ThisThreadQueue());
    answer = CurrentDisplay().ShowMessage(
        Request(Button::Yes | Button::No | Button::Cancel, Button::Cancel, MessageIcon::Question));
    CurrentDisplay().CloseWindow(view.window.id);
  });
  QtWindow* window = WaitForWindow(view.window.id);
  ASSERT_NE(window, nullptr);
  QMessageBox* box = WaitForBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->parentWidget(), window);
  EXPECT_EQ(box->windowModality(), Qt::WindowModal);
  SaveScreenshot(*box, "qt_message_box");
  ButtonTexted(*box, "&Yes")->click();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
  EXPECT_EQ(answer.load(), Button::Yes);
}

}  // namespace
}  // namespace quillora::testing
