#pragma once
// The caption bar a window draws for itself when the window manager must not
// draw one: a window without a system menu has no close, minimize or maximize
// box, but some window managers put those on every title bar they draw,
// whatever the window asks. The bar shows the window's title in the desktop's
// colours for a caption; dragging it moves the window. GUI thread only.

#include <QString>
#include <QWidget>

namespace quillora {

class QtCaption : public QWidget {
 public:
  explicit QtCaption(QWidget* window);

  void SetTitle(const QString& title);
  QString Title() const { return title_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString title_;
  bool dragging_ = false;  // moved by hand: the window system would not move it
  QPoint grab_;            // where in the window the drag took hold
};

// Thickness, in pixels, of the double frame that such a window draws round itself.
inline constexpr int kOwnFrameWidth = 4;

}  // namespace quillora
