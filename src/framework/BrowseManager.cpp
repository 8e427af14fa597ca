#include "framework/BrowseManager.h"

#include <algorithm>
#include <cstring>

#include "framework/EntryKeyLocator.h"
#include "framework/ErrorReporter.h"
#include "framework/FileManager.h"
#include "framework/KeyScale.h"
#include "framework/ManagerRegistry.h"
#include "framework/QueryByExample.h"
#include "framework/SearchWatch.h"
#include "framework/WindowController.h"
#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/event/KeyCode.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordView.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowBuilder.h"

namespace quillora {

namespace {
constexpr int kReadAheadMax = 60;
}  // namespace

// --- Set-up ---

void BrowseManager::BrowseInit(int listControl, RecordView& view, RecordFile& file, const NameScope& scope,
                               WindowController& window) {
  readAheadPage_ = true;
  keepHighlightedRow_ = true;
  listControl_ = listControl;
  ViewInit(view, file, scope);
  controller_ = &window;
  window_ = &window.window();
  if (const ControlView* list = window_->Control(listControl_)) hasScrollBar_ = list->vScroll;
  popup_.Clear();
  window.WindowAddItem(*this);
  if (window.CurrentRequest() == Request::Select) {
    selecting_ = true;
    savedBuffer_.assign(file_->buffer(), file_->layout().recordSize());
  }
}

int BrowseManager::BrowseDefineOrder(KeyScale* step, std::optional<std::size_t> key) {
  return ViewAddOrder(key, step);
}

void BrowseManager::BrowseAttachLocator(KeyLocator& locator, int control) {
  if (orders_.empty()) return;
  SortOrder& order = orders_.back();
  order.locator = &locator;
  if (order.freeElement) locator.LocatorInitForBrowse(control, *order.freeElement, window_);
}

void BrowseManager::BrowseMapColumn(std::size_t field, int column, std::string_view picture) {
  BrowseColumn pair;
  pair.field = field;
  pair.column = column;
  if (!picture.empty())
    if (Result<Picture> p = Picture::Parse(picture); p.ok()) pair.picture = p.value();
  columns_.push_back(std::move(pair));
}

// --- Rows and the record buffer ---

void BrowseManager::BrowseFillRow(BrowseRow& row) {
  const RecordLayout& layout = file_->layout();
  const char* record = file_->buffer();
  row.fields.resize(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const FieldDesc& f = layout.fields()[columns_[i].field];
    const std::string_view value(record + f.offset, f.size);
    row.fields[i].assign(f.kind == FieldKind::kDate ? value : TrimRight(value));
  }
  row.icons.assign(columns_.size(), 0);
  if (const std::optional<ViewPosition>& at = view_->Position())
    row.position = *at;
  else
    row.position = ViewPosition();
}

void BrowseManager::CopyBack() {
  const RecordLayout& layout = file_->layout();
  char* record = file_->buffer();
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const FieldDesc& f = layout.fields()[columns_[i].field];
    if (!rows_.empty() && highlighted_ >= 1) {
      const BrowseRow& row = rows_[static_cast<std::size_t>(highlighted_ - 1)];
      const std::size_t n = std::min(f.size, row.fields[i].size());
      std::memcpy(record + f.offset, row.fields[i].data(), n);
      std::memset(record + f.offset + n, ' ', f.size - n);
    } else if (f.kind == FieldKind::kDate) {
      WriteDate(record, f, kNoDate);
    } else {
      WriteText(record, f, "");
    }
  }
}

std::optional<ViewPosition> BrowseManager::RowPosition(int index) const {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return std::nullopt;
  const ViewPosition& at = rows_[static_cast<std::size_t>(index)].position;
  if (!at.valid()) return std::nullopt;
  return at;
}

// --- Filling ---

int BrowseManager::ReadOne(FillDirection direction) {
  Status s = direction == FillDirection::Forward ? view_->Next() : view_->Previous();
  if (s.ok()) return 1;
  if (s.Is(StoreCode::RecordNotAvailable)) return 0;
  // The user stopped the search: BrowseApplyQueryFilter puts the list back.
  if (s.Is(StoreCode::ReadInterrupted) && searching_) return -1;
  ViewFailed(s);
  return -1;
}

// A view that cannot be read or placed leaves the list nothing to show: the
// user is told why and the window closes.
void BrowseManager::ViewFailed(const Status& s) {
  SetLastError(s, file_->FileErrorCode(), file_->FileError());
  if (ErrorReporter* errors = controller_->Errors())
    errors->FileRaise(MessageId::RecordRetrievalError, file_->name());
  controller_->WindowCloseWithResponse(Response::Cancelled);
}

void BrowseManager::SpareRow(BrowseRow&& row) {
  if (static_cast<int>(spareRows_.size()) < visibleRows_) spareRows_.push_back(std::move(row));
}

void BrowseManager::ClearQueue() {
  for (BrowseRow& row : rows_) SpareRow(std::move(row));
  rows_.clear();
}

