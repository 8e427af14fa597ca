// Every way text arrives in a one-line entry or a memo (a typed key, a
// paste, a drop, an input method's commit) goes through one check: a
// character the notes file cannot hold refuses the whole arrival with a beep;
// what does not fit is cut to what fits, with a beep, and the caret stands
// after what went in; line breaks become one line break in the memo (where
// each counts two, as stored) and a blank in the entry.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>

#include "QtFixture.h"
#include "SampleWindows.h"
#include "platform/display/qt/QtControlWidgets.h"
#include "platform/display/qt/QtWindow.h"

namespace quillora::testing {
namespace {

enum class Way { Typed, Pasted, Dropped, Composed };

const char* Name(Way way) {
  switch (way) {
    case Way::Typed: return "typed";
    case Way::Pasted: return "pasted";
    case Way::Dropped: return "dropped";
    case Way::Composed: return "composed by an input method";
  }
  return "";
}

// Puts `text` into `field` the way given, at the caret.
void Arrive(QWidget* field, Way way, const QString& text) {
  switch (way) {
    case Way::Typed: {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
      QApplication::sendEvent(field, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
      QApplication::sendEvent(field, &release);
      break;
    }
    case Way::Pasted:
      QApplication::clipboard()->setText(text);
      if (auto* entry = qobject_cast<QLineEdit*>(field)) entry->paste();
      if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) memo->paste();
      break;
    case Way::Dropped: {
      // Dropped where the caret stands.
      QPoint at;
      if (auto* entry = qobject_cast<QLineEdit*>(field)) at = entry->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
      QWidget* target = field;
      if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) {
        at = memo->cursorRect().center();
        target = memo->viewport();
      }
      QMimeData data;
      data.setText(text);
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &move);
      QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &drop);
      break;
    }
    case Way::Composed: {
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(field, &commit);
      break;
    }
  }
}

