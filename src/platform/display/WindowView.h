#pragma once
// What the display shows of a window: plain values, copied to the display with
// every command, so that the display never reads the program thread's model.
// Positions and sizes are in dialog units of the window's font (x: average
// character width / 4, y: character height / 8). Texts are UTF-8. Colours are
// 0x00BBGGRR; kNoColor means "inherit / the desktop's default".

#include <cstdint>
#include <string>
#include <vector>

namespace quillora {

inline constexpr int kNoColor = -1;
// A width or height of kAutoSize means the control's natural size.
inline constexpr int kAutoSize = -1;

enum class ControlKind {
  String,          // constant text
  VariableString,  // a value shown through a picture, read-only
  Prompt,          // the label of a field (its '&' letter focuses the next control)
  Entry,           // one-line edit
  Text,            // multi-line edit
  Button,          // push button (ControlView::flat for a flat button)
  Check,           // check box; ControlView::checked is its value
  Radio,
  Option,          // a group of radio buttons
  List,            // rows in columns; scrolled by the program (see Display.h)
  Sheet,           // holds tabs; ControlView::selected is the chosen tab's number
  Tab,             // one page of a sheet; its controls name it as parent
  Region,          // an invisible area (a hot spot with a cursor)
  Progress,        // progress bar: rangeLow..rangeHigh, value
  Spin,            // spin box: rangeLow..rangeHigh, text is the value
  Combo,           // editable combination box
  DropCombo,       // drop-down combination box; items, selected (1-based)
  DropList,        // drop-down list (no editing); items, selected
  Group,           // a frame with a caption
  Panel,
  Image,           // shows ControlView::icon (a picture file)
  Line,
  Box,
  Menu,            // a drop-down menu of the menu bar (parent 0) or a sub-menu
  MenuItem,        // an item; parent is its Menu, or 0 for an item on the bar itself
  Separator,       // a menu separator
  ToolBar,         // a tool bar; its controls name it as parent
  ScrollBar,       // a scroll bar (hScroll: horizontal), rangeLow..rangeHigh, value its position,
                   // pageStep what one page of it moves; the user's moves come as EVENT:Accepted
};

enum class Justify { Left, Right, Center, Decimal };

struct FontSpec {
  std::string face;  // as the description names it; the display maps faces it lacks
  int points = 0;    // 0: the window's font size
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int color = kNoColor;
};

struct DialogRect {
  int x = 0;
  int y = 0;
  int width = kAutoSize;
  int height = kAutoSize;
  friend bool operator==(const DialogRect&, const DialogRect&) = default;
};

struct ListColumn {
  int width = 0;  // dialog units
  Justify justify = Justify::Left;
  int indent = 0;
  std::string header;
  Justify headerJustify = Justify::Left;
  bool resizable = false;
  bool rightBorder = false;
  bool hasIcon = false;  // cells of this column may show an icon of the list's icon list
};

struct ListCell {
  std::string text;
  int icon = 0;  // 1-based index into ControlView::iconList; 0 none
  int textColor = kNoColor;
  int backColor = kNoColor;
};

struct ListRow {
  std::vector<ListCell> cells;
};

// One control as shown. A command always carries a control's whole state.
struct ControlView {
  int number = 0;          // the control's number in its window (unique, > 0)
  std::string label;       // "?SNO:TOPIC", "?INSERT:3", ...; may be empty
  ControlKind kind = ControlKind::String;
  int parent = 0;          // containing Tab, Sheet (for a Tab), Menu, ToolBar, Option or Group; 0 = window
  DialogRect rect;
  std::string text;        // caption or value as shown
  FontSpec font;           // face empty: the window's font
  int textColor = kNoColor;
  int backColor = kNoColor;
  bool hidden = false;
  bool disabled = false;
  bool readOnly = false;
  bool flat = false;        // flat button
  bool isDefault = false;   // the window's default button (Enter presses it)
  bool isCancel = false;    // the window's cancel button (Escape presses it)
  bool immediate = false;   // an entry posts EVENT:NewSelection on every change of its text
  bool iconLeft = false;    // the button's icon stands left of its text
  Justify justify = Justify::Left;
  bool hScroll = false;     // a ScrollBar with hScroll lies across; else it stands upright
  bool vScroll = false;
  std::string icon;         // image name ("brevin.ico", "~brevin.ico"), or a built-in "*help", "*ok", ...
  std::string cursor;       // cursor name shown over the control ("~hand.cur"); empty = default
  std::string tip;
  std::string helpId;       // the help id of the control (display may ignore it)
  std::string message;      // status-bar message while the control has the focus
  std::string standardAction;  // "close", "help", "printsetup", "copy", "cut", "paste"; empty none
  int maxLength = 0;        // characters an entry takes; 0 no limit
  bool checked = false;     // Check value; a checked MenuItem shows its check mark
  bool checkItem = false;   // a MenuItem that can carry a check mark
  int selected = 0;         // List: highlighted row (1-based, 0 none); Sheet: chosen tab's number;
                            // DropCombo/DropList: chosen item (1-based)
  int rangeLow = 0;         // Progress, Spin, ScrollBar
  int rangeHigh = 100;
  int value = 0;            // Progress, ScrollBar
  int pageStep = 1;         // ScrollBar: what a click beside the thumb moves (also the thumb's share)
  std::vector<std::string> items;  // DropCombo, DropList, Combo
  // List only:
  std::vector<ListColumn> columns;
  std::vector<ListRow> rows;           // exactly the rows to show, top row first
  std::vector<std::string> iconList;   // the images cells refer to by number
  int thumb = 0;                       // vertical scroll thumb, 0..100
  std::vector<std::string> dropIds;    // drag-and-drop identifiers it accepts
  // Keys whose presses are posted as EVENT:AlertKey while this control has the
  // focus (the list's typing keys, the recall key in an entry); the control
  // does not see them itself.
  std::vector<int> alertKeys;
};

enum class WindowState { Normal, Maximized, Minimized };

// Where a window is: position on the screen and size, in its dialog units.
// The size is the client area that the controls are placed in: the menu bar
// above it and the status bar below it are outside, so a control at y = 0
// lies right below the menu bar and one ending at `height` right above the
// status bar.
struct WindowGeometry {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  WindowState state = WindowState::Normal;
  friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The window itself, without its controls.
struct WindowProperties {
  int id = 0;          // unique in the process for the window's life; the events' Event::window
  int thread = 0;      // the program thread that owns it; only that thread's newest
                       // open window takes input, the thread's older ones are disabled
  std::string title;
  WindowGeometry geometry;   // x, y ignored while `centered` holds and the window was never moved
  bool centered = false;
  int minWidth = 0;          // 0: no minimum
  int minHeight = 0;
  int maxWidth = 0;          // 0: no maximum
  int maxHeight = 0;
  FontSpec font;
  int textColor = kNoColor;
  int backColor = kNoColor;  // kNoColor: the standard grey dialog background
  std::string icon;
  std::string wallpaper;     // background picture ("notepad.bmp"); empty none
  std::string cursor;        // cursor over the whole window ("*wait" for busy); empty default
  bool resizable = false;
  bool systemMenu = true;    // includes the close box
  bool maximizeBox = false;
  bool doubleFrame = false;
  // Escape does what the close box does (for a window without a cancel button).
  bool escapeCloses = false;
  std::vector<int> statusWidths;       // status bar parts; empty: no status bar
  std::vector<std::string> statusTexts;
  std::vector<int> alertKeys;          // key codes whose presses are posted as EVENT:AlertKey
  // UpdateWindow only: true when the program changed `geometry`, which the
  // window then takes; false leaves the window where it is (the user may have
  // moved or resized it since).
  bool placeWindow = false;
};

struct WindowView {
  WindowProperties window;
  std::vector<ControlView> controls;  // in control order; containers before their contents
};

// The face to draw with for a face the description names: faces this desktop
// lacks map to their metric twins ("MS Sans Serif", "Arial" -> "Liberation
// Sans", "Times New Roman" -> "Liberation Serif", "Courier New" -> "Liberation
// Mono"); other faces come back unchanged.
std::string DesktopFontFace(const std::string& face);

// The view of the control numbered `number`, or null.
const ControlView* FindControl(const WindowView& view, int number);
ControlView* FindControl(WindowView& view, int number);

}  // namespace quillora
