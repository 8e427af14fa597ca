#pragma once
// Small widgets that the window's controls are made of where Qt's own do not
// behave as the program's controls must. GUI thread only.

#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QValidator>
#include <QWidget>
#include <functional>

namespace quillora {

// The window's client area: its background colour or wallpaper (stretched).
class QtCanvas : public QWidget {
  Q_OBJECT
 public:
  explicit QtCanvas(QWidget* parent);
  void SetWallpaper(const QPixmap& wallpaper);
  // Called after every change of its size.
  std::function<void()> onResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPixmap wallpaper_;
};

// A push button. With a picture set (a page image of the print preview) it
// shows only that picture, as large as its whole face allows with the
// picture's proportions kept; otherwise it is a plain tool button whose
// caption (with an icon beside it, the icon and the caption together) stands
// at the side its alignment names, centred by default.
class QtButton : public QToolButton {
  Q_OBJECT
 public:
  explicit QtButton(QWidget* parent) : QToolButton(parent) {}
  // A null picture makes it a plain button again.
  void SetPicture(const QPixmap& picture);
  bool HasPicture() const { return !picture_.isNull(); }
  // Where the picture is drawn: centred, scaled to fit the face.
  QRect PictureRect() const;
  // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter. An icon above the
  // caption keeps both centred.
  void SetTextAlignment(Qt::Alignment alignment);
  Qt::Alignment TextAlignment() const { return alignment_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void PaintAligned();
  void PaintFlatIcon();
  Qt::Alignment alignment_ = Qt::AlignHCenter;
  bool heldByMouse_ = false;  // pressed with the mouse, not yet released
  QPixmap picture_;
  QPixmap scaled_;  // picture_ at PictureRect()'s size, made when first drawn at it
};

// How a control holds line breaks.
enum class FieldLines { Single, Multiple };

// What a field takes of text arriving in it, typed, pasted, dropped or
// composed by an input method: the one check every way text arrives goes
// through. Text holding a character the notes file cannot hold (it keeps
// Windows-1252) is refused whole. Line breaks (CR LF, LF or CR) become one LF
// in a multi-line field, where each counts two (the record stores CR LF), and
// a blank in a single-line one. Past `room` only the start that fits is taken.
inline constexpr int kNoRoomLimit = -1;
struct TextArrival {
  QString taken;         // what goes in at the caret
  bool refused = false;  // nothing goes in
  bool cut = false;      // only the start of it fitted
  bool Beeps() const { return refused || cut; }
};
// `room`: how many more characters the field takes, kNoRoomLimit for no limit.
TextArrival AdmitText(const QString& arriving, int room, FieldLines lines);

// The desktop's beep for an arrival refused or cut, counted (GUI thread only).
void BeepRefusedArrival();
int RefusedArrivals();

// True when every character of `text` has a Windows-1252 code.
bool FitsSingleByte(const QString& text);

// The text with CR LF and lone CR line ends turned into LF, the one line
// break a text control holds.
QString WithPlainLineEnds(QString text);

// A one-line entry's side of AdmitText: whatever way text reaches the entry
// (typing, pasting, dropping, the middle button, an input method) the entry
// checks the text just inserted at the caret, keeps what AdmitText takes and
// beeps when it refuses or cuts. The entry's own maxLength must be left
// unlimited (it would cut silently first); the limit is this validator's.
// Texts the program sets (`programSetting` true meanwhile) pass unchecked.
class FieldTextValidator : public QValidator {
  Q_OBJECT
 public:
  FieldTextValidator(QLineEdit* edit, std::function<bool()> programSetting);
  // 0: no limit.
  void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
  State validate(QString& input, int& position) const override;

 private:
  std::function<bool()> programSetting_;
  int maxLength_ = 0;
  QString shown_;  // the entry's text as last changed
};

// A multi-line entry whose every arrival of text (keys, paste, drop, input
// method) goes through AdmitText, against `maxLength` (0: no limit) counted as
// the record stores it: each line break as CR LF, two characters. Tab and
// Shift+Tab move the focus on, as in every other control; Ctrl+Tab types a tab.
class QtTextEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit QtTextEdit(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }
  void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
  // Called when the focus leaves it.
  std::function<void()> onLeave;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // AdmitText for `arriving` in place of the selection, beeping when it refuses or cuts.
  TextArrival Admit(const QString& arriving) const;
  int maxLength_ = 0;
};

// An invisible area that reports mouse-button releases over it.
class QtRegion : public QWidget {
  Q_OBJECT
 public:
  explicit QtRegion(QWidget* parent);
  std::function<void(Qt::MouseButton)> onRelease;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// The application's style with tabs as narrow as their text allows, as the
// window layouts expect (a sheet's tabs leave room for controls beside them).
// One instance for the application's life.
class QStyle* CompactTabStyle();

// The application's style with a combination box's drop-down button narrow
// enough that a box as wide as its list column ("Contains" in the query's
// operator column) shows its text whole. One instance for the application's life.
class QStyle* CompactComboStyle();

// A straight line from the top-left to the bottom-right corner of its rect.
class QtLine : public QWidget {
  Q_OBJECT
 public:
  explicit QtLine(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quillora
