#pragma once
// Query by example: the query items of a list window (an expression over the
// list's file with a title and a picture), their limits, the filter text they
// make, the saved queries in the settings file and the saved-query items of
// the list's popup menu. The dialog in which the user edits the limits is
// QueryDialog. Belongs to the list window's thread; the settings store it
// uses is shared and locks itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillora {

class ErrorReporter;
class PopupMenu;
class QueryByExample;
class SettingsStore;

// The window in which the user edits a query's limits (QueryDialog): the
// query knows its dialog only through this, so that the two need not include
// each other.
class QueryEditor {
 public:
  virtual ~QueryEditor() = default;
  // The query whose limits the dialog edits; QueryInit links it.
  virtual void SetQuery(QueryByExample* query) = 0;
  // Runs the dialog until it closes: QueryDialogOk after OK (or C&lear),
  // QueryNothing otherwise.
  virtual int QueryDialogRun(bool useLast) = 0;
};

// One query item, fields in this order.
struct QueryItem {
  std::string expression;  // upper case: "UPPER(SNO:TOPIC)"
  std::string title;       // shown in the dialog: "1: Topic"
  std::string picture;     // without "@", "s"/"n" turned to "S"/"N"; "S255" when none
  std::string low;         // ">=" value, or blank
  std::string middle;      // "=" / "<>" value, "*" value (Contains), value "*" (Begins), or blank
  std::string high;        // "<=" value, or blank
  bool forceEditPicture = false;  // values are edited and shown in the item's picture
};

// One criteria row: the item's title, the operator as shown ("Contains",
// "Begins", "NOT =", "=", "<=", ">="), the value (a leading "^" marks it as
// compared without regard to case) and the item's picture.
struct QueryCriterion {
  std::string title;
  std::string op;
  std::string value;
  std::string picture;
  bool operator==(const QueryCriterion&) const = default;
};

// A saved-query item of the popup: the query's name and the popup item's name.
struct QueryPopupEntry {
  std::string query;
  std::string item;
};

inline constexpr const char* kQueryOperators[] = {"Contains", "Begins", "NOT =", "=", "<=", ">="};
inline constexpr std::string_view kLastQueryName = "tsMRU";
inline constexpr std::string_view kQueryKind = "Query";
inline constexpr std::size_t kQueryFilterMax = 4999;
// What QueryRunDialog returns.
inline constexpr int QueryNothing = 0;
inline constexpr int QueryPopupChosen = 1;
inline constexpr int QueryDialogOk = 5;
// The names of the popup items this query adds to a list's popup menu: a
// separator, then a "View" sub-menu with the saved queries (or a greyed
// "Empty") and "Clear".
inline constexpr std::string_view kQueryPopupSeparator = "QbeSeparator";
inline constexpr std::string_view kQueryPopupSubmenu = "QbeView";
inline constexpr std::string_view kQueryPopupClear = "QbeClear";
inline constexpr std::string_view kQueryPopupEmpty = "QbeEmpty";

class QueryByExample {
 public:
  QueryByExample() = default;
  // Writes a last query still waiting to be kept (QueryKeepAsLast).
  virtual ~QueryByExample();
  QueryByExample(const QueryByExample&) = delete;
  QueryByExample& operator=(const QueryByExample&) = delete;

  // The reporter messages go to; none: no messages.
  ErrorReporter* Errors() const { return errors_; }
  const std::vector<QueryItem>& Items() const { return items_; }
  // The family the saved queries and the dialog's place are kept under.
  const std::string& Family() const { return family_; }
  // Whether there is a settings store to keep saved queries in.
  bool KeepsSavedQueries() const { return settings_ != nullptr; }
  // The saved-query items QueryBuildPopup last added to the popup.
  const std::vector<QueryPopupEntry>& PopupEntries() const { return popupEntries_; }
  // Lets QueryBuildPopup add the saved-query items, with these icons.
  void ShowSavedQueriesInPopup(std::string itemIcon = {}, std::string menuIcon = {}) {
    popupShowsSaved_ = true;
    savedItemIcon_ = std::move(itemIcon);
    savedMenuIcon_ = std::move(menuIcon);
  }
  // The saved query just chosen from the popup ("C&lear" for the empty
  // query), blank when none is waiting to be applied.
  const std::string& ChosenQuery() const { return chosenQuery_; }
  void ForgetChosenQuery() { chosenQuery_.clear(); }

