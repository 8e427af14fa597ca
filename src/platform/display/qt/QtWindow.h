#pragma once
// One program window on the screen, built from its WindowView and kept in
// step with the commands that follow. Controls are placed in dialog units of
// the window's font; user input is posted to the owning thread's queue as the
// events of Display.h. The close box only posts EVENT:CloseWindow: the window
// goes when its program thread closes it. A window of a fixed size without a
// maximize box draws its own caption (with a close box when it has a system
// menu) and double frame instead of the window manager's. GUI thread only.

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/display/WindowView.h"
#include "platform/event/Event.h"
#include "platform/event/KeyCode.h"

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;

namespace quillora {

class EventQueue;
class ImageStore;
class QtCanvas;
class QtCaption;
class QtPrinterSetup;
class QtTypeAhead;

class QtWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window (not yet shown). `parent` is the thread's window it
  // stands on, or null.
  QtWindow(const WindowView& view, std::shared_ptr<EventQueue> events, ImageStore& images, QWidget* parent);
  ~QtWindow() override;

  int Id() const { return view_.window.id; }
  int Thread() const { return view_.window.thread; }
  const WindowView& View() const { return view_; }

  // The printer set-up that "printsetup" items and buttons start (not owned;
  // null: they do nothing).
  void SetPrinterSetup(QtPrinterSetup* setup) { printerSetup_ = setup; }
  // What holds the keys typed while the program deals with a request made
  // here (not owned; null: the keys are not held).
  void SetTypeAhead(QtTypeAhead* typeAhead) { typeAhead_ = typeAhead; }
  // The queue the window's events go to.
  const std::shared_ptr<EventQueue>& Events() const { return events_; }

  // Shows the window where its properties put it.
  void Open();
  void ApplyWindow(const WindowProperties& properties);
  void ApplyControl(const ControlView& control);
  void RemoveControl(int number);
  void FocusControl(int number);
  int VisibleListRows(int number) const;
  WindowGeometry Geometry() const;

  // The widget showing control `number` (null for menu items and unknown numbers).
  QWidget* ControlWidget(int number) const;
  // The control number a widget (or a widget inside it) shows, 0 for none.
  int ControlOf(const QWidget* widget) const;
  // The control as last shown (null for unknown numbers).
  const ControlView* ShownControl(int number) const;

  // A key pressed in the window (`keyCode` 0 for a key without a code of its
  // own, `typed` the character it types, if any): true when it was an
  // alerted key (then posted as EVENT:AlertKey and taken). A key that types a
  // printable character is posted as KeyCode::TypedCharacter, with the
  // character, where that code is alerted.
  bool TakeAlertKey(int keyCode, const QString& typed);
  // The keyboard focus moved to `widget` in this window.
  void FocusArrived(QWidget* widget);
  // Posts EVENT:Accepted for the focused entry, text, combo or spin when its
  // text was changed and not yet accepted, as leaving it would; the focus
  // stays where it is.
  void AcceptFocusedEdit();

  // Dialog units of the window's font to pixels and back.
  int PixelsX(int dlu) const;
  int PixelsY(int dlu) const;
  int UnitsX(int pixels) const;
  int UnitsY(int pixels) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Shown {
    ControlView view;
    QPointer<QWidget> widget;    // null for menus and menu items
    QPointer<QAction> action;    // menu items, menus, separators
    QPointer<QMenu> menu;        // a Menu's own menu
    std::string baseline;        // an entry's text as last sent or accepted
  };

  // Brings back the window standing on this one, if any: raised, and restored
  // if the user had minimized it.
  void BringBackWindowAbove();
  void Post(Event event);
  void PostControl(int code, int control, std::int64_t data = 0, std::string text = {}, int keyCode = 0);
  void ApplyFont();
  void ApplyGeometry(bool firstTime);
  void FitCanvas();  // the canvas at the size the properties give it
  void ApplySizeLimits();  // the smallest and largest size the user may give it
  // The window manager's frame around the client area, as far as known.
  QMargins FrameMargins() const;
  // The part of the screen the window opens on that its client area may
  // take: the screen's work area less the frame.
  QRect ScreenRoom() const;
  // The canvas at the size the properties give it; a resizable window's no
  // larger than the screen's room less the window's `bars` around the canvas
  // (a stored size may come from a larger screen or a hand-edited file).
  QSize CanvasTarget(QSize bars) const;
  // `at` moved as little as needed for the window to lie whole in the room.
  QPoint InRoom(QPoint at) const;
  void ApplyStatusBar();
  void PlaceCaption();  // the window's own caption across its top, inside its frame
  void Build(Shown& shown);
  void BuildMenu(Shown& shown);
  void Update(Shown& shown);