void BrowseManager::AddRow(FillDirection direction) {
  // A row dropped earlier is filled again: its storage is reused.
  BrowseRow row;
  if (!spareRows_.empty()) {
    row = std::move(spareRows_.back());
    spareRows_.pop_back();
  }
  BrowseFillRow(row);
  if (static_cast<int>(rows_.size()) >= visibleRows_ && !rows_.empty()) {
    if (direction == FillDirection::Forward) {
      SpareRow(std::move(rows_.front()));
      rows_.erase(rows_.begin());
    } else {
      SpareRow(std::move(rows_.back()));
      rows_.pop_back();
    }
  }
  if (direction == FillDirection::Forward)
    rows_.push_back(std::move(row));
  else
    rows_.insert(rows_.begin(), std::move(row));
}

int BrowseManager::BrowseLoadRows(FillDirection direction) {
  const bool forward = direction == FillDirection::Forward;
  if (!rows_.empty()) {
    std::optional<ViewPosition> from = RowPosition(forward ? static_cast<int>(rows_.size()) - 1 : 0);
    if (!from || !view_->SetToPosition(*from, forward).ok()) return 0;
  }
  int read = 0;
  while (rowsToFill_ > 0) {
    if (readAheadPage_) view_->SetReadAhead(std::min(rowsToFill_, kReadAheadMax));
    int r = ReadOne(direction);
    if (r < 0) return -1;
    if (r == 0) break;
    AddRow(direction);
    ++read;
    --rowsToFill_;
  }
  rowsToFill_ = 0;
  return read;
}

int BrowseManager::LoadFrom(FillDirection direction, int count) {
  if (count <= 0) return 0;
  rowsToFill_ = count;
  int read = BrowseLoadRows(direction);
  if (read >= 0 && read < count) (direction == FillDirection::Forward ? reachedBottom_ : reachedTop_) = true;
  return read;
}

void BrowseManager::RefillInPlace() {
  std::optional<ViewPosition> top = RowPosition(0);
  std::optional<ViewPosition> highlighted = RowPosition(highlighted_ - 1);
  const int former = highlighted_;
  ClearQueue();
  const bool fromFirst = !top || !view_->SetToPosition(*top).ok();
  if (fromFirst) view_->SetToFirst();
  // Rows read backward above the first row; a fill that began with the
  // order's first record has none above it.
  auto above = [&](int count) {
    if (!fromFirst || rows_.empty()) return LoadFrom(FillDirection::Backward, count);
    if (count > 0) reachedTop_ = true;
    return 0;
  };
  if (LoadFrom(FillDirection::Forward, visibleRows_) < 0) return;
  if (static_cast<int>(rows_.size()) < visibleRows_) {
    if (rows_.empty()) view_->SetToLast();
    if (above(visibleRows_ - static_cast<int>(rows_.size())) < 0) return;
  }
  int found = 0;
  if (highlighted)
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].position.id == highlighted->id) found = static_cast<int>(i) + 1;
  if (found > 0) {
    highlighted_ = found;
    if (keepHighlightedRow_ && former > 0) {
      if (found < former)
        highlighted_ += std::max(0, above(former - found));
      else if (found > former)
        highlighted_ -= std::max(0, LoadFrom(FillDirection::Forward, found - former));
    }
  } else {
    if (former > 0) above(former);
    highlighted_ = 1;
  }
  AfterRefill();
}

void BrowseManager::RefillAround() {
  const int keep = std::clamp(highlighted_, 1, std::max(visibleRows_, 1));
  ClearQueue();
  // The record and the rows below it first, in one read, then those above.
  const int below = std::max(visibleRows_ - keep + 1, 1);
  int r = LoadFrom(FillDirection::Forward, below);
  if (r < 0) return;
  if (r == 0) {
    // Nothing at or after the place: the last page, its last row highlighted.
    view_->SetToLast();
    if (LoadFrom(FillDirection::Backward, visibleRows_) < 0) return;
    highlighted_ = static_cast<int>(rows_.size());
    AfterRefill();
    return;
  }
  const bool end = r < below;
  int above = LoadFrom(FillDirection::Backward, keep - 1);
  if (above < 0) return;
  int at = above + 1;
  if (!end && LoadFrom(FillDirection::Forward, visibleRows_ - static_cast<int>(rows_.size())) < 0) return;
  if (static_cast<int>(rows_.size()) < visibleRows_) {
    int more = LoadFrom(FillDirection::Backward, visibleRows_ - static_cast<int>(rows_.size()));
    if (more < 0) return;
    at += more;
  }
  highlighted_ = at;
  AfterRefill();
}

void BrowseManager::RefillAtBuffer(std::size_t components) {
  if (Status s = view_->SetToKeyValues(components); !s.ok()) return ViewFailed(s);
  RefillAround();
}

void BrowseManager::AfterRefill() {
  highlighted_ = std::clamp(highlighted_, 1, std::max(1, static_cast<int>(rows_.size())));
  filled_ = true;
  if (static_cast<int>(rows_.size()) >= visibleRows_) SetStepLimits();
  CopyBack();
  ShowRows();
  UpdateButtons();
}