QString Text(QWidget* field) {
  if (auto* entry = qobject_cast<QLineEdit*>(field)) return entry->text();
  return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

int Caret(QWidget* field) {
  if (auto* entry = qobject_cast<QLineEdit*>(field)) return entry->cursorPosition();
  return static_cast<QPlainTextEdit*>(field)->textCursor().position();
}

void PutCaret(QWidget* field, int at) {
  if (auto* entry = qobject_cast<QLineEdit*>(field)) {
    entry->setCursorPosition(at);
    return;
  }
  auto* memo = static_cast<QPlainTextEdit*>(field);
  QTextCursor cursor = memo->textCursor();
  cursor.setPosition(at);
  memo->setTextCursor(cursor);
}

// The entry or memo `field` holding "ab", focused, the caret between the two
// letters.
void HoldAbWithTheCaretBetween(QWidget* field) {
  if (auto* entry = qobject_cast<QLineEdit*>(field))
    entry->setText("ab");
  else
    static_cast<QPlainTextEdit*>(field)->setPlainText("ab");
  field->setFocus();
  PutCaret(field, 1);
}

struct Arrival {
  const char* what;
  const char* arriving;  // UTF-8
  const char* entry;     // the entry's text afterwards ("" : unchanged), caret after what went in
  int entryCaret;
  const char* memo;
  int memoCaret;
  bool beeps;
};

TEST_F(QtDisplayTest, EveryWayTextArrivesGoesThroughOneCheck) {
  // An entry and a memo of 8 characters each, holding "ab" with the caret
  // between the two letters.
  WindowView view = SmallView(31, 1, "Arrivals");
  view.controls[1].maxLength = 8;
  ControlView memoView = MakeControl(3, ControlKind::Text, {10, 22, 140, 30});
  memoView.maxLength = 8;
  view.controls.push_back(memoView);
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(31);
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(window);
  QWidget* entry = window->ControlWidget(2);
  QWidget* memo = window->ControlWidget(3);
  ASSERT_NE(qobject_cast<QLineEdit*>(entry), nullptr);
  ASSERT_NE(qobject_cast<QPlainTextEdit*>(memo), nullptr);

  const Arrival arrivals[] = {
      {"a character it holds", "c", "acb", 2, "acb", 2, false},
      {"an emoji", "\xF0\x9F\x98\x80", "ab", 1, "ab", 1, true},
      {"a right-to-left override", "\xE2\x80\xAE", "ab", 1, "ab", 1, true},
      {"an emoji among other text", "hello \xF0\x9F\x98\x80 world", "ab", 1, "ab", 1, true},
      {"a line break", "c\r\nd", "ac db", 4, "ac\ndb", 4, false},
      {"more than fits", "123456789", "a123456b", 7, "a123456b", 7, true},
      // The memo counts each line break as two: "1", break, "2", break fill it.
      {"lines past the end", "1\n2\r3\r\n4", "a1 2 3 b", 7, "a1\n2\nb", 5, true},
  };
  for (Way way : {Way::Typed, Way::Pasted, Way::Dropped, Way::Composed}) {
    for (const Arrival& a : arrivals) {
      // One key types one character: longer texts arrive other ways.
      QString arriving = QString::fromUtf8(a.arriving);
      if (way == Way::Typed && arriving.toUcs4().size() > 1) continue;
      for (QWidget* field : {entry, memo}) {
        const bool isMemo = field == memo;
        SCOPED_TRACE(std::string(Name(way)) + ", " + a.what + (isMemo ? ", memo" : ", entry"));
        HoldAbWithTheCaretBetween(field);
        const int beeps = RefusedArrivals();
        Arrive(field, way, arriving);
        EXPECT_EQ(Text(field), QString::fromUtf8(isMemo ? a.memo : a.entry));
        EXPECT_EQ(Caret(field), isMemo ? a.memoCaret : a.entryCaret);
        EXPECT_EQ(RefusedArrivals() > beeps, a.beeps);
      }
    }
  }
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

// An Alt letter the window has no button or menu for is a command that names
// nothing: it beeps and types nothing, in the entry as in the memo (left to
// the text controls, Alt+O would put an "o" in the note), and in the other
// windows the program shows.
TEST_F(QtDisplayTest, AnAltLetterNothingAnswersTypesNothing) {
  WindowView view = SmallView(32, 1, "Alt letters");
  view.controls.push_back(MakeControl(3, ControlKind::Text, {10, 22, 140, 30}));
  EventLog log;
  Start([&] { RunWindow(view, log); });
  QtWindow* window = WaitForWindow(32);
  ASSERT_NE(window, nullptr);
  QApplication::setActiveWindow(window);
  QWidget* entry = window->ControlWidget(2);
  QWidget* memo = window->ControlWidget(3);
  struct Chord {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers held;
    const char* text;
  };
  const Chord chords[] = {
      {"Alt+O", Qt::Key_O, Qt::AltModifier, "o"},
      {"Alt+Shift+O", Qt::Key_O, Qt::AltModifier | Qt::ShiftModifier, "O"},
      {"Alt+1", Qt::Key_1, Qt::AltModifier, "1"},
      {"Alt+Space", Qt::Key_Space, Qt::AltModifier, " "},
  };
  for (const Chord& c : chords) {
    for (QWidget* field : {entry, memo}) {
      SCOPED_TRACE(std::string(c.what) + (field == memo ? ", memo" : ", entry"));
      HoldAbWithTheCaretBetween(field);
      const int beeps = RefusedArrivals();
      QKeyEvent press(QEvent::KeyPress, c.key, c.held, QString::fromUtf8(c.text));
      QApplication::sendEvent(field, &press);
      QKeyEvent release(QEvent::KeyRelease, c.key, c.held, QString::fromUtf8(c.text));
      QApplication::sendEvent(field, &release);
      EXPECT_EQ(Text(field), QStringLiteral("ab"));
      EXPECT_EQ(Caret(field), 1);
      EXPECT_GT(RefusedArrivals(), beeps);
    }
  }
  // The same in a window of Qt's own making (Printer Setup's file name, a
  // message box), on the GUI thread.
  QWidget other;
  auto* fileName = new QLineEdit(QStringLiteral("ab"), &other);
  other.show();
  fileName->setFocus();
  fileName->setCursorPosition(1);
  const int beeps = RefusedArrivals();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::AltModifier, QStringLiteral("o"));
  QApplication::sendEvent(fileName, &press);
  EXPECT_EQ(fileName->text(), QStringLiteral("ab"));
  EXPECT_GT(RefusedArrivals(), beeps);
  window->close();
  ASSERT_TRUE(PumpUntil([&] { return ended_.load(); }));
}

}  // namespace
}  // namespace quillora::testing