  // How one kind of control is shown (QtWindowControls.cpp): `build` makes
  // its widget on the parent given and connects what the user does with it;
  // `update` brings the widget up to date with the control's view once the
  // window has given it its font, colours, tip and cursor (the alignment is
  // the control's justification); `placed` finishes it once placed. An
  // adapter without `update` or `placed` has nothing to do there.
  struct ControlAdapter {
    QWidget* (QtWindow::*build)(Shown& shown, QWidget* parent) = nullptr;
    void (QtWindow::*update)(Shown& shown, Qt::Alignment justify) = nullptr;
    void (QtWindow::*placed)(Shown& shown) = nullptr;
  };
  // The adapter of `kind`; null for menus, menu items and separators.
  static const ControlAdapter* AdapterFor(ControlKind kind);
  QWidget* BuildLabel(Shown& shown, QWidget* parent);
  void UpdateLabel(Shown& shown, Qt::Alignment justify);
  QWidget* BuildEntry(Shown& shown, QWidget* parent);
  void UpdateEntry(Shown& shown, Qt::Alignment justify);
  QWidget* BuildText(Shown& shown, QWidget* parent);
  void UpdateText(Shown& shown, Qt::Alignment justify);
  QWidget* BuildButton(Shown& shown, QWidget* parent);
  void UpdateButton(Shown& shown, Qt::Alignment justify);
  void PlaceButton(Shown& shown);
  QWidget* BuildCheck(Shown& shown, QWidget* parent);
  QWidget* BuildRadio(Shown& shown, QWidget* parent);
  void UpdateCheck(Shown& shown, Qt::Alignment justify);
  QWidget* BuildGroup(Shown& shown, QWidget* parent);
  void UpdateGroup(Shown& shown, Qt::Alignment justify);
  QWidget* BuildList(Shown& shown, QWidget* parent);
  void UpdateList(Shown& shown, Qt::Alignment justify);
  QWidget* BuildSheet(Shown& shown, QWidget* parent);
  // A tab's widget is a page of its sheet, which BuildTab sets; it returns null.
  QWidget* BuildTab(Shown& shown, QWidget* parent);
  void UpdateTab(Shown& shown);
  QWidget* BuildRegion(Shown& shown, QWidget* parent);
  QWidget* BuildProgress(Shown& shown, QWidget* parent);
  void UpdateProgress(Shown& shown, Qt::Alignment justify);
  QWidget* BuildSpin(Shown& shown, QWidget* parent);
  void UpdateSpin(Shown& shown, Qt::Alignment justify);
  QWidget* BuildCombo(Shown& shown, QWidget* parent);
  void UpdateCombo(Shown& shown, Qt::Alignment justify);
  QWidget* BuildPanel(Shown& shown, QWidget* parent);
  QWidget* BuildBox(Shown& shown, QWidget* parent);
  void UpdateFrame(Shown& shown, Qt::Alignment justify);
  QWidget* BuildImage(Shown& shown, QWidget* parent);
  void UpdateImage(Shown& shown, Qt::Alignment justify);
  QWidget* BuildLine(Shown& shown, QWidget* parent);
  QWidget* BuildScrollBar(Shown& shown, QWidget* parent);
  void UpdateScrollBar(Shown& shown, Qt::Alignment justify);
  QWidget* BuildToolBar(Shown& shown, QWidget* parent);

  void UpdateMenu(Shown& shown);
  void Place(Shown& shown);
  void Arrange();  // visibility and enabling of every control from its parents
  void KeepBarsOnTop();  // tool bars and scroll bars above the client area's other controls
  bool Showing(const ControlView& control) const;
  bool Enabled(const ControlView& control) const;
  QFont FontFor(const FontSpec& spec) const;
  QColor TextColorFor(const ControlView& control) const;
  // The one way a button or menu item is pressed, whether clicked, by its
  // Alt letter, by Enter or Escape, or chosen from a menu: the focused
  // control's typed text is accepted first (not for copy, cut and paste,
  // which work on it), then the press is posted with `keyCode`.
  void Press(Shown& shown, int keyCode = KeyCode::MouseLeft);
  // The one way the window is asked to close (close box, Alt+F4, Escape where
  // the window says so): the typed text first, then EVENT:CloseWindow.
  void RequestClose(int keyCode);
  void Accept(int number, const std::string& text);
  void TabChosen(QTabWidget* sheet, int index);
  void SendSize(int code);
  QSize CanvasPixels(int widthUnits, int heightUnits) const;
  QWidget* Container(const ControlView& control) const;
  Shown* Find(int number);
  const Shown* Find(int number) const;

  WindowView view_;  // as last sent, with the user's tab and row choices
  std::shared_ptr<EventQueue> events_;
  ImageStore& images_;
  QtPrinterSetup* printerSetup_ = nullptr;
  QtTypeAhead* typeAhead_ = nullptr;
  QtCanvas* canvas_;
  std::vector<QLabel*> statusParts_;
  std::map<int, Shown> controls_;
  std::map<int, QButtonGroup*> optionGroups_;
  QFont font_;
  int unitX_ = 1;  // average character width of the window's font, pixels
  int unitY_ = 1;  // character height, pixels
  int focus_ = 0;  // the control that has the focus, as last known
  bool applying_ = false;  // the program's changes in progress: post nothing
  bool userMoved_ = false;
  int programGeometry_ = 0;  // resizes and moves of our own in progress
  QTimer sizedTimer_;        // EVENT:Sized once the user stops resizing
  int pendingSizeCode_ = 0;  // EVENT:Maximized or EVENT:Restored waiting for its size, or 0
  Qt::WindowFlags appliedFlags_;
  QtCaption* caption_ = nullptr;  // the window's own caption, when it draws one
  bool activateWhenShown_ = false;  // opened, to be activated once on the screen
};

}  // namespace quillora