void BrowseManager::SetStepLimits() {
  SortOrder& order = CurrentOrder();
  if (!order.step || !order.freeElement) return;
  // The first and the last record stay the same while the order, its filter,
  // the day and the file do: the limits read for them still hold.
  LimitsRead now{current_, view_->OrderSignature(), order.applied, CurrentClock().Today(), view_->Stamp()};
  if (limitsRead_ == now) return;
  limitsRead_.reset();
  const FieldDesc& f = file_->layout().fields()[*order.freeElement];
  int readAhead = view_->ReadAhead();
  view_->SetReadAhead(1);
  view_->SetToFirst();
  const bool first = view_->Next().ok();
  std::string low = first ? ReadText(file_->buffer(), f) : std::string();
  view_->SetToLast();
  const bool last = view_->Previous().ok();
  std::string high = last ? ReadText(file_->buffer(), f) : std::string();
  view_->SetReadAhead(readAhead);
  order.step->KeyScaleSetLimit(low, high);
  if (first && last) limitsRead_ = std::move(now);
}

void BrowseManager::ShowRows() {
  const SortOrder& order = CurrentOrder();
  const int size = static_cast<int>(rows_.size());
  const bool full = size >= visibleRows_ && size > 0;
  if (order.step && order.freeElement && size > 0) {
    int estimate = order.step->KeyScaleGetPercent(ReadText(file_->buffer(), file_->layout().fields()[*order.freeElement]));
    thumb_ = full && estimate <= 1 ? 0 : full && estimate >= 99 ? 100 : estimate;
  } else {
    thumb_ = 50;
  }
  // An end of the order reached, the highlight on its row: the thumb shows
  // that end, also when a step object's estimate cannot tell the keys apart
  // (they differ only in characters it does not read).
  if (reachedTop_ && highlighted_ == 1) thumb_ = 0;
  if (reachedBottom_ && highlighted_ == size) thumb_ = 100;
  const RecordLayout& layout = file_->layout();
  int columns = 0;
  for (const BrowseColumn& pair : columns_) columns = std::max(columns, pair.column);
  std::vector<ListRow> shown;
  shown.reserve(rows_.size());
  for (const BrowseRow& row : rows_) {
    ListRow r;
    r.cells.resize(static_cast<std::size_t>(columns));
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const BrowseColumn& pair = columns_[i];
      if (pair.column <= 0) continue;
      const FieldDesc& f = layout.fields()[pair.field];
      ListCell& cell = r.cells[static_cast<std::size_t>(pair.column - 1)];
      if (f.kind == FieldKind::kDate) {
        DayNumber day = ReadDate(row.fields[i].data() - f.offset, f);
        cell.text = pair.picture ? pair.picture->Format(static_cast<double>(day)) : std::to_string(day);
      } else {
        cell.text = pair.picture ? pair.picture->Format(row.fields[i]) : row.fields[i];
      }
      cell.icon = row.icons[i];
    }
    shown.push_back(std::move(r));
  }
  // The scroll bar shows only while the list is full; it changes in the
  // same update as the rows.
  std::optional<bool> vScroll;
  if (hasScrollBar_)
    if (const ControlView* list = window_->Control(listControl_); list && list->vScroll != full) vScroll = full;
  window_->SetRows(listControl_, std::move(shown), rows_.empty() ? 0 : highlighted_, thumb_, vScroll);
}

// --- Orders ---

void BrowseManager::ApplyOrderOrSay() {
  if (Status s = ViewApplyOrder(); !s.ok()) {
    SetLastError(s);
    if (ErrorReporter* errors = controller_->Errors()) errors->ErrorRaise(MessageId::ViewOpenError);
  }
}

void BrowseManager::BrowseReapplyOrder(bool force) { BrowseSelectOrder(CurrentOrderNumber(), force); }

bool BrowseManager::BrowseSelectOrder(int number, bool force) {
  if (number < 1 || number > static_cast<int>(orders_.size())) return false;
  const bool changed = number != current_;
  if (changed) {
    current_ = number;
    if (KeyLocator* locator = CurrentOrder().locator) locator->LocatorReset();
  }
  bool due = false;
  if (int visible = window_->VisibleRows(listControl_); visible != visibleRows_) {
    visibleRows_ = visible;
    due = true;
  }
  if (CurrentOrder().dirty) due = true;
  if (!changed && !force && filled_ && !due) {
    CopyBack();
    return false;
  }
  ApplyOrderOrSay();
  if (const ControlView* list = window_->Control(listControl_); list && list->hidden) {
    fillPending_ = true;
    return changed;
  }
  fillPending_ = false;
  reachedTop_ = reachedBottom_ = false;
  if (selecting_ && !filled_) {
    RefillAtBuffer(ViewOrderComponents());
  } else if (std::optional<ViewPosition> at = RowPosition(highlighted_ - 1);
             at && view_->SetToPosition(*at).ok()) {
    RefillAround();
  } else {
    ClearQueue();
    RefillInPlace();
  }
  CopyBack();
  return changed;
}

