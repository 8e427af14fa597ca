#include "framework/ViewManager.h"

#include <algorithm>

#include "framework/FilterPushdown.h"
#include "platform/expr/OrderText.h"
#include "platform/store/RecordView.h"

namespace quillora {

void ViewManager::ViewInit(RecordView& view, RecordFile& file, const NameScope& scope) {
  view_ = &view;
  file_ = &file;
  scope_ = &scope;
}

int ViewManager::ViewAddOrder(std::optional<std::size_t> key, KeyScale* step) {
  SortOrder order;
  order.key = key;
  order.step = step;
  if (key && file_) {
    const KeyDesc& k = file_->layout().keys()[*key];
    if (!k.components.empty()) order.freeElement = k.components.front();
  }
  orders_.push_back(std::move(order));
  return static_cast<int>(orders_.size());
}

void ViewManager::ViewSetFilter(std::string_view text, std::string_view id) {
  if (!orders_.empty()) ViewSetOrderFilter(static_cast<int>(orders_.size()), id, text);
}

void ViewManager::ViewAppendOrder(std::string_view text) {
  if (!orders_.empty()) {
    orders_.back().appended = std::string(text);
    orders_.back().dirty = true;
  }
}

void ViewManager::ViewSetOrderFilter(int number, std::string_view id, std::string_view text) {
  if (number < 1 || number > static_cast<int>(orders_.size())) return;
  SortOrder& order = orders_[static_cast<std::size_t>(number - 1)];
  auto& filters = order.filters;
  auto it = std::find_if(filters.begin(), filters.end(), [&](const auto& f) { return f.first == id; });
  bool blank = text.find_first_not_of(' ') == std::string_view::npos;
  if (blank) {
    if (it != filters.end()) filters.erase(it);
  } else if (it != filters.end()) {
    it->second = std::string(text);
  } else {
    filters.emplace_back(std::string(id), std::string(text));
    std::sort(filters.begin(), filters.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  }
  order.dirty = true;
}

std::string ViewManager::ViewJoinedFilter() const {
  std::string joined;
  if (orders_.empty()) return joined;
  for (const auto& [id, text] : CurrentOrder().filters) {
    if (!joined.empty()) joined += " AND ";
    joined += "(" + text + ")";
  }
  return joined;
}

std::size_t ViewManager::ViewOrderComponents() const {
  const SortOrder& order = CurrentOrder();
  std::size_t n = order.key ? file_->layout().keys()[*order.key].components.size() : 0;
  if (Result<std::vector<OrderItem>> items = ParseOrderText(order.appended); items.ok()) n += items.value().size();
  return std::max<std::size_t>(n, 1);
}

Status ViewManager::ViewApplyOrder() {
  SortOrder& order = CurrentOrder();
  order.dirty = false;
  order.applied = ViewJoinedFilter();
  view_->SetFilter({});
  view_->SetPushedConditions({});
  filter_ = Expression();
  if (Status s = view_->SetOrder(order.key, order.appended); !s.ok()) return s;
  if (order.parsedText != order.applied) {
    Result<Expression> parsed = Expression::Parse(order.applied, *scope_);
    if (!parsed.ok()) return parsed.status();
    order.parsed = std::move(parsed.value());
    // Its simple conditions are also tested in the database, so that a
    // filter that passes few notes does not read the whole file.
    order.pushed = order.parsed.empty() ? std::vector<PushedCondition>() : PushableConditions(order.parsed, *file_);
    order.parsedText = order.applied;
  }
  filter_ = order.parsed;
  if (!filter_.empty()) {
    Expression* filter = &filter_;
    view_->SetFilter([filter] { return filter->Passes(); });
    view_->SetPushedConditions(order.pushed);
  }
  return Status();
}

// The orders whose indexes are missing. Each is handed to the view in
// turn; the current one is marked to be handed again.
std::vector<int> ViewManager::OrdersLackingIndexes() {
  std::vector<int> lacking;
  const int current = current_;
  for (int n = 1; n <= static_cast<int>(orders_.size()); ++n) {
    current_ = n;
    if (ViewApplyOrder().ok() && view_->LacksIndexes()) lacking.push_back(n);
    orders_[static_cast<std::size_t>(n - 1)].dirty = true;
  }
  current_ = current;
  return lacking;
}

bool ViewManager::ViewLacksIndexes() { return !OrdersLackingIndexes().empty(); }

Status ViewManager::ViewMakeIndexes(const std::function<void(int made, int total)>& progress) {
  return ViewMakeIndexes(OrdersLackingIndexes(), progress);
}

Status ViewManager::ViewMakeIndexes(const std::vector<int>& lacking,
                                    const std::function<void(int made, int total)>& progress) {
  const int total = static_cast<int>(lacking.size());
  const int current = current_;
  Status result;
  for (int i = 0; i < total && result.ok(); ++i) {
    if (progress) progress(i, total);
    current_ = lacking[static_cast<std::size_t>(i)];
    if (ViewApplyOrder().ok()) result = view_->MakeIndexes();
    CurrentOrder().dirty = true;
  }
  current_ = current;
  if (progress && total > 0) progress(total, total);
  return result;
}

}  // namespace quillora