  // Links the query and its dialog; empties the items and the popup list.
  void QueryInit(QueryEditor* dialog, SettingsStore* settings, ErrorReporter* errors, std::string_view family);

  // Appends an item: the expression upper-cased, the picture as QueryItem says.
  void QueryDefineField(std::string_view expression, std::string_view title, std::string_view picture,
                        bool forceEditPicture);

  // Blanks the limits of the item whose expression (case ignored) or title is
  // `name`, or of every item with `all`.
  void QueryClearLimits(std::string_view name, bool all);

  // QueryPopupChosen at once when a saved query was chosen from the popup; otherwise clears
  // every limit unless `useLast`, runs the dialog and gives QueryDialogOk for
  // OK, QueryNothing for a cancel (or no dialog). Requires: the list window's thread.
  virtual int QueryRunDialog(bool useLast);

  // The criteria the limits give, item by item (low, middle, high).
  std::vector<QueryCriterion> QueryCriteria() const;
  // Turns criteria rows into limits: every limit cleared first; a later row of
  // the same kind for an item replaces an earlier one. Rows naming no item are skipped.
  void QuerySetCriteria(const std::vector<QueryCriterion>& rows);
  // The filter text of the current limits (blank for none), at most 4999 characters.
  std::string QueryFilterText() const;

  // --- Saved queries (nothing without a settings store) ---
  // Writes the limits of every item under `name` and lists the name.
  void QuerySave(std::string_view name);
  // Writes the limits that `rows` give (QuerySetCriteria) under `name` and
  // lists the name; the query's own limits stay as they are.
  void QuerySave(std::string_view name, const std::vector<QueryCriterion>& rows);
  // The limits as they are now are to be kept as "tsMRU": written by
  // QueryKeepLastNow, so that a list shows what the query found before the
  // settings file is written (a durable write, about a millisecond). One
  // still waiting is written first.
  void QueryKeepAsLast();
  // Writes the limits QueryKeepAsLast took as "tsMRU"; nothing when none wait.
  void QueryKeepLastNow();
  // Clears every limit, then sets those stored under `name`;
  // MessageId::UnsupportedQbeColumn for a stored expression that is no item's.
  // False when nothing is stored under it.
  bool QueryLoad(std::string_view name);
  // Unlists `name` (its entries stay in the file).
  void QueryDelete(std::string_view name);
  // The family's saved query names except "tsMRU", in list order.
  std::vector<std::string> QuerySavedNames() const;
  bool QueryExists(std::string_view name) const;

  // --- The list's popup menu ---
  // Rebuilds the saved-query items at the end of `popup` (after the query
  // button's item); each sends `selectEvent` to `queryControl`.
  void QueryBuildPopup(PopupMenu& popup, int queryControl, int selectEvent);
  // The popup item `item` was chosen: loads its saved query (or clears every
  // limit when it is none) and keeps it as "tsMRU" (QueryKeepAsLast). True:
  // the query is to be applied.
  bool QueryTakePopupChoice(std::string_view item);

 private:
  QueryItem* FindItem(std::string_view name);
  // The limits as the settings file keeps a query: one line per item.
  using QueryLines = std::vector<std::vector<std::string>>;
  QueryLines Lines() const;
  void SaveLines(std::string_view name, const QueryLines& lines);

  ErrorReporter* errors_ = nullptr;
  std::vector<QueryItem> items_;
  std::string family_;
  SettingsStore* settings_ = nullptr;  // none: no saved queries
  std::optional<QueryLines> lastToKeep_;  // QueryKeepAsLast's limits, not yet written
  std::vector<QueryPopupEntry> popupEntries_;
  bool popupShowsSaved_ = false;
  std::string savedItemIcon_;
  std::string savedMenuIcon_;
  std::string chosenQuery_;
  QueryEditor* dialog_ = nullptr;
};

}  // namespace quillora
