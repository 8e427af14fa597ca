#include "framework/QueryByExample.h"

#include <algorithm>

#include "framework/ErrorReporter.h"
#include "framework/PopupMenu.h"
#include "framework/SettingsStore.h"
#include "platform/base/Text.h"

namespace quillora {

namespace {

constexpr std::size_t kNameMax = 100;
constexpr std::size_t kPictureMax = 40;
constexpr std::size_t kLimitMax = 500;
constexpr std::string_view kUpperCall = "UPPER(";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool Blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
std::string Cut(std::string text, std::size_t most) {
  if (text.size() > most) text.resize(most);
  return text;
}

// Single quotes around the value, each quote inside doubled.
std::string Quoted(std::string_view value) {
  std::string q = "'";
  for (char c : value) {
    q += c;
    if (c == '\'') q += '\'';
  }
  return q + "'";
}

// A limit split into the operator the criteria show and its value.
struct SplitLimit {
  std::string op;
  std::string value;
};

SplitLimit SplitMiddle(std::string_view limit) {
  if (StartsWith(limit, "*")) return {"Contains", std::string(limit.substr(1))};
  if (!limit.empty() && limit.back() == '*') return {"Begins", std::string(limit.substr(0, limit.size() - 1))};
  std::size_t n = 0;
  while (n < limit.size() && std::string_view("=<>~").find(limit[n]) != std::string_view::npos) ++n;
  std::string op(limit.substr(0, n));
  if (op.empty()) op = "=";
  if (op == "<>") op = "NOT =";
  return {op, std::string(limit.substr(n))};
}

// The limit text stored for a criterion, and the kind of limit it sets.
enum class LimitKind { Low, Middle, High };
LimitKind KindOf(std::string_view op) {
  if (op == ">=") return LimitKind::Low;
  if (op == "<=") return LimitKind::High;
  return LimitKind::Middle;
}
std::string LimitText(std::string_view op, std::string_view value) {
  if (op == "Contains") return "*" + std::string(value);
  if (op == "Begins") return std::string(value) + "*";
  if (op == "NOT =" || op == "<>") return "<>" + std::string(value);
  return std::string(op) + std::string(value);  // "=", ">=", "<="
}

// The limit with its value marked "^" (compared without regard to case),
// unless the value is blank or marked already.
std::string MarkNoCase(std::string_view limit, LimitKind kind) {
  SplitLimit s;
  if (kind == LimitKind::Middle) {
    s = SplitMiddle(limit);
  } else {
    std::string_view op = kind == LimitKind::Low ? ">=" : "<=";
    s = SplitLimit{std::string(op), std::string(StartsWith(limit, op) ? limit.substr(2) : limit)};
  }
  if (Blank(s.value) || StartsWith(s.value, "^")) return std::string(limit);
  return LimitText(s.op, "^" + s.value);
}

// The stored expression without an enclosing UPPER( ... ).
std::string_view WithoutUpper(std::string_view e) {
  if (StartsWith(e, kUpperCall) && e.size() > kUpperCall.size() && e.back() == ')')
    return e.substr(kUpperCall.size(), e.size() - kUpperCall.size() - 1);
  return e;
}

}  // namespace

void QueryByExample::QueryInit(QueryEditor* dialog, SettingsStore* settings, ErrorReporter* errors,
                               std::string_view family) {
  dialog_ = dialog;
  if (dialog) dialog->SetQuery(this);
  settings_ = settings;
  errors_ = errors;
  family_ = std::string(family);
  items_.clear();
  popupEntries_.clear();
}

void QueryByExample::QueryDefineField(std::string_view expression, std::string_view title,
                                      std::string_view picture, bool forceEditPicture) {
  QueryItem item;
  item.expression = Cut(UpperAscii(expression), kNameMax);
  item.title = Cut(std::string(title), kNameMax);
  std::string p(StartsWith(picture, "@") ? picture.substr(1) : picture);
  while (!p.empty() && p.back() == ' ') p.pop_back();
  if (p.empty()) p = "S255";
  if (p[0] == 's') p[0] = 'S';
  if (p[0] == 'n') p[0] = 'N';
  item.picture = Cut(p, kPictureMax);
  item.forceEditPicture = forceEditPicture;
  items_.push_back(std::move(item));
}

QueryItem* QueryByExample::FindItem(std::string_view name) {
  for (QueryItem& item : items_)
    if (EqualNoCase(item.expression, name) || item.title == name) return &item;
  return nullptr;
}

void QueryByExample::QueryClearLimits(std::string_view name, bool all) {
  for (QueryItem& item : items_)
    if (all || EqualNoCase(item.expression, name) || item.title == name) item.low = item.middle = item.high = "";
}

int QueryByExample::QueryRunDialog(bool useLast) {
  if (!Blank(chosenQuery_)) return QueryPopupChosen;
  if (!useLast) QueryClearLimits({}, true);
  if (!dialog_) return QueryNothing;
  return dialog_->QueryDialogRun(useLast);
}

std::vector<QueryCriterion> QueryByExample::QueryCriteria() const {
  std::vector<QueryCriterion> rows;
  for (const QueryItem& item : items_) {
    auto add = [&](std::string op, std::string value) {
      bool keepBlank = op != "Contains" && op != "Begins";
      if (Blank(value) && !keepBlank) return;
      rows.push_back(QueryCriterion{item.title, std::move(op), std::move(value), item.picture});
    };
    if (!item.low.empty()) add(">=", StartsWith(item.low, ">=") ? item.low.substr(2) : item.low);
    if (!item.middle.empty()) {
      SplitLimit s = SplitMiddle(item.middle);
      add(std::move(s.op), std::move(s.value));
    }
    if (!item.high.empty()) add("<=", StartsWith(item.high, "<=") ? item.high.substr(2) : item.high);
  }
  return rows;
}

void QueryByExample::QuerySetCriteria(const std::vector<QueryCriterion>& rows) {
  QueryClearLimits({}, true);
  for (const QueryCriterion& row : rows) {
    QueryItem* item = nullptr;
    for (QueryItem& i : items_)
      if (i.title == row.title) item = &i;
    if (!item) continue;
    std::string limit = Cut(LimitText(row.op, row.value), kLimitMax);
    switch (KindOf(row.op)) {
      case LimitKind::Low: item->low = limit; break;
      case LimitKind::High: item->high = limit; break;
      case LimitKind::Middle: item->middle = limit; break;
    }
  }
}

std::string QueryByExample::QueryFilterText() const {
  std::string filter;
  for (const QueryItem& item : items_) {
    QueryByExample single;
    single.items_.push_back(item);
    for (const QueryCriterion& c : single.QueryCriteria()) {
      std::string e = item.expression;
      std::string v = c.value;
      std::string p = item.picture;
      std::string op = c.op == "NOT =" ? "<>" : c.op;
      // Case: a column already read through UPPER( ) or a value typed with a leading "^" compares
      // without regard to case; a forced edit picture on a non-text column compares the raw value.
      bool noCase = Contains(e, kUpperCall);
      if (StartsWith(v, "^")) {
        v.erase(0, 1);
        noCase = true;
      }
      if (noCase) v = UpperAscii(v);
      if (item.forceEditPicture && !StartsWith(p, "S")) {
        noCase = false;
        p.clear();
      }
      // Contains and Begins on a number or date look inside the value as the user sees it, so the
      // column is formatted with its picture first (and the formatted text has no case).
      if ((op == "Contains" || op == "Begins") && !p.empty() && !StartsWith(p, "S")) {
        e = "FORMAT(" + e + ",@" + p + ")";
        noCase = true;
      }
      // A number or date has no empty value: "not equal to nothing" there means "not zero".
      if (op == "<>" && Blank(v) && !StartsWith(p, "S")) v = "0";
      // Numbers and dates compare by value, never as texts, so case plays no part in them.
      if (StartsWith(p, "N") || StartsWith(p, "E") || StartsWith(p, "T") ||
          (StartsWith(p, "D") && !StartsWith(p, "D4") && !StartsWith(p, "D17") && !StartsWith(p, "D18"))) {
        noCase = false;
        v = UpperAscii(v);
      }
      // Put UPPER( ) around the column when case is ignored, and take it off when it is not.
      if (noCase) {
        v = UpperAscii(v);
        if (!Contains(e, kUpperCall)) e = "UPPER(" + e + ")";
      } else if (Contains(e, kUpperCall) && !e.empty() && e.back() == ')') {
        e = e.substr(6, e.size() - 7);
      }
      // The condition itself: a search inside the text, a comparison of its first characters, or a
      // plain comparison with the value quoted as the column's kind needs. An empty Contains or Begins
      // matches everything, so it adds no condition.
      std::string condition;
      if (op == "Contains") {
        if (Blank(v)) continue;
        condition = "INSTRING(" + Quoted(v) + "," + e + ",1,1) <> 0";
      } else if (op == "Begins") {
        if (Blank(v)) continue;
        std::string n = std::to_string(v.size());
        condition = StartsWith(p, "N") ? "SUB(LEFT(" + e + "),1," + n + ") = " + Quoted(v)
                                       : "SUB(" + e + ",1," + n + ") = " + Quoted(v);
      } else {
        std::string value = StartsWith(p, "S") ? Quoted(v) : StartsWith(p, "N") ? v : (Blank(v) ? "0" : v);
        condition = "(" + e + " " + op + " " + value + ")";
      }
      if (!filter.empty()) filter += " AND ";
      filter += condition;
    }
  }
  return Cut(filter, kQueryFilterMax);
}

QueryByExample::~QueryByExample() { QueryKeepLastNow(); }

QueryByExample::QueryLines QueryByExample::Lines() const {
  QueryLines lines;
  for (const QueryItem& item : items_) lines.push_back({item.expression, item.middle, item.low, item.high});
  return lines;
}

void QueryByExample::SaveLines(std::string_view name, const QueryLines& lines) {
  if (!settings_ || Blank(name)) return;
  std::string sector = SettingsStore::SettingsSectorName(family_, name, kQueryKind);
  settings_->SettingsAddSector(sector);
  settings_->SettingsUpdateQueue(SettingsQuerySection, sector, lines);
}

void QueryByExample::QuerySave(std::string_view name) { SaveLines(name, Lines()); }

void QueryByExample::QueryKeepAsLast() {
  QueryKeepLastNow();
  if (settings_) lastToKeep_ = Lines();
}

void QueryByExample::QueryKeepLastNow() {
  if (!lastToKeep_) return;
  const QueryLines lines = std::move(*lastToKeep_);
  lastToKeep_.reset();
  SaveLines(kLastQueryName, lines);
}

void QueryByExample::QuerySave(std::string_view name, const std::vector<QueryCriterion>& rows) {
  std::vector<QueryItem> applied = items_;
  QuerySetCriteria(rows);
  QuerySave(name);
  items_ = std::move(applied);
}

bool QueryByExample::QueryLoad(std::string_view name) {
  QueryClearLimits({}, true);
  if (!settings_) return false;
  std::vector<SettingsRecord> lines;
  settings_->SettingsFetchQueue(SettingsQuerySection, SettingsStore::SettingsSectorName(family_, name, kQueryKind), 4,
                             lines);
  for (const SettingsRecord& line : lines) {
    const std::string& expression = line[0];
    QueryItem* item = nullptr;
    for (QueryItem& i : items_)
      if (EqualNoCase(i.expression, expression) || EqualNoCase(WithoutUpper(i.expression), WithoutUpper(expression))) {
        item = &i;
        break;
      }
    if (!item) {
      if (errors_) {
        errors_->ErrorSetField(expression);
        errors_->ErrorRaise(MessageId::UnsupportedQbeColumn);
      }
      continue;
    }
    item->middle = Cut(line[1], kLimitMax);
    item->low = Cut(line[2], kLimitMax);
    item->high = Cut(line[3], kLimitMax);
    if (StartsWith(item->picture, "S")) {
      // Loaded text criteria ignore case.
      if (!Blank(item->middle)) item->middle = MarkNoCase(item->middle, LimitKind::Middle);
      if (!Blank(item->low)) item->low = MarkNoCase(item->low, LimitKind::Low);
      if (!Blank(item->high)) item->high = MarkNoCase(item->high, LimitKind::High);
    }
  }
  return !lines.empty();
}

void QueryByExample::QueryDelete(std::string_view name) {
  if (!settings_ || Blank(name)) return;
  settings_->SettingsRemoveSector(SettingsStore::SettingsSectorName(family_, name, kQueryKind));
}

std::vector<std::string> QueryByExample::QuerySavedNames() const {
  std::vector<std::string> names;
  if (!settings_) return names;
  for (const SettingsSector& s : settings_->SettingsListSectors(family_, "", kQueryKind))
    if (s.item != kLastQueryName) names.push_back(s.item);
  return names;
}

bool QueryByExample::QueryExists(std::string_view name) const {
  if (!settings_ || Blank(name)) return false;
  return !settings_->SettingsListSectors(family_, name, kQueryKind).empty();
}

void QueryByExample::QueryBuildPopup(PopupMenu& popup, int queryControl, int selectEvent) {
  for (const QueryPopupEntry& e : popupEntries_) popup.Remove(e.item);
  popupEntries_.clear();
  popup.Remove(kQueryPopupSubmenu);
  popup.Remove(kQueryPopupSeparator);
  if (!popupShowsSaved_) return;
  std::vector<std::string> names = QuerySavedNames();
  if (names.empty() && Blank(QueryFilterText())) return;

  auto item = [&](std::string name, std::string text, std::string parent) {
    PopupItem i;
    i.control = queryControl;
    i.event = selectEvent;
    i.icon = savedItemIcon_;
    i.name = std::move(name);
    i.text = std::move(text);
    i.parent = std::move(parent);
    return i;
  };
  PopupItem separator;
  separator.separator = true;
  separator.name = std::string(kQueryPopupSeparator);
  popup.Add(separator);
  PopupItem view = item(std::string(kQueryPopupSubmenu), "View", "");
  view.submenu = true;
  view.icon = savedMenuIcon_;
  view.control = 0;
  view.event = 0;
  popup.Add(view);
  const std::string parent(kQueryPopupSubmenu);
  if (names.empty()) {
    PopupItem empty = item(std::string(kQueryPopupEmpty), "Empty", parent);
    empty.disabled = true;
    empty.control = 0;
    empty.event = 0;
    popup.Add(empty);
  }
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::string name = "QbeQuery" + std::to_string(k + 1);
    popup.Add(item(name, names[k], parent));
    popupEntries_.push_back(QueryPopupEntry{names[k], name});
  }
  PopupItem inner;
  inner.separator = true;
  inner.name = "QbeClearSeparator";
  inner.parent = parent;
  popup.Add(inner);
  popup.Add(item(std::string(kQueryPopupClear), "C&lear", parent));
}

bool QueryByExample::QueryTakePopupChoice(std::string_view chosen) {
  auto it = std::find_if(popupEntries_.begin(), popupEntries_.end(),
                         [&](const QueryPopupEntry& e) { return e.item == chosen; });
  if (it == popupEntries_.end()) {
    QueryClearLimits({}, true);
    chosenQuery_ = "C&lear";  // nothing saved behind it: the empty query is applied
  } else {
    chosenQuery_ = it->query;
    QueryLoad(it->query);
  }
  QueryKeepAsLast();
  return true;
}

}  // namespace quillora
