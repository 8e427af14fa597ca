#pragma once
// A list window's browse: shows the records of one file, through a view in
// one of several sort orders, in a list control that holds only the rows it
// shows; follows scrolling, the thumb, keys and locators; runs the window's
// form for insert, change, delete and view and its report for the
// highlighted record; applies a query; refills the list after each of these.
// A component of its window: it takes the window's events after the
// window's own handlers. Belongs to the window's thread.
//
// The file is reached through a RecordView and its RecordFile (record
// buffer and layout); a window whose file has a file manager overrides
// BrowsePrimeRecord to prime new records through it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/PopupMenu.h"
#include "framework/ViewManager.h"
#include "framework/WindowComponent.h"
#include "platform/base/Date.h"
#include "platform/picture/Picture.h"
#include "platform/store/RecordView.h"
#include "platform/store/ViewPosition.h"
#include "platform/thread/ProcedureRequest.h"

namespace quillora {

class FileManager;
class KeyLocator;
class QueryByExample;
class Window;
class WindowController;

// One visible row: the raw bytes of each mapped record field, in pair order,
// the icon shown in each pair's cell and the row's place in the view.
struct BrowseRow {
  // Per column pair: a text field's text without its trailing blanks, a
  // date field's stored bytes.
  std::vector<std::string> fields;
  std::vector<int> icons;
  ViewPosition VIEWPOSITION;  // where the row stands in the view's order
  bool MARK = false;
};

// A column pair: a record field and the list column that shows it.
struct BrowseColumn {
  std::size_t field = 0;
  int column = 0;                  // the list column showing it (1 = first); 0: not shown
  std::optional<Picture> picture;  // how the cell shows the field; none: its text
};

// Directions of BrowseLoadRows.
inline constexpr int FillBackward = 1;
inline constexpr int FillForward = 2;

// Keys the browse answers on its list.
namespace BrowseKey {
inline constexpr int Backspace = 0x08;
inline constexpr int Space = 0x20;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int ContextMenu = 0x5D;
}  // namespace BrowseKey

class BrowseManager : public ViewManager, public WindowComponent {
 public:
  BrowseManager() = default;
  ~BrowseManager() override = default;
  BrowseManager(const BrowseManager&) = delete;
  BrowseManager& operator=(const BrowseManager&) = delete;

  // --- Members ---
  WindowController* WINDOW = nullptr;
  std::vector<BrowseRow> LISTQUEUE;   // the rows shown, top first
  int ILC = 0;                        // the list control
  std::vector<BrowseColumn> FIELDS;   // column pairs, in the order added
  std::int32_t CURRENTCHOICE = 0;     // highlighted row, 1 = top
  std::int32_t LASTCHOICE = 0;
  std::int32_t PREVCHOICE = 0;
  std::int32_t LASTITEMS = 0;         // rows the list control shows
  std::int32_t ITEMSTOFILL = 0;
  std::int32_t CURRENTEVENT = 0;
  bool LOADED = false;
  bool LOADPENDING = false;
  bool NEEDREFRESH = false;
  bool RETAINROW = false;
  bool USEMRP = false;
  bool HASTHUMB = false;
  std::int32_t INSERTCONTROL = 0, CHANGECONTROL = 0, DELETECONTROL = 0, VIEWCONTROL = 0;
  std::int32_t PRINTCONTROL = 0, QUERYCONTROL = 0, TOOLCONTROL = 0, SELECTCONTROL = 0;
  bool HIDESELECT = false;
  bool SELECTING = false;
  std::int32_t ASKPROCEDURE = 0;
  std::uint16_t PRINTPROCEDURE = 0;
  QueryByExample* QUERY = nullptr;
  PopupMenu POPUP;
  bool USEPOPUP = false;
  bool EDITVIAPOPUP = false;

  // --- Set-up, in this order ---
  // Turns USEMRP and RETAINROW on, binds the view and the window, adds the
  // browse to the window's components. Requires: all outlive the browse.
  void BrowseInit(int listControl, RecordView& view, RecordFile& file, const NameScope& scope,
                  WindowController& window);
  // Appends a sort order over the key `key` (index in the file's layout);
  // returns its number.
  int BrowseDefineOrder(KeyScale* step, std::optional<std::size_t> key);
  // Gives the order defined last its locator and binds it (entry `control`, 0 none).
  void BrowseAttachLocator(KeyLocator& locator, int control);
  // Adds a column pair: record field `field` shown in list column `column`
  // (0: kept in the row, not shown) through `picture` (blank: the field's text).
  void BrowseMapColumn(std::size_t field, int column, std::string_view picture = {});