// --- Buttons, keys and commands ---

bool BrowseManager::ButtonEnabled(int control) const {
  if (control == 0) return false;
  const ControlView* c = window_->Control(control);
  return c && !c->disabled && !c->hidden;
}

void BrowseManager::Press(int control) {
  if (ButtonEnabled(control)) window_->Post(EventCode::Accepted, control);
}

void BrowseManager::UpdateButtons() {
  const bool rows = !rows_.empty();
  for (int control : {changeButton_, deleteButton_, printButton_, viewButton_})
    if (control != 0) window_->SetDisable(control, !rows);
  if (selectButton_ != 0) {
    if (selecting_) {
      window_->SetDisable(selectButton_, !rows);
      if (const ControlView* c = window_->Control(selectButton_); c && rows && !c->isDefault) {
        ControlView d = *c;
        d.isDefault = true;
        window_->SetControl(d);
      }
    } else if (hideSelectButton_) {
      window_->SetDisable(selectButton_, true);
      window_->SetHide(selectButton_, true);
    }
  }
  for (const PopupItem& item : popup_.Items())
    if (item.mimic && item.control != 0)
      if (const ControlView* c = window_->Control(item.control)) popup_.Find(item.name)->disabled = c->disabled;
}

void BrowseManager::UpdateWindow() {
  UpdateButtons();
  if (filled_) ShowRows();
}

void BrowseManager::ArmKeys() {
  if (!window_) return;
  // All on the list itself: typed into an entry of the window, these keys
  // stay the entry's.
  window_->AlertOn(listControl_, BrowseKey::ContextMenu);
  if (formItemsInPopup_) {
    if (insertButton_) window_->AlertOn(listControl_, BrowseKey::Insert);
    if (changeButton_) window_->AlertOn(listControl_, KeyCode::CtrlBit | KeyCode::Enter);
    if (deleteButton_) window_->AlertOn(listControl_, BrowseKey::Delete);
    if (viewButton_) window_->AlertOn(listControl_, KeyCode::ShiftBit | KeyCode::Enter);
  }
  bool locators = std::any_of(orders_.begin(), orders_.end(), [](const SortOrder& o) { return o.locator; });
  if (locators) {
    for (int k = 'A'; k <= 'Z'; ++k) window_->AlertOn(listControl_, k);
    for (int k = '0'; k <= '9'; ++k) window_->AlertOn(listControl_, k);
    window_->AlertOn(listControl_, BrowseKey::Space);
    window_->AlertOn(listControl_, BrowseKey::Backspace);
    window_->AlertOn(listControl_, KeyCode::TypedCharacter);
  }
  BrowseBuildPopup();
}

void BrowseManager::BrowseBuildPopup() {
  popup_.Clear();
  auto add = [&](int control, const char* fallback, const char* name) {
    if (control == 0) return;
    PopupItem item;
    item.control = control;
    item.event = EventCode::Accepted;
    item.mimic = true;
    item.name = name;
    const ControlView* c = window_->Control(control);
    item.text = c && !c->text.empty() ? c->text : fallback;
    if (c) {
      item.icon = c->icon;
      item.disabled = c->disabled;
    }
    popup_.Add(item);
  };
  if (formItemsInPopup_) {
    add(insertButton_, "&Insert", "Insert");
    add(changeButton_, "&Change", "Change");
    add(deleteButton_, "&Delete", "Delete");
    add(viewButton_, "&View", "View");
  }
  add(printButton_, "&Print", "Print");
  if (queryButton_ != 0) {
    if (!popup_.Items().empty()) {
      PopupItem separator;
      separator.separator = true;
      separator.name = "QuerySeparator";
      popup_.Add(separator);
    }
    add(queryButton_, "&Query", "Query");
    if (query_) query_->QueryBuildPopup(popup_, queryButton_, EventCode::NewSelection);
  }
}

namespace {
// The entries of `parent` in the menu, ids = the item's place in Items() + 1.
std::vector<PopupMenuEntry> PopupEntries(const PopupMenu& popup, std::string_view parent) {
  std::vector<PopupMenuEntry> entries;
  const std::vector<PopupItem>& all = popup.Items();
  for (const PopupItem* item : popup.ItemsIn(parent)) {
    PopupMenuEntry e;
    e.id = static_cast<int>(item - all.data()) + 1;
    e.text = item->text;
    e.icon = item->icon;
    e.separator = item->separator;
    e.disabled = item->disabled;
    if (item->submenu) {
      e.items = PopupEntries(popup, item->name);
      if (e.items.empty()) continue;  // an empty sub-menu offers nothing
    }
    entries.push_back(std::move(e));
  }
  return entries;
}
}  // namespace

