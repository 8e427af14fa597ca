#pragma once
// The view part of a list: its sort orders (key, appended order text, free
// element, step object, locator and filters), the joined filter of the
// current order and the handing of order and filter to the record view.
// Belongs to the list window's thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Status.h"
#include "platform/expr/Expression.h"
#include "platform/store/PushedCondition.h"

namespace quillora {

class KeyLocator;
class KeyScale;
class NameScope;
class RecordFile;
class RecordView;

inline constexpr std::string_view kStandardFilterId = "5 Standard";
inline constexpr std::string_view kQueryFilterId = "9 - QBE";

struct SortOrder {
  std::optional<std::size_t> key;  // the key's index in the file's layout; none: record order
  std::string appended;            // the order text appended to the key's components
  std::optional<std::size_t> freeElement;  // the key's first component (field index)
  KeyScale* step = nullptr;        // not owned
  KeyLocator* locator = nullptr;   // not owned
  std::vector<std::pair<std::string, std::string>> filters;  // (id, text), id descending
  std::string applied;             // the joined filter last handed to the view
  bool dirty = true;               // filters changed since last applied
  // `applied` parsed, and its conditions that the database can test; kept
  // while the joined filter stays the same.
  std::optional<std::string> parsedText;
  Expression parsed;
  std::vector<PushedCondition> pushed;
};

class ViewManager {
 public:
  virtual ~ViewManager() = default;

  // Binds the view and its file; names in filter texts resolve through `scope`.
  // Requires: all three outlive the manager.
  void ViewInit(RecordView& view, RecordFile& file, const NameScope& scope);

  // Appends an order; returns its number (1 = first).
  int ViewAddOrder(std::optional<std::size_t> key, KeyScale* step);
  // On the order defined last: its own filter ("5 Standard" unless `id` is
  // given; a blank text removes the filter) and its appended order text.
  void ViewSetFilter(std::string_view text, std::string_view id = kStandardFilterId);
  void ViewAppendOrder(std::string_view text);
  // Sets or removes (blank text) the filter `id` of order `order`.
  void ViewSetOrderFilter(int order, std::string_view id, std::string_view text);

  // The current order's filters in descending id order: "(" a ")" " AND (" b ")" ...; blank for none.
  std::string ViewJoinedFilter() const;
  // Hands the current order's order text and joined filter to the view (the
  // filter's simple conditions also as pushed conditions). On
  // failure the view keeps the order and reads without filter; the status
  // says what failed (for MessageId::ViewOpenError).
  Status ViewApplyOrder();
  // Makes the indexes that the orders and their filters want and the file
  // lacks (RecordView::MakeIndexes), order by order; `progress` is told
  // before each order's (made, out of total) and at the end. The current
  // order stays current and is handed to the view again at the next
  // ViewApplyOrder. The first store error ends it.
  Status ViewMakeIndexes(const std::function<void(int made, int total)>& progress);
  // Whether ViewMakeIndexes has anything to make.
  bool ViewLacksIndexes();
  // ViewMakeIndexes for the orders `lacking` (OrdersLackingIndexes' answer,
  // so that a caller that asked first does not ask again).
  Status ViewMakeIndexes(const std::vector<int>& lacking, const std::function<void(int made, int total)>& progress);
  // The number of components of the current order (key and appended ones).
  std::size_t ViewOrderComponents() const;

  SortOrder& CurrentOrder() { return orders_[static_cast<std::size_t>(current_ - 1)]; }
  const SortOrder& CurrentOrder() const { return orders_[static_cast<std::size_t>(current_ - 1)]; }
  int CurrentOrderNumber() const { return current_; }
  std::vector<SortOrder>& Orders() { return orders_; }

  // The view the orders read through and its file; null before ViewInit.
  RecordView* View() const { return view_; }
  RecordFile* File() const { return file_; }

 protected:
  // The numbers of the orders whose indexes are missing.
  std::vector<int> OrdersLackingIndexes();

  RecordView* view_ = nullptr;  // not owned
  RecordFile* file_ = nullptr;  // not owned
  int current_ = 1;
  std::vector<SortOrder> orders_;
  const NameScope* scope_ = nullptr;
  Expression filter_;
};

}  // namespace quillora
