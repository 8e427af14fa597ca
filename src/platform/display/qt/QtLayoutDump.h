#pragma once
// Where each control of each window stands, written for the desktop tests,
// which drive the real program from outside and cannot ask its widgets: when
// the environment variable QUILLORA_LAYOUT_DUMP names a folder, every window
// shown keeps a file `<folder>/<window id>.txt` that is rewritten (whole,
// through a rename) shortly after any of its controls is moved, resized,
// shown, hidden or painted anew, and removed when the window is hidden. Without the variable nothing
// is written. GUI thread only.
//
// The file's first line: "window", title, client width and height in pixels,
// 1 when maximized, the client area's top-left corner on the screen. Then one line per control widget: number, kind (the
// ControlKind value), label, x, y, width, height (pixels in the client area),
// 1 when shown, 1 when enabled; an entry adds its text; a list adds the rows
// it holds, the whole rows it has room for, the highlighted row, the text of
// the highlighted row's cells joined by '|', and the x, y, width and height of
// its last row held. Fields are separated by tabs.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <set>

namespace quillora {

class QtWindow;

class QtLayoutDump : public QObject {
  Q_OBJECT
 public:
  // The dump the environment asks for, or null. Requires: a QApplication.
  static std::unique_ptr<QtLayoutDump> FromEnvironment();
  explicit QtLayoutDump(QString folder);
  ~QtLayoutDump() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void WriteSoon(QtWindow* window);
  void WritePending();
  void Write(QtWindow& window);
  QString FileOf(const QtWindow& window) const;

  QString folder_;
  std::set<QPointer<QtWindow>> pending_;
  bool scheduled_ = false;
};

}  // namespace quillora