void BrowseManager::BrowseShowPopup(bool atMouse) {
  if (!popupShown_ || popup_.Items().empty()) return;
  UpdateButtons();  // items mimic their buttons as they are now
  PopupMenuRequest request;
  request.atMouse = atMouse;
  request.control = listControl_;
  request.items = PopupEntries(popup_, "");
  int chosen = window_->ShowPopup(std::move(request));
  if (chosen < 1 || chosen > static_cast<int>(popup_.Items().size())) return;
  std::string name = popup_.Items()[static_cast<std::size_t>(chosen - 1)].name;
  BrowseTakePopupChoice(name);
}

void BrowseManager::BrowseTakePopupChoice(std::string_view name) {
  const PopupItem* item = popup_.Find(name);
  if (!item || item->disabled || item->separator || item->submenu) return;
  if (item->event == EventCode::NewSelection && item->control == queryButton_) {
    pendingPopupItem_ = item->name;
    window_->Post(EventCode::NewSelection, queryButton_);
  } else {
    Press(item->control);
  }
}

bool BrowseManager::BrowseFetchHighlighted() {
  std::optional<ViewPosition> at = RowPosition(highlighted_ - 1);
  if (!at) return false;
  Status s = view_->Fetch(*at);
  if (s.ok()) return true;
  SetLastError(s, file_->FileErrorCode(), file_->FileError());
  if (ErrorReporter* errors = controller_->Errors())
    errors->FileRaise(MessageId::ChangedOrDeletedByAnotherStation, file_->name());
  RefillAround();  // the view stands where the failed read left it
  return false;
}

bool BrowseManager::BrowsePrimeRecord() {
  ClearRecord(file_->buffer(), file_->layout());
  return true;
}

// The form's close put this list's record buffer and file position back as
// they were when the form opened the file, so the record the form wrote is
// read back from what its close left with the file manager (the file itself,
// when the file has no manager or the form's close put nothing back). The
// buffer then holds that record as stored, or, when it is no longer stored
// (moved to the archive as the form closed), its values as the form left
// them. Returns its row; none when it is no longer stored.
std::optional<RowId> BrowseManager::ReadBackWritten(FileManager* manager) {
  std::optional<FileManager::LeftRecord> left;
  if (manager) left = manager->FileTakeLeftByCalled();
  std::optional<RowId> row = left ? left->position : file_->CurrentRowId();
  if (row && file_->GetAt(*row).ok()) return row;
  if (left) std::memcpy(file_->buffer(), left->record.data(), std::min(left->record.size(), file_->layout().recordSize()));
  return std::nullopt;
}

void BrowseManager::RunForm(Request request) {
  if (request == Request::Insert) {
    if (!BrowsePrimeRecord()) return;
  } else if (rows_.empty() || !BrowseFetchHighlighted()) {
    return;
  }
  FileManager* manager = ThreadManagerRegistry().FileManagerOf(file_);
  if (manager) manager->FileTakeLeftByCalled();  // nothing from an earlier call counts
  Response response = controller_->WindowRunChild(static_cast<std::uint16_t>(formProcedure_), request);
  reachedTop_ = reachedBottom_ = false;
  if (response == Response::Completed) {
    view_->Flush();
    std::optional<RowId> written;
    if (request == Request::Insert || request == Request::Change) written = ReadBackWritten(manager);
    // A changed record that is no longer stored left the list as a deleted one does.
    const bool leaves = request == Request::Delete ||
                        (request == Request::Change &&
                         (!written || (!CurrentOrder().applied.empty() && !filter_.Passes())));
    if (leaves) {
      if (highlighted_ >= 1 && highlighted_ <= static_cast<int>(rows_.size()))
        rows_.erase(rows_.begin() + (highlighted_ - 1));
      highlighted_ = std::min(highlighted_, static_cast<int>(rows_.size()));
      RefillInPlace();
    } else if (written && view_->SetToPosition(ViewPosition{{}, {}, *written}).ok()) {
      // Placed by the record's own values and row, so that among records of
      // equal key values the one written is found.
      RefillAround();
    } else {
      RefillAtBuffer(ViewOrderComponents());  // where the record would stand
    }
  } else {
    RefillInPlace();
  }
  UpdateButtons();
  window_->Select(listControl_);
}

namespace {
// The window shown while a list's indexes are made; a title of its own, so
// that nothing takes it for the list's window.
constexpr const char* kIndexProgressWindow = R"(window
  title "Preparing Lists"
  size 180 42
  centered
  font "MS Sans Serif" 8
  doubleframe
  nosystemmenu
control 1 string "?INDEXING:TEXT"
  at 0 6 180 10
  justify center
control 2 progress "?INDEXING:BAR"
  at 15 22 150 10
  range 0 100
)";
constexpr int kIndexProgressText = 1, kIndexProgressBar = 2;
// Below this many notes the indexes are made in well under a second: a
// progress window would only flash, and take the keyboard from the list
// while keys are being typed into it (a new notes file lacks them all).
constexpr std::int64_t kRowsWorthAProgressWindow = 20000;
}  // namespace

