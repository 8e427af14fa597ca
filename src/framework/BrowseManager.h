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
  ViewPosition position;  // where the row stands in the view's order
};

// A column pair: a record field and the list column that shows it.
struct BrowseColumn {
  std::size_t field = 0;
  int column = 0;                  // the list column showing it (1 = first); 0: not shown
  std::optional<Picture> picture;  // how the cell shows the field; none: its text
};

// Which way a fill reads the view: Backward toward the start of the order,
// adding rows above the list; Forward toward its end, adding rows below.
enum class FillDirection { Backward, Forward };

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

  // --- What the list shows ---
  // The rows shown, top first.
  const std::vector<BrowseRow>& Rows() const { return rows_; }
  // The highlighted row, 1 = top; 0 when the list is empty.
  int HighlightedRow() const { return highlighted_; }
  // How many rows the list control shows.
  int VisibleRows() const { return visibleRows_; }
  // Empties the list; the next reset fills it afresh.
  void ClearRows() {
    rows_.clear();
    highlighted_ = 0;
  }

  // --- Set-up, in this order ---
  // Turns read-ahead of a page and keeping the highlighted row on, binds the
  // view and the window, adds the browse to the window's components.
  // Requires: all outlive the browse.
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
  // The buttons that run the window's form for insert, change and delete; 0 for none.
  void SetFormButtons(int insert, int change, int remove) {
    insertButton_ = insert;
    changeButton_ = change;
    deleteButton_ = remove;
  }
  // The Select button, shown only while the list is selecting when `hiddenOtherwise`.
  void SetSelectButton(int control, bool hiddenOtherwise) {
    selectButton_ = control;
    hideSelectButton_ = hiddenOtherwise;
  }
  // The procedure the form buttons run.
  void SetFormProcedure(int procedure) { formProcedure_ = procedure; }
  // The Print button and the procedure it runs for the highlighted row.
  void SetPrintProcedure(int printButton, std::uint16_t procedure) {
    printButton_ = printButton;
    printProcedure_ = procedure;
  }
  // The Query button and the query it asks for (not owned; it outlives the browse).
  void SetQuery(int queryButton, QueryByExample& query) {
    queryButton_ = queryButton;
    query_ = &query;
  }
  // A right click (or the context menu key) shows the popup menu.
  void SetPopupShown(bool on) { popupShown_ = on; }
  // The popup offers the form buttons' actions as its items.
  void SetFormItemsInPopup(bool on) { formItemsInPopup_ = on; }

  // --- Operations a window may override ---
  // Reads a page of rows in `direction`; returns the rows read, -1 after a
  // read failure (MessageId::RecordRetrievalError shown, the window closing).
  virtual int BrowseLoadRows(FillDirection direction);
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
  // shows MessageId::ChangedOrDeletedByAnotherStation, refills around the
  // failed place and returns false.
  bool BrowseFetchHighlighted();
  // Makes the indexes the list's orders and filters want and the file lacks
  // (a file written by an older version or another program), once, when the
  // file is open for writing, with a progress window while they are made;
  // nothing otherwise. A file where one cannot be made is read without it
  // (the error stays the last error).
  void BrowseMakeIndexes();
  // Applies the query (button or popup choice).
  void BrowseApplyQuery();
  // Applies the query's filter to the current order and refills the list,
  // as OK in the query dialog does. A search the user stops (SearchWatch)
  // leaves the order's filters, the rows and the highlight as they were.
  void BrowseApplyQueryFilter();
  // When the popup is shown: shows it (at the mouse, or at the list) and takes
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
  // After the window's controls were laid out for a new size: true when the
  // list now shows another number of rows than it holds, so that the reset
  // refills it.
  bool ResetRequired() override;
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
  // Puts one typed character (Windows-1252) to the current order's locator.
  void LocatorCharacter(char character);
  void LocatorEntryAccepted();
  void ResetLocatorText();

 private:
  // Applies the current order to the view; a failure is recorded and shown
  // as "View Open Error".
  void ApplyOrderOrSay();
  int ReadOne(FillDirection direction);
  void ViewFailed(const Status& s);
  void AddRow(FillDirection direction);
  // Empties the list, keeping its rows' storage for the rows read next.
  void ClearQueue();
  void SpareRow(BrowseRow&& row);
  int LoadFrom(FillDirection direction, int count);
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

  std::vector<BrowseRow> spareRows_;  // rows dropped from the list, to be filled again (at most a page)

  WindowController* controller_ = nullptr;
  std::vector<BrowseRow> rows_;         // the rows shown, top first
  std::vector<BrowseRow> stopRows_;     // the rows shown before a query search (the first
  std::size_t stopRowCount_ = 0;        // stopRowCount_), put back when it is stopped
  int listControl_ = 0;
  std::vector<BrowseColumn> columns_;   // column pairs, in the order added
  int highlighted_ = 0;                 // highlighted row, 1 = top
  int visibleRows_ = 0;                 // rows the list control shows
  int rowsToFill_ = 0;                  // rows the next load reads
  bool filled_ = false;                 // the list has been filled once
  bool fillPending_ = false;            // a fill waits for the window to be shown
  bool laidOut_ = false;                // the window's controls were laid out since the last look at the rows
  bool keepHighlightedRow_ = false;     // a refill in place keeps the highlighted row
  bool readAheadPage_ = false;          // the view reads ahead the rows a load takes
  bool hasScrollBar_ = false;
  int insertButton_ = 0, changeButton_ = 0, deleteButton_ = 0, viewButton_ = 0;
  int printButton_ = 0, queryButton_ = 0, selectButton_ = 0;
  bool hideSelectButton_ = false;
  bool selecting_ = false;              // the window was called to select a record
  int formProcedure_ = 0;
  std::uint16_t printProcedure_ = 0;
  QueryByExample* query_ = nullptr;     // not owned
  PopupMenu popup_;
  bool popupShown_ = false;
  bool formItemsInPopup_ = false;

  Window* window_ = nullptr;
  int thumb_ = 0;
  bool reachedTop_ = false;
  bool reachedBottom_ = false;
  std::string pendingPopupItem_;
  bool searching_ = false;  // a query is being applied under a SearchWatch
  std::string savedBuffer_;  // while selecting: the record buffer as it was
};

}  // namespace quillora
