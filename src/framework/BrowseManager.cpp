#include "framework/BrowseManager.h"

#include <algorithm>
#include <cstring>

#include "framework/EntryKeyLocator.h"
#include "framework/ErrorReporter.h"
#include "framework/FileManager.h"
#include "framework/KeyScale.h"
#include "framework/ManagerRegistry.h"
#include "framework/QueryByExample.h"
#include "framework/WindowController.h"
#include "platform/base/Clock.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/event/KeyCode.h"
#include "platform/store/RecordFields.h"
#include "platform/store/RecordView.h"
#include "platform/ui/Window.h"

namespace quillora {

namespace {
constexpr int kReadAheadMax = 60;
}  // namespace

// --- Set-up ---

void BrowseManager::BrowseInit(int listControl, RecordView& view, RecordFile& file, const NameScope& scope,
                               WindowController& window) {
  USEMRP = true;
  RETAINROW = true;
  ILC = listControl;
  ViewInit(view, file, scope);
  WINDOW = &window;
  window_ = &window.window();
  if (const ControlView* list = window_->Control(ILC)) HASTHUMB = list->vScroll;
  POPUP.Clear();
  window.WindowAddItem(*this);
  if (window.CurrentRequest() == Request::Select) {
    SELECTING = true;
    savedBuffer_.assign(FILE->buffer(), FILE->layout().recordSize());
  }
}

int BrowseManager::BrowseDefineOrder(KeyScale* step, std::optional<std::size_t> key) {
  return ViewAddOrder(key, step);
}

void BrowseManager::BrowseAttachLocator(KeyLocator& locator, int control) {
  if (orders_.empty()) return;
  SortOrder& order = orders_.back();
  order.locator = &locator;
  if (order.freeElement) locator.LocatorInitForBrowse(control, *order.freeElement, *this);
}

void BrowseManager::BrowseMapColumn(std::size_t field, int column, std::string_view picture) {
  BrowseColumn pair;
  pair.field = field;
  pair.column = column;
  if (!picture.empty())
    if (Result<Picture> p = Picture::Parse(picture); p.ok()) pair.picture = p.value();
  FIELDS.push_back(std::move(pair));
}

// --- Rows and the record buffer ---

void BrowseManager::BrowseFillRow(BrowseRow& row) {
  const RecordLayout& layout = FILE->layout();
  const char* record = FILE->buffer();
  row.fields.resize(FIELDS.size());
  for (std::size_t i = 0; i < FIELDS.size(); ++i) {
    const FieldDesc& f = layout.fields()[FIELDS[i].field];
    const std::string_view value(record + f.offset, f.size);
    row.fields[i].assign(f.kind == FieldKind::kDate ? value : TrimRight(value));
  }
  row.icons.assign(FIELDS.size(), 0);
  row.MARK = false;
  if (const std::optional<ViewPosition>& at = VIEW->Position())
    row.VIEWPOSITION = *at;
  else
    row.VIEWPOSITION = ViewPosition();
}

void BrowseManager::CopyBack() {
  const RecordLayout& layout = FILE->layout();
  char* record = FILE->buffer();
  for (std::size_t i = 0; i < FIELDS.size(); ++i) {
    const FieldDesc& f = layout.fields()[FIELDS[i].field];
    if (!LISTQUEUE.empty() && CURRENTCHOICE >= 1) {
      const BrowseRow& row = LISTQUEUE[static_cast<std::size_t>(CURRENTCHOICE - 1)];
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
  if (index < 0 || index >= static_cast<int>(LISTQUEUE.size())) return std::nullopt;
  const ViewPosition& at = LISTQUEUE[static_cast<std::size_t>(index)].VIEWPOSITION;
  if (!at.valid()) return std::nullopt;
  return at;
}

// --- Filling ---

int BrowseManager::ReadOne(int direction) {
  Status s = direction == FillForward ? VIEW->Next() : VIEW->Previous();
  if (s.ok()) return 1;
  if (s.code() == store_error::kRecordNotAvailable) return 0;
  ViewFailed(s);
  return -1;
}

// A view that cannot be read or placed leaves the list nothing to show: the
// user is told why and the window closes.
void BrowseManager::ViewFailed(const Status& s) {
  SetLastError(s.code(), s.text(), FILE->FileErrorCode(), FILE->FileError());
  if (ErrorReporter* errors = WINDOW->Errors()) errors->FileRaise(1, FILE->name());
  WINDOW->WindowCloseWithResponse(Response::Cancelled);
}

void BrowseManager::SpareRow(BrowseRow&& row) {
  if (static_cast<int>(spareRows_.size()) < LASTITEMS) spareRows_.push_back(std::move(row));
}

void BrowseManager::ClearQueue() {
  for (BrowseRow& row : LISTQUEUE) SpareRow(std::move(row));
  LISTQUEUE.clear();
}

void BrowseManager::AddRow(int direction) {
  // A row dropped earlier is filled again: its storage is reused.
  BrowseRow row;
  if (!spareRows_.empty()) {
    row = std::move(spareRows_.back());
    spareRows_.pop_back();
  }
  BrowseFillRow(row);
  if (static_cast<int>(LISTQUEUE.size()) >= LASTITEMS && !LISTQUEUE.empty()) {
    if (direction == FillForward) {
      SpareRow(std::move(LISTQUEUE.front()));
      LISTQUEUE.erase(LISTQUEUE.begin());
    } else {
      SpareRow(std::move(LISTQUEUE.back()));
      LISTQUEUE.pop_back();
    }
  }
  if (direction == FillForward)
    LISTQUEUE.push_back(std::move(row));
  else
    LISTQUEUE.insert(LISTQUEUE.begin(), std::move(row));
}

int BrowseManager::BrowseLoadRows(int direction) {
  if (!LISTQUEUE.empty()) {
    std::optional<ViewPosition> from = RowPosition(direction == FillForward ? static_cast<int>(LISTQUEUE.size()) - 1 : 0);
    if (!from || !VIEW->SetToPosition(*from, direction == FillForward).ok()) return 0;
  }
  int read = 0;
  while (ITEMSTOFILL > 0) {
    if (USEMRP) VIEW->SetReadAhead(std::min(ITEMSTOFILL, kReadAheadMax));
    int r = ReadOne(direction);
    if (r < 0) return -1;
    if (r == 0) break;
    AddRow(direction);
    ++read;
    --ITEMSTOFILL;
  }
  ITEMSTOFILL = 0;
  return read;
}

int BrowseManager::LoadFrom(int direction, int count) {
  if (count <= 0) return 0;
  ITEMSTOFILL = count;
  int read = BrowseLoadRows(direction);
  if (read >= 0 && read < count) (direction == FillForward ? reachedBottom_ : reachedTop_) = true;
  return read;
}

void BrowseManager::RefillInPlace() {
  std::optional<ViewPosition> top = RowPosition(0);
  std::optional<ViewPosition> highlighted = RowPosition(CURRENTCHOICE - 1);
  const int former = CURRENTCHOICE;
  ClearQueue();
  const bool fromFirst = !top || !VIEW->SetToPosition(*top).ok();
  if (fromFirst) VIEW->SetToFirst();
  // Rows read backward above the first row; a fill that began with the
  // order's first record has none above it.
  auto above = [&](int count) {
    if (!fromFirst || LISTQUEUE.empty()) return LoadFrom(FillBackward, count);
    if (count > 0) reachedTop_ = true;
    return 0;
  };
  if (LoadFrom(FillForward, LASTITEMS) < 0) return;
  if (static_cast<int>(LISTQUEUE.size()) < LASTITEMS) {
    if (LISTQUEUE.empty()) VIEW->SetToLast();
    if (above(LASTITEMS - static_cast<int>(LISTQUEUE.size())) < 0) return;
  }
  int found = 0;
  if (highlighted)
    for (std::size_t i = 0; i < LISTQUEUE.size(); ++i)
      if (LISTQUEUE[i].VIEWPOSITION.id == highlighted->id) found = static_cast<int>(i) + 1;
  if (found > 0) {
    CURRENTCHOICE = found;
    if (RETAINROW && former > 0) {
      if (found < former)
        CURRENTCHOICE += std::max(0, above(former - found));
      else if (found > former)
        CURRENTCHOICE -= std::max(0, LoadFrom(FillForward, found - former));
    }
  } else {
    if (former > 0) above(former);
    CURRENTCHOICE = 1;
  }
  AfterRefill();
}

void BrowseManager::RefillAround() {
  const int keep = std::clamp(CURRENTCHOICE, 1, std::max(LASTITEMS, 1));
  ClearQueue();
  // The record and the rows below it first, in one read, then those above.
  const int below = std::max(LASTITEMS - keep + 1, 1);
  int r = LoadFrom(FillForward, below);
  if (r < 0) return;
  if (r == 0) {
    // Nothing at or after the place: the last page, its last row highlighted.
    VIEW->SetToLast();
    if (LoadFrom(FillBackward, LASTITEMS) < 0) return;
    CURRENTCHOICE = static_cast<int>(LISTQUEUE.size());
    AfterRefill();
    return;
  }
  const bool end = r < below;
  int above = LoadFrom(FillBackward, keep - 1);
  if (above < 0) return;
  int at = above + 1;
  if (!end && LoadFrom(FillForward, LASTITEMS - static_cast<int>(LISTQUEUE.size())) < 0) return;
  if (static_cast<int>(LISTQUEUE.size()) < LASTITEMS) {
    int more = LoadFrom(FillBackward, LASTITEMS - static_cast<int>(LISTQUEUE.size()));
    if (more < 0) return;
    at += more;
  }
  CURRENTCHOICE = at;
  AfterRefill();
}

void BrowseManager::RefillAtBuffer(std::size_t components) {
  if (Status s = VIEW->SetToKeyValues(components); !s.ok()) return ViewFailed(s);
  RefillAround();
}

void BrowseManager::AfterRefill() {
  CURRENTCHOICE = std::clamp(CURRENTCHOICE, 1, std::max(1, static_cast<int>(LISTQUEUE.size())));
  LOADED = true;
  if (static_cast<int>(LISTQUEUE.size()) >= LASTITEMS) SetStepLimits();
  CopyBack();
  ShowRows();
  UpdateButtons();
}

void BrowseManager::SetStepLimits() {
  SortOrder& order = CurrentOrder();
  if (!order.step || !order.freeElement) return;
  // The first and the last record stay the same while the order, its filter,
  // the day and the file do: the limits read for them still hold.
  LimitsRead now{current_, VIEW->OrderSignature(), order.applied, CurrentClock().Today(), VIEW->Stamp()};
  if (limitsRead_ == now) return;
  limitsRead_.reset();
  const FieldDesc& f = FILE->layout().fields()[*order.freeElement];
  int readAhead = VIEW->ReadAhead();
  VIEW->SetReadAhead(1);
  VIEW->SetToFirst();
  const bool first = VIEW->Next().ok();
  std::string low = first ? ReadText(FILE->buffer(), f) : std::string();
  VIEW->SetToLast();
  const bool last = VIEW->Previous().ok();
  std::string high = last ? ReadText(FILE->buffer(), f) : std::string();
  VIEW->SetReadAhead(readAhead);
  order.step->KeyScaleSetLimit(low, high);
  if (first && last) limitsRead_ = std::move(now);
}

void BrowseManager::ShowRows() {
  const SortOrder& order = CurrentOrder();
  const int size = static_cast<int>(LISTQUEUE.size());
  const bool full = size >= LASTITEMS && size > 0;
  if (order.step && order.freeElement && size > 0) {
    int estimate = order.step->KeyScaleGetPercent(ReadText(FILE->buffer(), FILE->layout().fields()[*order.freeElement]));
    thumb_ = full && estimate <= 1 ? 0 : full && estimate >= 99 ? 100 : estimate;
  } else {
    thumb_ = 50;
    if (reachedTop_ && CURRENTCHOICE == 1) thumb_ = 0;
    if (reachedBottom_ && CURRENTCHOICE == size) thumb_ = 100;
  }
  const RecordLayout& layout = FILE->layout();
  int columns = 0;
  for (const BrowseColumn& pair : FIELDS) columns = std::max(columns, pair.column);
  std::vector<ListRow> shown;
  shown.reserve(LISTQUEUE.size());
  for (const BrowseRow& row : LISTQUEUE) {
    ListRow r;
    r.cells.resize(static_cast<std::size_t>(columns));
    for (std::size_t i = 0; i < FIELDS.size(); ++i) {
      const BrowseColumn& pair = FIELDS[i];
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
  if (HASTHUMB)
    if (const ControlView* list = window_->Control(ILC); list && list->vScroll != full) {
      ControlView changed = *list;
      changed.vScroll = full;
      window_->SetControl(changed);
    }
  window_->SetRows(ILC, std::move(shown), LISTQUEUE.empty() ? 0 : CURRENTCHOICE, thumb_);
}

// --- Orders ---

void BrowseManager::BrowseReapplyOrder(bool force) { BrowseSelectOrder(CurrentOrderNumber(), force); }

bool BrowseManager::BrowseSelectOrder(int number, bool force) {
  if (number < 1 || number > static_cast<int>(orders_.size())) return false;
  const bool changed = number != current_;
  if (changed) {
    current_ = number;
    if (KeyLocator* locator = CurrentOrder().locator) locator->LocatorReset();
  }
  bool due = false;
  if (int visible = window_->VisibleRows(ILC); visible != LASTITEMS) {
    LASTITEMS = visible;
    due = true;
  }
  if (CurrentOrder().dirty) due = true;
  if (!changed && !force && LOADED && !due) {
    CopyBack();
    return false;
  }
  if (Status s = ViewApplyOrder(); !s.ok()) {
    SetLastError(s.code(), s.text(), std::to_string(s.code()), s.text());
    if (ErrorReporter* errors = WINDOW->Errors()) errors->ErrorRaise(43);
  }
  if (const ControlView* list = window_->Control(ILC); list && list->hidden) {
    LOADPENDING = true;
    return changed;
  }
  LOADPENDING = false;
  reachedTop_ = reachedBottom_ = false;
  if (SELECTING && !LOADED) {
    RefillAtBuffer(ViewOrderComponents());
  } else if (std::optional<ViewPosition> at = RowPosition(CURRENTCHOICE - 1);
             at && VIEW->SetToPosition(*at).ok()) {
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
  const bool rows = !LISTQUEUE.empty();
  for (int control : {CHANGECONTROL, DELETECONTROL, PRINTCONTROL, VIEWCONTROL})
    if (control != 0) window_->SetDisable(control, !rows);
  if (SELECTCONTROL != 0) {
    if (SELECTING) {
      window_->SetDisable(SELECTCONTROL, !rows);
      if (const ControlView* c = window_->Control(SELECTCONTROL); c && rows && !c->isDefault) {
        ControlView d = *c;
        d.isDefault = true;
        window_->SetControl(d);
      }
    } else if (HIDESELECT) {
      window_->SetDisable(SELECTCONTROL, true);
      window_->SetHide(SELECTCONTROL, true);
    }
  }
  for (const PopupItem& item : POPUP.Items())
    if (item.mimic && item.control != 0)
      if (const ControlView* c = window_->Control(item.control)) POPUP.Find(item.name)->disabled = c->disabled;
}

void BrowseManager::UpdateWindow() {
  UpdateButtons();
  if (LOADED) ShowRows();
}

void BrowseManager::ArmKeys() {
  if (!window_) return;
  // All on the list itself: typed into an entry of the window, these keys
  // stay the entry's.
  window_->AlertOn(ILC, BrowseKey::ContextMenu);
  if (EDITVIAPOPUP) {
    if (INSERTCONTROL) window_->AlertOn(ILC, BrowseKey::Insert);
    if (CHANGECONTROL) window_->AlertOn(ILC, KeyCode::CtrlBit | KeyCode::Enter);
    if (DELETECONTROL) window_->AlertOn(ILC, BrowseKey::Delete);
    if (VIEWCONTROL) window_->AlertOn(ILC, KeyCode::ShiftBit | KeyCode::Enter);
  }
  bool locators = std::any_of(orders_.begin(), orders_.end(), [](const SortOrder& o) { return o.locator; });
  if (locators) {
    for (int k = 'A'; k <= 'Z'; ++k) window_->AlertOn(ILC, k);
    for (int k = '0'; k <= '9'; ++k) window_->AlertOn(ILC, k);
    window_->AlertOn(ILC, BrowseKey::Space);
    window_->AlertOn(ILC, BrowseKey::Backspace);
  }
  BrowseBuildPopup();
}

void BrowseManager::BrowseBuildPopup() {
  POPUP.Clear();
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
    POPUP.Add(item);
  };
  if (EDITVIAPOPUP) {
    add(INSERTCONTROL, "&Insert", "Insert");
    add(CHANGECONTROL, "&Change", "Change");
    add(DELETECONTROL, "&Delete", "Delete");
    add(VIEWCONTROL, "&View", "View");
  }
  add(PRINTCONTROL, "&Print", "Print");
  if (QUERYCONTROL != 0) {
    if (!POPUP.Items().empty()) {
      PopupItem separator;
      separator.separator = true;
      separator.name = "QuerySeparator";
      POPUP.Add(separator);
    }
    add(QUERYCONTROL, "&Query", "Query");
    if (QUERY) QUERY->QueryBuildPopup(POPUP, QUERYCONTROL, EventCode::NewSelection);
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
  if (!USEPOPUP || POPUP.Items().empty()) return;
  UpdateButtons();  // items mimic their buttons as they are now
  PREVCHOICE = CURRENTCHOICE;
  PopupMenuRequest request;
  request.atMouse = atMouse;
  request.control = ILC;
  request.items = PopupEntries(POPUP, "");
  int chosen = window_->ShowPopup(std::move(request));
  if (chosen < 1 || chosen > static_cast<int>(POPUP.Items().size())) return;
  std::string name = POPUP.Items()[static_cast<std::size_t>(chosen - 1)].name;
  BrowseTakePopupChoice(name);
}

void BrowseManager::BrowseTakePopupChoice(std::string_view name) {
  const PopupItem* item = POPUP.Find(name);
  if (!item || item->disabled || item->separator || item->submenu) return;
  if (item->event == EventCode::NewSelection && item->control == QUERYCONTROL) {
    pendingPopupItem_ = item->name;
    window_->Post(EventCode::NewSelection, QUERYCONTROL);
  } else {
    Press(item->control);
  }
}

bool BrowseManager::BrowseFetchHighlighted() {
  std::optional<ViewPosition> at = RowPosition(CURRENTCHOICE - 1);
  if (!at) return false;
  Status s = VIEW->Fetch(*at);
  if (s.ok()) return true;
  SetLastError(s.code(), s.text(), FILE->FileErrorCode(), FILE->FileError());
  if (ErrorReporter* errors = WINDOW->Errors()) errors->FileRaise(9, FILE->name());
  NEEDREFRESH = true;
  RefillAround();  // the view stands where the failed read left it
  NEEDREFRESH = false;
  return false;
}

bool BrowseManager::BrowsePrimeRecord() {
  ClearRecord(FILE->buffer(), FILE->layout());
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
  std::optional<RowId> row = left ? left->position : FILE->CurrentRowId();
  if (row && FILE->GetAt(*row).ok()) return row;
  if (left) std::memcpy(FILE->buffer(), left->record.data(), std::min(left->record.size(), FILE->layout().recordSize()));
  return std::nullopt;
}

void BrowseManager::RunForm(Request request) {
  if (request == Request::Insert) {
    if (!BrowsePrimeRecord()) return;
  } else if (LISTQUEUE.empty() || !BrowseFetchHighlighted()) {
    return;
  }
  FileManager* manager = ThreadManagerRegistry().FileManagerOf(FILE);
  if (manager) manager->FileTakeLeftByCalled();  // nothing from an earlier call counts
  Response response = WINDOW->WindowRunChild(static_cast<std::uint16_t>(ASKPROCEDURE), request);
  reachedTop_ = reachedBottom_ = false;
  if (response == Response::Completed) {
    VIEW->Flush();
    std::optional<RowId> written;
    if (request == Request::Insert || request == Request::Change) written = ReadBackWritten(manager);
    // A changed record that is no longer stored left the list as a deleted one does.
    const bool leaves = request == Request::Delete ||
                        (request == Request::Change &&
                         (!written || (!CurrentOrder().applied.empty() && !filter_.Passes())));
    if (leaves) {
      if (CURRENTCHOICE >= 1 && CURRENTCHOICE <= static_cast<int>(LISTQUEUE.size()))
        LISTQUEUE.erase(LISTQUEUE.begin() + (CURRENTCHOICE - 1));
      CURRENTCHOICE = std::min(CURRENTCHOICE, static_cast<int>(LISTQUEUE.size()));
      RefillInPlace();
    } else if (written && VIEW->SetToPosition(ViewPosition{{}, {}, *written}).ok()) {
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
  window_->Select(ILC);
}

void BrowseManager::BrowseApplyQuery() {
  if (!QUERY) return;
  if (QUERY->QueryRunDialog(true) == QueryNothing) return;
  ViewSetOrderFilter(current_, kQueryFilterId, QUERY->QueryFilterText());
  BrowseReapplyOrder(true);
  BrowseBuildPopup();
}

// --- Scrolling and locators ---

void BrowseManager::ResetLocatorText() {
  if (KeyLocator* locator = CurrentOrder().locator; locator && locator->HasEntry())
    if (!static_cast<EntryKeyLocator*>(locator)->SHADOW.empty()) locator->LocatorReset();
}

void BrowseManager::Scroll(int code, std::int64_t data) {
  CURRENTEVENT = code;
  reachedTop_ = reachedBottom_ = false;
  const int size = static_cast<int>(LISTQUEUE.size());
  switch (code) {
    case EventCode::ScrollUp:
      if (CURRENTCHOICE > 1) --CURRENTCHOICE;
      else LoadFrom(FillBackward, 1);
      break;
    case EventCode::ScrollDown:
      if (CURRENTCHOICE < size) ++CURRENTCHOICE;
      else LoadFrom(FillForward, 1);
      break;
    case EventCode::PageUp: {
      int read = std::max(0, LoadFrom(FillBackward, LASTITEMS));
      CURRENTCHOICE = std::max(1, CURRENTCHOICE - (LASTITEMS - read));
      break;
    }
    case EventCode::PageDown: {
      int read = std::max(0, LoadFrom(FillForward, LASTITEMS));
      CURRENTCHOICE = std::min(static_cast<int>(LISTQUEUE.size()), CURRENTCHOICE + (LASTITEMS - read));
      break;
    }
    case EventCode::ScrollTop:
      ClearQueue();
      VIEW->SetToFirst();
      LoadFrom(FillForward, LASTITEMS);
      CURRENTCHOICE = 1;
      reachedTop_ = true;
      break;
    case EventCode::ScrollBottom:
      ClearQueue();
      VIEW->SetToLast();
      LoadFrom(FillBackward, LASTITEMS);
      CURRENTCHOICE = static_cast<int>(LISTQUEUE.size());
      reachedBottom_ = true;
      break;
    case EventCode::ScrollDrag: {
      const SortOrder& order = CurrentOrder();
      if (data <= 1) return Scroll(EventCode::ScrollTop, 0);
      if (data >= 100) return Scroll(EventCode::ScrollBottom, 0);
      if (order.step && order.freeElement) {
        WriteText(FILE->buffer(), FILE->layout().fields()[*order.freeElement],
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
  CURRENTCHOICE = std::clamp(CURRENTCHOICE, 1, std::max(1, static_cast<int>(LISTQUEUE.size())));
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
  SortOrder& order = CurrentOrder();
  KeyLocator* locator = order.locator;
  if (!locator || !locator->FREEELEMENT) return;
  int key = KeyWithoutModifiers(keyCode);
  char character = static_cast<char>(key);
  if (key >= 'A' && key <= 'Z' && !(keyCode & KeyCode::ShiftBit)) character = static_cast<char>(key - 'A' + 'a');
  const FieldDesc& field = FILE->layout().fields()[*locator->FREEELEMENT];
  if (locator->HasEntry()) {
    auto* entry = static_cast<EntryKeyLocator*>(locator);
    entry->LocatorType(character);
    WriteText(FILE->buffer(), field, entry->SHADOW);
    RefillAtBuffer(1);
    window_->Display(locator->CONTROL);
    return;
  }
  if (key == BrowseKey::Backspace) return;
  if (!LISTQUEUE.empty()) Scroll(EventCode::ScrollDown, 0);
  std::string current = ReadText(FILE->buffer(), field);
  char first = current.empty() ? '\0' : current[0];
  bool same = locator->NOCASE ? UpperAscii(std::string(1, first)) == UpperAscii(std::string(1, character))
                              : first == character;
  if (same) return;
  WriteText(FILE->buffer(), field, locator->NOCASE ? UpperAscii(std::string(1, character)) : std::string(1, character));
  RefillAtBuffer(1);
}

void BrowseManager::LocatorEntryAccepted() {
  KeyLocator* locator = CurrentOrder().locator;
  if (!locator || !locator->HasEntry() || !locator->FREEELEMENT) return;
  const std::string& text = static_cast<EntryKeyLocator*>(locator)->SHADOW;
  WriteText(FILE->buffer(), FILE->layout().fields()[*locator->FREEELEMENT], text);
  if (text.find_first_not_of(' ') == std::string::npos) return;
  window_->Select(ILC);
  RefillAtBuffer(1);
}

Severity BrowseManager::TakeEvent(const Event& event) {
  if (LOADPENDING)
    if (const ControlView* list = window_->Control(ILC); list && !list->hidden) BrowseReapplyOrder(true);
  if (event.control == ILC && ILC != 0) {
    TakeListEvent(event);
  } else if (event.code == EventCode::Accepted && event.control != 0) {
    TakeButtonPress(event.control);
  } else if (event.code == EventCode::NewSelection && event.control == QUERYCONTROL && QUERYCONTROL != 0 &&
             !pendingPopupItem_.empty()) {
    std::string item = std::move(pendingPopupItem_);
    pendingPopupItem_.clear();
    if (QUERY && QUERY->QueryTakePopupChoice(item)) BrowseApplyQuery();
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
  if (LOADED) Scroll(event.code, event.data);
}

void BrowseManager::ListRowHighlighted(const Event& event) {
  if (event.data < 1 || event.data > static_cast<std::int64_t>(LISTQUEUE.size())) return;
  LASTCHOICE = CURRENTCHOICE;
  CURRENTCHOICE = static_cast<int>(event.data);
  // Up and Down within the rows shown scroll by one row as they do
  // past the first or last row: the typed locator text is emptied.
  if (event.keyCode == KeyCode::Up || event.keyCode == KeyCode::Down) ResetLocatorText();
  CopyBack();
  ShowRows();
}

void BrowseManager::ListRowAccepted(const Event& event) {
  // A double-click or Enter on a row does what the window's default
  // button does: Change, or Select while selecting.
  if (event.keyCode == KeyCode::MouseLeft2 || (event.keyCode == KeyCode::Enter && !LISTQUEUE.empty()))
    Press(SELECTING ? SELECTCONTROL : CHANGECONTROL);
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
      {BrowseKey::Insert, &BrowseManager::INSERTCONTROL, false},
      {BrowseKey::Delete, &BrowseManager::DELETECONTROL, true},
      {KeyCode::CtrlBit | KeyCode::Enter, &BrowseManager::CHANGECONTROL, true},
      {KeyCode::ShiftBit | KeyCode::Enter, &BrowseManager::VIEWCONTROL, true},
  };
  const int key = event.keyCode;
  for (const KeyButton& k : kKeyButtons)
    if (key == k.key) {
      if (!k.needsRow || !LISTQUEUE.empty()) Press(this->*k.button);
      return;
    }
  if (key == BrowseKey::ContextMenu) BrowseShowPopup(/*atMouse=*/false);
  else if (IsLocatorKey(key)) LocatorKey(key);
}

void BrowseManager::TakeButtonPress(int control) {
  using Handler = void (*)(BrowseManager&);
  // Select is a button of the browse only while it selects a record.
  const std::pair<std::int32_t, Handler> buttons[] = {
      {INSERTCONTROL, [](BrowseManager& b) { b.RunForm(Request::Insert); }},
      {CHANGECONTROL, [](BrowseManager& b) { b.RunForm(Request::Change); }},
      {DELETECONTROL, [](BrowseManager& b) { b.RunForm(Request::Delete); }},
      {VIEWCONTROL, [](BrowseManager& b) { b.RunForm(Request::View); }},
      {PRINTCONTROL, [](BrowseManager& b) { b.PrintHighlighted(); }},
      {QUERYCONTROL, [](BrowseManager& b) { b.QueryAfresh(); }},
      {SELECTING ? SELECTCONTROL : 0,
       [](BrowseManager& b) { b.WINDOW->WindowCloseWithResponse(Response::Completed); }},
  };
  for (const auto& [button, handler] : buttons)
    if (control == button) return handler(*this);
  if (KeyLocator* l = CurrentOrder().locator; l && l->HasEntry() && control == l->CONTROL) LocatorEntryAccepted();
}

void BrowseManager::PrintHighlighted() {
  if (LISTQUEUE.empty() || !BrowseFetchHighlighted()) return;
  WINDOW->WindowRunChild(PRINTPROCEDURE, Request::Process);
  CopyBack();
}

void BrowseManager::QueryAfresh() {
  if (QUERY) QUERY->QKCURRENTQUERY.clear();
  BrowseApplyQuery();
}

void BrowseManager::Kill() {
  if (!SELECTING) return;
  if (WINDOW->CurrentResponse() == Response::Completed)
    CopyBack();
  else if (savedBuffer_.size() == FILE->layout().recordSize())
    std::memcpy(FILE->buffer(), savedBuffer_.data(), savedBuffer_.size());
  savedBuffer_.clear();
}

}  // namespace quillora