void BrowseManager::BrowseMakeIndexes() {
  // Asked once: each order is handed to the view to find out. With nothing
  // to make, or little to read, no progress window shows.
  const std::vector<int> lacking = OrdersLackingIndexes();
  if (lacking.empty()) return;
  std::unique_ptr<Window> progress;
  if (View() && View()->HoldsMoreRowsThan(kRowsWorthAProgressWindow)) {
    if (Result<std::unique_ptr<Window>> built = BuildWindowFromText(kIndexProgressWindow, "IndexProgress");
        built.ok()) {
      progress = std::move(built.value());
      progress->SetText(kIndexProgressText, "Preparing the list's indexes...");
      progress->SetCursor("*wait");
      progress->Open();
    }
  }
  Status s = ViewMakeIndexes(lacking, [&](int made, int total) {
    if (progress) progress->SetValue(kIndexProgressBar, total > 0 ? 100 * made / total : 100);
  });
  if (progress) progress->Close();
  if (!s.ok()) SetLastError(s, file_->FileErrorCode(), file_->FileError());
}

void BrowseManager::BrowseApplyQuery() {
  if (!query_) return;
  if (query_->QueryRunDialog(true) != QueryNothing) {
    BrowseApplyQueryFilter();
  } else {
    // The list keeps its rows; its menu of saved queries follows what the
    // dialog saved or deleted before it was cancelled.
    BrowseBuildPopup();
  }
  // Kept as the last query once the list shows what it found: the user does
  // not wait for the settings file to be written before seeing the rows.
  query_->QueryKeepLastNow();
}

void BrowseManager::BrowseApplyQueryFilter() {
  if (!query_) return;
  // What the list shows now, put back when the user stops the search.
  const int order = current_;
  const std::vector<std::pair<std::string, std::string>> filters = CurrentOrder().filters;
  // Copied over the rows an earlier search kept, reusing their storage; the
  // copy never shrinks (at most a page), its first stopRowCount_ count.
  if (stopRows_.size() < rows_.size()) stopRows_.resize(rows_.size());
  std::copy(rows_.begin(), rows_.end(), stopRows_.begin());
  stopRowCount_ = rows_.size();
  const int highlighted = highlighted_;
  const bool filled = filled_;
  ViewSetOrderFilter(current_, kQueryFilterId, query_->QueryFilterText());
  bool stopped = false;
  {
    SearchWatch watch(*window_, *view_);
    searching_ = true;
    BrowseReapplyOrder(true);
    searching_ = false;
    stopped = watch.Stopped();
  }
  if (stopped && current_ == order) {
    SortOrder& o = CurrentOrder();
    o.filters = filters;
    o.dirty = true;
    ApplyOrderOrSay();
    ClearQueue();
    rows_.assign(stopRows_.begin(), stopRows_.begin() + static_cast<std::ptrdiff_t>(stopRowCount_));
    highlighted_ = highlighted;
    filled_ = filled;
    limitsRead_.reset();
    if (filled_ && static_cast<int>(rows_.size()) >= visibleRows_) SetStepLimits();
    CopyBack();
    if (filled_) ShowRows();
    UpdateButtons();
  }
  BrowseBuildPopup();
}

// --- Scrolling and locators ---

void BrowseManager::ResetLocatorText() {
  if (KeyLocator* locator = CurrentOrder().locator)
    if (EntryKeyLocator* entry = locator->AsEntry(); entry && !entry->TypedText().empty()) entry->LocatorReset();
}

void BrowseManager::Scroll(int code, std::int64_t data) {
  reachedTop_ = reachedBottom_ = false;
  const int size = static_cast<int>(rows_.size());
  switch (code) {
    case EventCode::ScrollUp:
      if (highlighted_ > 1) --highlighted_;
      else LoadFrom(FillDirection::Backward, 1);
      break;
    case EventCode::ScrollDown:
      if (highlighted_ < size) ++highlighted_;
      else LoadFrom(FillDirection::Forward, 1);
      break;
    case EventCode::PageUp: {
      int read = std::max(0, LoadFrom(FillDirection::Backward, visibleRows_));
      highlighted_ = std::max(1, highlighted_ - (visibleRows_ - read));
      break;
    }
    case EventCode::PageDown: {
      int read = std::max(0, LoadFrom(FillDirection::Forward, visibleRows_));
      highlighted_ = std::min(static_cast<int>(rows_.size()), highlighted_ + (visibleRows_ - read));
      break;
    }
    case EventCode::ScrollTop:
      ClearQueue();
      view_->SetToFirst();
      LoadFrom(FillDirection::Forward, visibleRows_);
      highlighted_ = 1;
      reachedTop_ = true;
      break;
    case EventCode::ScrollBottom:
      ClearQueue();
      view_->SetToLast();
      LoadFrom(FillDirection::Backward, visibleRows_);
      highlighted_ = static_cast<int>(rows_.size());
      reachedBottom_ = true;
      break;
    case EventCode::ScrollDrag: {
      const SortOrder& order = CurrentOrder();
      if (data <= 1) return Scroll(EventCode::ScrollTop, 0);
      if (data >= 100) return Scroll(EventCode::ScrollBottom, 0);
      if (order.step && order.freeElement) {
        WriteText(file_->buffer(), file_->layout().fields()[*order.freeElement],
                  order.step->KeyScaleGetValue(static_cast<int>(data)));
        ResetLocatorText();
        RefillAtBuffer(1);
        return;
      }
      return Scroll(data < 50 ? EventCode::PageUp : EventCode::PageDown, 0);
    }
    default:
      return;
  }
  ResetLocatorText();
  highlighted_ = std::clamp(highlighted_, 1, std::max(1, static_cast<int>(rows_.size())));
  CopyBack();
  ShowRows();
  UpdateButtons();
}