  // --- Operations a window may override ---
  // Reads ITEMSTOFILL rows in `direction`; returns the rows read, -1 after a
  // read failure (message 1 shown, the window closing).
  virtual int BrowseLoadRows(int direction);
  // Picks the order and selects it; the base keeps the current order.
  virtual void BrowseReapplyOrder(bool force);
  // Copies the column pairs of the record buffer into the row and stores its position.
  virtual void BrowseFillRow(BrowseRow& row);
  // Prepares an empty record for an insert; false: no form runs. The base
  // clears the record buffer.
  virtual bool BrowsePrimeRecord();

  // Makes `order` current and refills as needed; true when the order changed.
  bool BrowseSelectOrder(int order, bool force);
  // Reads the highlighted record again into the record buffer; on failure
  // shows message 9, refills around the failed place and returns false.
  bool BrowseFetchHighlighted();
  // Applies the query (button or popup choice).
  void BrowseApplyQuery();
  // With USEPOPUP: shows the popup (at the mouse, or at the list) and takes
  // the item chosen, if any. Blocks while the menu is shown.
  void BrowseShowPopup(bool atMouse);
  // A popup item was chosen: its control gets its event.
  void BrowseTakePopupChoice(std::string_view item);
  // Builds the popup items (the window's key set-up calls it through ArmKeys).
  void BrowseBuildPopup();
  // The list control's current thumb position (0..100).
  int Thumb() const { return thumb_; }
  Window* OwnerWindow() const { return window_; }

  // --- WindowComponent ---
  Severity TakeEvent(const Event& event) override;
  void Reset(bool force) override { BrowseReapplyOrder(force); }
  void UpdateWindow() override;
  void ArmKeys() override;
  void Kill() override;

 protected:
  // Refills: in place (from the former top row) and around the record at
  // which the view now stands.
  void RefillInPlace();
  void RefillAround();
  // Positions the view at the record buffer's first `components` order
  // values and refills around it; a place the view refuses (the buffer holds
  // a date it cannot compare) is reported as a failed read.
  void RefillAtBuffer(std::size_t components);
  void AfterRefill();
  void CopyBack();
  void ShowRows();
  void UpdateButtons();
  void SetStepLimits();
  // Runs the window's form with `request` and refills after its response:
  // an added or changed record is highlighted where it now stands.
  void RunForm(Request request);
  // After a completed insert or change: the record the form wrote, read into
  // the buffer; its row, or none when it is no longer stored.
  std::optional<RowId> ReadBackWritten(FileManager* manager);
  void Scroll(int code, std::int64_t data);
  void LocatorKey(int keyCode);
  void LocatorEntryAccepted();
  void ResetLocatorText();

 private:
  int ReadOne(int direction);
  void ViewFailed(const Status& s);
  void AddRow(int direction);
  // Empties the list, keeping its rows' storage for the rows read next.
  void ClearQueue();
  void SpareRow(BrowseRow&& row);
  int LoadFrom(int direction, int count);
  std::optional<ViewPosition> RowPosition(int index) const;
  bool ButtonEnabled(int control) const;
  void Press(int control);

  // The list's events, each taken by its own handler.
  void TakeListEvent(const Event& event);
  void ListScrolled(const Event& event);
  void ListRowHighlighted(const Event& event);
  void ListRowAccepted(const Event& event);
  void ListMouseReleased(const Event& event);
  void ListKeyPressed(const Event& event);
  // A press of one of the browse's buttons or of its locator entry.
  void TakeButtonPress(int control);
  // Print: runs the print procedure for the highlighted row, if there is one.
  void PrintHighlighted();
  // The Query button: applies a query asked for now, not a saved one from the popup.
  void QueryAfresh();

  // What the step object's limits were last read for: the order, its order
  // text and filter, the day (a filter may name today) and the file's mark.
  struct LimitsRead {
    int order = 0;
    std::string signature;
    std::string filter;
    DayNumber today = 0;
    FileStamp stamp;
    bool operator==(const LimitsRead&) const = default;
  };
  std::optional<LimitsRead> limitsRead_;

  std::vector<BrowseRow> spareRows_;  // rows dropped from the list, to be filled again (at most LASTITEMS)

  Window* window_ = nullptr;
  int thumb_ = 0;
  bool reachedTop_ = false;
  bool reachedBottom_ = false;
  std::string pendingPopupItem_;
  std::string savedBuffer_;  // while selecting: the record buffer as it was
};

}  // namespace quillora
