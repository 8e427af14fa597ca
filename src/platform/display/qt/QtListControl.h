#pragma once
// The list control: shows exactly the rows the program sends, in columns,
// with a highlighted row. It has no scrolling of its own: the arrow keys past
// the first or last row shown, PgUp/PgDn, Ctrl+Home/End, the wheel and the
// scroll bar become the list events of Display.h, and the scroll bar's thumb
// stands where the program puts it (0..100). GUI thread only.

#include <QWidget>
#include <functional>

#include "platform/display/WindowView.h"
#include "platform/event/Event.h"

class QScrollBar;

namespace quillora {

class ImageStore;

class QtListControl : public QWidget {
  Q_OBJECT
 public:
  // `post` takes the events of the list (Event::window and control are filled
  // in by the caller). `dluX` converts dialog units across to pixels.
  QtListControl(ImageStore& images, std::function<int(int)> dluX, std::function<void(Event)> post,
                QWidget* parent);

  // Takes the list's whole state as the program sent it.
  void SetView(const ControlView& view);

  // Whole rows that fit at the present size (at least 1).
  int VisibleRows() const;

  // The highlighted row (1-based; 0 none) and the rows, as shown now.
  int Highlighted() const { return view_.selected; }
  const std::vector<ListRow>& Rows() const { return view_.rows; }
  // Where row `row` (1-based) of those shown is drawn; empty when it is not.
  QRect ShownRowRect(int row) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;  // right button: EVENT:MouseUp
  void wheelEvent(QWheelEvent* event) override;

 private:
  int RowHeight() const;
  int HeaderHeight() const;
  QRect RowsArea() const;  // where rows are drawn
  int RowAt(QPoint point) const;  // 1-based among the rows shown, 0 none
  int ColumnsWidth() const;
  void Highlight(int row, int keyCode);
  void Send(int code, std::int64_t data = 0, int keyCode = 0);
  void PlaceScrollBars();
  void OnVerticalAction(int action);
  void DrawHeader(class QPainter& painter);

  ImageStore& images_;
  std::function<int(int)> dluX_;
  std::function<void(Event)> post_;
  ControlView view_;
  QScrollBar* vertical_;
  QScrollBar* horizontal_;
  int wheelRest_ = 0;  // wheel angle not yet turned into events
};

}  // namespace quillora