namespace {
// Only the typing keys the browse alerts on its list reach the locator: other
// keys alerted on the window (the help key F12 is 0x7B, the code of '{') are
// not characters.
bool IsLocatorKey(int keyCode) {
  if (keyCode & (KeyCode::CtrlBit | KeyCode::AltBit)) return false;
  const int key = KeyWithoutModifiers(keyCode);
  return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == BrowseKey::Space ||
         key == BrowseKey::Backspace;
}
}  // namespace

void BrowseManager::LocatorKey(int keyCode) {
  int key = KeyWithoutModifiers(keyCode);
  char character = static_cast<char>(key);
  if (key >= 'A' && key <= 'Z' && !(keyCode & KeyCode::ShiftBit)) character = static_cast<char>(key - 'A' + 'a');
  LocatorCharacter(character);
}

void BrowseManager::LocatorCharacter(char character) {
  SortOrder& order = CurrentOrder();
  KeyLocator* locator = order.locator;
  if (!locator || !locator->Field()) return;
  const FieldDesc& field = file_->layout().fields()[*locator->Field()];
  if (EntryKeyLocator* entry = locator->AsEntry()) {
    entry->LocatorType(character);
    WriteText(file_->buffer(), field, entry->TypedText());
    RefillAtBuffer(1);
    window_->Display(locator->EntryControl());
    return;
  }
  if (character == '\b') return;
  if (!rows_.empty()) Scroll(EventCode::ScrollDown, 0);
  std::string current = ReadText(file_->buffer(), field);
  char first = current.empty() ? '\0' : current[0];
  bool same = locator->IsCaseInsensitive() ? UpperAscii(std::string(1, first)) == UpperAscii(std::string(1, character))
                              : first == character;
  if (same) return;
  WriteText(file_->buffer(), field, locator->IsCaseInsensitive() ? UpperAscii(std::string(1, character)) : std::string(1, character));
  RefillAtBuffer(1);
}

void BrowseManager::LocatorEntryAccepted() {
  KeyLocator* locator = CurrentOrder().locator;
  EntryKeyLocator* entry = locator ? locator->AsEntry() : nullptr;
  if (!entry || !locator->Field()) return;
  const std::string& text = entry->TypedText();
  WriteText(file_->buffer(), file_->layout().fields()[*locator->Field()], text);
  if (text.find_first_not_of(' ') == std::string::npos) return;
  window_->Select(listControl_);
  RefillAtBuffer(1);
}

bool BrowseManager::ResetRequired() {
  if (!laidOut_) return false;
  laidOut_ = false;
  return filled_ && window_ && window_->VisibleRows(listControl_) != visibleRows_;
}

Severity BrowseManager::TakeEvent(const Event& event) {
  if (event.code == kResizeLayoutEvent && event.control == 0) laidOut_ = true;
  if (fillPending_)
    if (const ControlView* list = window_->Control(listControl_); list && !list->hidden) BrowseReapplyOrder(true);
  if (event.control == listControl_ && listControl_ != 0) {
    TakeListEvent(event);
  } else if (event.code == EventCode::Accepted && event.control != 0) {
    TakeButtonPress(event.control);
  } else if (event.code == EventCode::NewSelection && event.control == queryButton_ && queryButton_ != 0 &&
             !pendingPopupItem_.empty()) {
    std::string item = std::move(pendingPopupItem_);
    pendingPopupItem_.clear();
    if (query_ && query_->QueryTakePopupChoice(item)) BrowseApplyQuery();
  }
  return Severity::None;
}

void BrowseManager::TakeListEvent(const Event& event) {
  using Handler = void (BrowseManager::*)(const Event&);
  static constexpr std::pair<int, Handler> kHandlers[] = {
      {EventCode::ScrollUp, &BrowseManager::ListScrolled},
      {EventCode::ScrollDown, &BrowseManager::ListScrolled},
      {EventCode::PageUp, &BrowseManager::ListScrolled},
      {EventCode::PageDown, &BrowseManager::ListScrolled},
      {EventCode::ScrollTop, &BrowseManager::ListScrolled},
      {EventCode::ScrollBottom, &BrowseManager::ListScrolled},
      {EventCode::ScrollDrag, &BrowseManager::ListScrolled},
      {EventCode::NewSelection, &BrowseManager::ListRowHighlighted},
      {EventCode::Accepted, &BrowseManager::ListRowAccepted},
      {EventCode::MouseUp, &BrowseManager::ListMouseReleased},
      {EventCode::AlertKey, &BrowseManager::ListKeyPressed},
  };
  for (const auto& [code, handler] : kHandlers)
    if (event.code == code) return (this->*handler)(event);
}

