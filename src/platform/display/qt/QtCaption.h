#pragma once
// The caption bar a window draws for itself when the window manager must not
// draw one: some window managers put close, minimize and maximize boxes on
// every title bar they draw, whatever the window asks, and centre the title
// over them, so that a narrow dialog loses its caption and a modal one may be
// minimized. The bar shows the window's title in the desktop's colours for a
// caption; dragging it moves the window. A window with a system menu has a
// close box at the bar's right, which closes the window as the window
// manager's close box would (QWidget::close, so the window's closeEvent
// decides). GUI thread only.

#include <QString>
#include <QWidget>

class QToolButton;

namespace quillora {

class QtCaption : public QWidget {
  Q_OBJECT
 public:
  explicit QtCaption(QWidget* window);

  void SetTitle(const QString& title);
  QString Title() const { return title_; }

  // Shows or takes away the close box (and the window's icon at the left,
  // which goes with it as on the desktop's own title bars).
  void SetCloseBox(bool on);
  // The close box, null while the bar has none.
  QToolButton* CloseBox() const;
  // Where the title is written, in the bar's coordinates: between the icon
  // (or the bar's left edge) and the close box (or the right edge).
  QRect TitleRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QRect IconRect() const;  // empty without a close box
  void PlaceCloseBox();

  QString title_;
  QToolButton* closeBox_ = nullptr;
  bool dragging_ = false;  // moved by hand: the window system would not move it
  QPoint grab_;            // where in the window the drag took hold
};

// Thickness, in pixels, of the double frame that such a window draws round itself.
inline constexpr int kOwnFrameWidth = 4;

}  // namespace quillora