void BrowseManager::ListScrolled(const Event& event) {
  if (filled_) Scroll(event.code, event.data);
}

void BrowseManager::ListRowHighlighted(const Event& event) {
  if (event.data < 1 || event.data > static_cast<std::int64_t>(rows_.size())) return;
  highlighted_ = static_cast<int>(event.data);
  // Up and Down within the rows shown scroll by one row as they do
  // past the first or last row: the typed locator text is emptied.
  if (event.keyCode == KeyCode::Up || event.keyCode == KeyCode::Down) ResetLocatorText();
  CopyBack();
  ShowRows();
}

void BrowseManager::ListRowAccepted(const Event& event) {
  // A double-click or Enter on a row does what the window's default
  // button does: Change, or Select while selecting.
  if (event.keyCode == KeyCode::MouseLeft2 || (event.keyCode == KeyCode::Enter && !rows_.empty()))
    Press(selecting_ ? selectButton_ : changeButton_);
}

void BrowseManager::ListMouseReleased(const Event& event) {
  // Released over a row, which the list highlighted first.
  if (event.keyCode == KeyCode::MouseRight && event.data >= 1) BrowseShowPopup(/*atMouse=*/true);
}

void BrowseManager::ListKeyPressed(const Event& event) {
  // The keys that press one of the browse's buttons; all but Insert need a row.
  struct KeyButton {
    int key;
    std::int32_t BrowseManager::*button;
    bool needsRow;
  };
  static constexpr KeyButton kKeyButtons[] = {
      {BrowseKey::Insert, &BrowseManager::insertButton_, false},
      {BrowseKey::Delete, &BrowseManager::deleteButton_, true},
      {KeyCode::CtrlBit | KeyCode::Enter, &BrowseManager::changeButton_, true},
      {KeyCode::ShiftBit | KeyCode::Enter, &BrowseManager::viewButton_, true},
  };
  const int key = event.keyCode;
  for (const KeyButton& k : kKeyButtons)
    if (key == k.key) {
      if (!k.needsRow || !rows_.empty()) Press(this->*k.button);
      return;
    }
  if (key == BrowseKey::ContextMenu) {
    BrowseShowPopup(/*atMouse=*/false);
  } else if (key == KeyCode::TypedCharacter) {
    // Any character the notes file can hold goes to the locator, punctuation
    // as much as letters; one it cannot hold is refused as an entry refuses it.
    std::string typed;
    if (!Utf8ToCp1252(event.text, typed)) {
      window_->Beep();
      return;
    }
    for (char c : typed) LocatorCharacter(c);
  } else if (IsLocatorKey(key)) {
    LocatorKey(key);
  }
}

void BrowseManager::TakeButtonPress(int control) {
  using Handler = void (*)(BrowseManager&);
  // Select is a button of the browse only while it selects a record.
  const std::pair<std::int32_t, Handler> buttons[] = {
      {insertButton_, [](BrowseManager& b) { b.RunForm(Request::Insert); }},
      {changeButton_, [](BrowseManager& b) { b.RunForm(Request::Change); }},
      {deleteButton_, [](BrowseManager& b) { b.RunForm(Request::Delete); }},
      {viewButton_, [](BrowseManager& b) { b.RunForm(Request::View); }},
      {printButton_, [](BrowseManager& b) { b.PrintHighlighted(); }},
      {queryButton_, [](BrowseManager& b) { b.QueryAfresh(); }},
      {selecting_ ? selectButton_ : 0,
       [](BrowseManager& b) { b.controller_->WindowCloseWithResponse(Response::Completed); }},
  };
  for (const auto& [button, handler] : buttons)
    if (control == button) return handler(*this);
  if (KeyLocator* l = CurrentOrder().locator; l && l->HasEntry() && control == l->EntryControl()) LocatorEntryAccepted();
}

void BrowseManager::PrintHighlighted() {
  if (rows_.empty() || !BrowseFetchHighlighted()) return;
  controller_->WindowRunChild(printProcedure_, Request::Process);
  CopyBack();
}

void BrowseManager::QueryAfresh() {
  if (query_) query_->ForgetChosenQuery();
  BrowseApplyQuery();
}

void BrowseManager::Kill() {
  if (!selecting_) return;
  if (controller_->CurrentResponse() == Response::Completed)
    CopyBack();
  else if (savedBuffer_.size() == file_->layout().recordSize())
    std::memcpy(file_->buffer(), savedBuffer_.data(), savedBuffer_.size());
  savedBuffer_.clear();
}

}  // namespace quillora
