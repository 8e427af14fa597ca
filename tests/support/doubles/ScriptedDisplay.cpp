#include "support/doubles/ScriptedDisplay.h"

#include <algorithm>

#include "platform/base/Text.h"
#include "platform/event/KeyCode.h"
#include "platform/thread/ProgramRuntime.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

int ScriptedDisplay::ShowMessage(const MessageBoxRequest& request) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::size_t index = shown_.size();
  shown_.push_back(ShownMessage{request, ThreadNumber(), 0});
  if (!answers_.empty()) {
    shown_[index].answer = answers_.front();
    answers_.pop_front();
    return shown_[index].answer;
  }
  waiting_.push_back(index);
  bool answered = false;
  {
    ThreadWaitScope idle;
    // Re-checked now and then: a program that ends while a box waits must
    // not leave this thread behind.
    auto stillWaiting = [&] {
      for (std::size_t w : waiting_)
        if (w == index) return true;
      return false;
    };
    while (stillWaiting() && !ProgramIsEnding())
      answered_.wait_for(lock, std::chrono::milliseconds(50));
    answered = !stillWaiting();
  }
  // The answer counted as pending work until this thread, no longer waiting,
  // takes it: a test that waits for idleness right after answering waits for
  // the program to act on the answer.
  if (answered) NoteEventsTaken(1);
  for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
    if (*it == index) {
      waiting_.erase(it);
      break;
    }
  int answer = shown_[index].answer;
  lock.unlock();
  LeaveIfProgramEnding();
  return answer;
}

void ScriptedDisplay::AnswerNextMessage(int button) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.push_back(button);
}

bool ScriptedDisplay::AnswerWaitingMessage(int button) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.empty()) return false;
  shown_[waiting_.front()].answer = button;
  waiting_.pop_front();
  NoteEventsPosted(1);
  answered_.notify_all();
  return true;
}

bool ScriptedDisplay::CloseEverythingUntilProgramEnds() {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds && !WaitUntilProgramEnded(std::chrono::milliseconds(0)); ++round) {
    while (AnswerWaitingMessage(Button::No)) {}
    std::vector<int> open = OpenWindows();
    for (auto w = open.rbegin(); w != open.rend(); ++w) PressCloseBox(*w);
    AnswerNextMessage(Button::No);  // the box a close box may raise (Save Record, Confirm Exit)
    WaitUntilIdle(std::chrono::seconds(5));
  }
  return WaitUntilProgramEnded(std::chrono::seconds(10));
}

std::optional<MessageBoxRequest> ScriptedDisplay::WaitingMessage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.empty()) return std::nullopt;
  return shown_[waiting_.front()].request;
}

namespace {
std::string WithoutMnemonic(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '&') out.push_back(c);
  return out;
}
// The id of the first enabled entry with `text`, 0 none.
int PopupEntryTexted(const std::vector<PopupMenuEntry>& items, const std::string& text) {
  for (const PopupMenuEntry& e : items) {
    if (e.separator || e.disabled) continue;
    if (!e.items.empty()) {
      if (int id = PopupEntryTexted(e.items, text)) return id;
    } else if (e.text == text || WithoutMnemonic(e.text) == WithoutMnemonic(text)) {
      return e.id;
    }
  }
  return 0;
}
}  // namespace

int ScriptedDisplay::ShowPopupMenu(const PopupMenuRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  ShownPopup shown{request, ThreadNumber(), 0};
  if (!popupAnswers_.empty()) {
    if (!popupAnswers_.front().empty()) shown.answer = PopupEntryTexted(request.items, popupAnswers_.front());
    popupAnswers_.pop_front();
  }
  popups_.push_back(shown);
  return shown.answer;
}

void ScriptedDisplay::AnswerNextPopup(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  popupAnswers_.push_back(std::move(text));
}

std::vector<ScriptedDisplay::ShownPopup> ScriptedDisplay::Popups() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return popups_;
}

std::vector<ScriptedDisplay::ShownMessage> ScriptedDisplay::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_;
}

void ScriptedDisplay::ClearMessages() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!waiting_.empty()) return;  // a waiting box keeps its place in shown_
  shown_.clear();
  answers_.clear();
}

}  // namespace quillora

// ---- Windows ----

namespace quillora {

namespace {
std::string WithoutAmpersand(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '&') out.push_back(c);
  return out;
}
bool Focusable(ControlKind kind) {
  switch (kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Button:
    case ControlKind::Check: case ControlKind::Radio: case ControlKind::List:
    case ControlKind::Spin: case ControlKind::Combo: case ControlKind::DropCombo:
    case ControlKind::DropList: case ControlKind::Sheet:
      return true;
    default:
      return false;
  }
}
// The tab a sheet shows: its chosen one, else its first.
int ShownTab(const WindowView& view, const ControlView& sheet) {
  if (sheet.selected != 0) return sheet.selected;
  for (const ControlView& c : view.controls)
    if (c.kind == ControlKind::Tab && c.parent == sheet.number) return c.number;
  return 0;
}
}  // namespace

void ScriptedDisplay::OpenWindow(const WindowView& view, std::shared_ptr<EventQueue> events) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow w;
  w.view = view;
  w.events = std::move(events);
  windows_[view.window.id] = std::move(w);
  order_.push_back(view.window.id);
}

void ScriptedDisplay::UpdateWindow(const WindowProperties& properties) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(properties.id);
  if (it == windows_.end() || !it->second.open) return;
  WindowGeometry where = it->second.view.window.geometry;
  it->second.view.window = properties;
  if (!properties.placeWindow) it->second.view.window.geometry = where;
}

void ScriptedDisplay::UpdateControl(int window, ControlView control) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(window);
  if (it == windows_.end() || !it->second.open) return;
  if (ControlView* c = FindControl(it->second.view, control.number))
    *c = std::move(control);
  else
    it->second.view.controls.push_back(std::move(control));
}

void ScriptedDisplay::RemoveControl(int window, int control) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  auto& controls = it->second.view.controls;
  for (auto c = controls.begin(); c != controls.end(); ++c)
    if (c->number == control) {
      controls.erase(c);
      break;
    }
  if (it->second.focus == control) it->second.focus = 0;
}

void ScriptedDisplay::SetFocus(int window, int control) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(window);
  if (it != windows_.end() && it->second.open) it->second.focus = control;
}

void ScriptedDisplay::CloseWindow(int window) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(window);
  if (it != windows_.end()) it->second.open = false;
}

int ScriptedDisplay::VisibleListRows(int window, int control) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(window);
  if (it == windows_.end()) return 1;
  auto rows = it->second.visibleRows.find(control);
  if (rows != it->second.visibleRows.end()) return rows->second;
  const ControlView* c = FindControl(it->second.view, control);
  if (!c || c->rect.height <= 0) return 1;
  int n = c->rect.height / 10 - (c->columns.empty() ? 0 : 1);
  return n < 1 ? 1 : n;
}

WindowGeometry ScriptedDisplay::QueryGeometry(int window) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(window);
  return it == windows_.end() ? WindowGeometry{} : it->second.view.window.geometry;
}

void ScriptedDisplay::Beep() {
  std::lock_guard<std::mutex> lock(mutex_);
  ++beeps_;
}

std::vector<int> ScriptedDisplay::OpenWindows() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> out;
  for (int id : order_)
    if (windows_.at(id).open) out.push_back(id);
  return out;
}

int ScriptedDisplay::WindowTitled(std::string_view title) const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    const ScriptedWindow& w = windows_.at(*it);
    if (w.open && w.view.window.title == title) return *it;
  }
  return 0;
}

int ScriptedDisplay::NewestWindow() const {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = order_.rbegin(); it != order_.rend(); ++it)
    if (windows_.at(*it).open) return *it;
  return 0;
}

bool ScriptedDisplay::IsOpen(int window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const ScriptedWindow* w = Find(window);
  return w && w->open;
}

std::optional<WindowView> ScriptedDisplay::View(int window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const ScriptedWindow* w = Find(window);
  if (!w) return std::nullopt;
  return w->view;
}

std::string ScriptedDisplay::Title(int window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const ScriptedWindow* w = Find(window);
  return w ? w->view.window.title : std::string();
}

WindowGeometry ScriptedDisplay::Geometry(int window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const ScriptedWindow* w = Find(window);
  return w ? w->view.window.geometry : WindowGeometry{};
}

int ScriptedDisplay::Focus(int window) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const ScriptedWindow* w = Find(window);
  return w ? w->focus : 0;
}

std::string ScriptedDisplay::Text(int window, std::string_view control) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const ScriptedWindow* w = Find(window);
  if (!w) return {};
  const ControlView* c = Named(*w, control);
  return c ? c->text : std::string();
}

std::vector<std::vector<std::string>> ScriptedDisplay::Rows(int window, std::string_view list) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::vector<std::string>> out;
  const ScriptedWindow* w = Find(window);
  if (!w) return out;
  const ControlView* c = Named(*w, list);
  if (!c) return out;
  for (const ListRow& row : c->rows) {
    std::vector<std::string> cells;
    for (const ListCell& cell : row.cells) cells.push_back(cell.text);
    out.push_back(std::move(cells));
  }
  return out;
}

int ScriptedDisplay::Beeps() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return beeps_;
}

std::vector<std::string> ScriptedDisplay::StandardActions() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return actions_;
}

bool ScriptedDisplay::Press(int window, std::string_view control) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  ControlView* c = Named(*w, control);
  if (!c || !Reachable(*w, *c)) return false;
  switch (c->kind) {
    case ControlKind::Button:
    case ControlKind::MenuItem:
    case ControlKind::Check:
    case ControlKind::Radio:
      break;
    default:
      return false;
  }
  if (c->kind != ControlKind::MenuItem && !c->flat) MoveFocus(*w, c->number);
  if (!c->standardAction.empty()) {
    if (c->standardAction == "close")
      Post(*w, Event{EventCode::CloseWindow, window, 0, 0, {}, KeyCode::MouseLeft});
    else
      actions_.push_back(c->standardAction);
    return true;
  }
  Event e{EventCode::Accepted, window, c->number, 0, {}, KeyCode::MouseLeft};
  if (c->kind == ControlKind::Check) {
    c->checked = !c->checked;
    e.data = c->checked ? 1 : 0;
  }
  Post(*w, std::move(e));
  return true;
}

bool ScriptedDisplay::Type(int window, std::string_view control, std::string_view utf8) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  ControlView* c = Named(*w, control);
  if (!c || !Reachable(*w, *c) || c->readOnly) return false;
  switch (c->kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin:
    case ControlKind::Combo: case ControlKind::DropCombo:
      break;
    default:
      return false;
  }
  std::string single;
  if (!Utf8ToCp1252(utf8, single)) {
    ++beeps_;
    return false;
  }
  // A multi-line text counts its line breaks as they are stored, CR LF, and
  // takes no half of one.
  if (c->kind == ControlKind::Text) single = WithCrLfLineEnds(single);
  if (c->maxLength > 0 && single.size() > static_cast<std::size_t>(c->maxLength)) {
    single.resize(static_cast<std::size_t>(c->maxLength));
    if (c->kind == ControlKind::Text && !single.empty() && single.back() == '\r') single.pop_back();
  }
  MoveFocus(*w, c->number);
  c->text = Cp1252ToUtf8(single);
  if (c->immediate) Post(*w, Event{EventCode::NewSelection, window, c->number, 0, c->text, 0});
  Post(*w, Event{EventCode::Accepted, window, c->number, 0, c->text, KeyCode::Tab});
  return true;
}

bool ScriptedDisplay::ChooseTab(int window, std::string_view tab) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  ControlView* t = Named(*w, tab);
  if (!t || t->kind != ControlKind::Tab || !Reachable(*w, *t)) return false;
  ControlView* sheet = FindControl(w->view, t->parent);
  if (!sheet) return false;
  sheet->selected = t->number;
  Post(*w, Event{EventCode::NewSelection, window, sheet->number, t->number, {}, KeyCode::MouseLeft});
  return true;
}

bool ScriptedDisplay::ChooseRow(int window, std::string_view list, int row, bool doubleClick) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  ControlView* c = Named(*w, list);
  if (!c || c->kind != ControlKind::List || !Reachable(*w, *c)) return false;
  if (row < 1 || row > static_cast<int>(c->rows.size())) return false;
  MoveFocus(*w, c->number);
  c->selected = row;
  Post(*w, Event{EventCode::NewSelection, window, c->number, row, {}, KeyCode::MouseLeft});
  if (doubleClick) Post(*w, Event{EventCode::Accepted, window, c->number, row, {}, KeyCode::MouseLeft2});
  return true;
}

bool ScriptedDisplay::Scroll(int window, std::string_view list, int eventCode, int data) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  ControlView* c = Named(*w, list);
  if (!c || c->kind != ControlKind::List || !Reachable(*w, *c)) return false;
  if (eventCode < EventCode::ScrollUp || eventCode > EventCode::ScrollDrag) return false;
  Post(*w, Event{eventCode, window, c->number, data, {}, 0});
  return true;
}

bool ScriptedDisplay::MoveScrollBar(int window, std::string_view bar, int position) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  ControlView* c = Named(*w, bar);
  if (!c || c->kind != ControlKind::ScrollBar || !Reachable(*w, *c)) return false;
  // A bar goes no further than its ends, as a dragged thumb stops there.
  c->value = std::clamp(position, c->rangeLow, std::max(c->rangeLow, c->rangeHigh));
  Post(*w, Event{EventCode::Accepted, window, c->number, c->value, {}, KeyCode::MouseLeft});
  return true;
}

bool ScriptedDisplay::TypeKeys(int window, std::string_view utf8) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  std::vector<int> alerted = w->view.window.alertKeys;
  if (const ControlView* focused = FindControl(w->view, w->focus))
    alerted.insert(alerted.end(), focused->alertKeys.begin(), focused->alertKeys.end());
  if (std::find(alerted.begin(), alerted.end(), KeyCode::TypedCharacter) == alerted.end()) return false;
  // One character at a time: a UTF-8 lead byte and its continuation bytes.
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    Post(*w, Event{EventCode::AlertKey, window, w->focus, 0, std::string(utf8.substr(i, n)), KeyCode::TypedCharacter});
    i += n;
  }
  return true;
}

bool ScriptedDisplay::PressKey(int window, int keyCode) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  std::vector<int> alerted = w->view.window.alertKeys;
  if (const ControlView* focused = FindControl(w->view, w->focus))
    alerted.insert(alerted.end(), focused->alertKeys.begin(), focused->alertKeys.end());
  for (int key : alerted)
    if (key == keyCode) {
      Post(*w, Event{EventCode::AlertKey, window, w->focus, 0, {}, keyCode});
      return true;
    }
  // The focused list takes its own keys, as the list control does.
  if (ControlView* list = FindControl(w->view, w->focus); list && list->kind == ControlKind::List) {
    const int shown = static_cast<int>(list->rows.size());
    auto highlight = [&](int row) {
      list->selected = row;
      Post(*w, Event{EventCode::NewSelection, window, list->number, row, {}, keyCode});
    };
    auto scroll = [&](int code) { Post(*w, Event{code, window, list->number, 0, {}, keyCode}); };
    switch (keyCode) {
      case KeyCode::Up:
        if (list->selected > 1 && list->selected <= shown) highlight(list->selected - 1);
        else scroll(EventCode::ScrollUp);
        return true;
      case KeyCode::Down:
        if (list->selected >= 1 && list->selected < shown) highlight(list->selected + 1);
        else if (list->selected == 0 && shown > 0) highlight(1);
        else scroll(EventCode::ScrollDown);
        return true;
      case KeyCode::PageUp: scroll(EventCode::PageUp); return true;
      case KeyCode::PageDown: scroll(EventCode::PageDown); return true;
      case KeyCode::CtrlBit | KeyCode::Home: scroll(EventCode::ScrollTop); return true;
      case KeyCode::CtrlBit | KeyCode::End: scroll(EventCode::ScrollBottom); return true;
      case KeyCode::Enter:
        if (list->selected > 0) {
          Post(*w, Event{EventCode::Accepted, window, list->number, list->selected, {}, KeyCode::Enter});
          return true;
        }
        break;
      default:
        break;
    }
  }
  if (keyCode == KeyCode::Enter) {
    for (const ControlView& c : w->view.controls)
      if (c.isDefault && c.kind == ControlKind::Button && Reachable(*w, c)) {
        Post(*w, Event{EventCode::Accepted, window, c.number, 0, {}, KeyCode::Enter});
        return true;
      }
  }
  if (keyCode == KeyCode::Esc) {
    for (const ControlView& c : w->view.controls)
      if (c.isCancel && c.kind == ControlKind::Button && Reachable(*w, c)) {
        if (c.standardAction == "close")
          Post(*w, Event{EventCode::CloseWindow, window, 0, 0, {}, KeyCode::Esc});
        else if (!c.standardAction.empty())
          actions_.push_back(c.standardAction);
        else
          Post(*w, Event{EventCode::Accepted, window, c.number, 0, {}, KeyCode::Esc});
        return true;
      }
    if (w->view.window.escapeCloses && w->view.window.systemMenu) {
      Post(*w, Event{EventCode::CloseWindow, window, 0, 0, {}, KeyCode::Esc});
      return true;
    }
  }
  return false;
}

bool ScriptedDisplay::Click(int window, std::string_view region) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  const ControlView* r = Named(*w, region);
  if (!r || r->kind != ControlKind::Region || !Reachable(*w, *r)) return false;
  const int x = r->rect.x + std::max(r->rect.width, 0) / 2;
  const int y = r->rect.y + std::max(r->rect.height, 0) / 2;
  // One click does one thing: the topmost (latest) enabled button under the
  // point takes it; over nothing clickable the region posts its MouseUp.
  for (auto c = w->view.controls.rbegin(); c != w->view.controls.rend(); ++c) {
    if (c->kind != ControlKind::Button || !Reachable(*w, *c)) continue;
    const DialogRect& b = c->rect;
    if (x < b.x || y < b.y || x >= b.x + b.width || y >= b.y + b.height) continue;
    if (!c->flat) MoveFocus(*w, c->number);
    Post(*w, Event{EventCode::Accepted, window, c->number, 0, {}, KeyCode::MouseLeft});
    return true;
  }
  Post(*w, Event{EventCode::MouseUp, window, r->number, 0, {}, KeyCode::MouseLeft});
  return true;
}

bool ScriptedDisplay::RightClickRow(int window, std::string_view list, int row) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  ControlView* c = Named(*w, list);
  if (!c || c->kind != ControlKind::List || !Reachable(*w, *c)) return false;
  if (row < 0 || row > static_cast<int>(c->rows.size())) return false;
  MoveFocus(*w, c->number);
  if (row > 0 && c->selected != row) {
    c->selected = row;
    Post(*w, Event{EventCode::NewSelection, window, c->number, row, {}, KeyCode::MouseRight});
  }
  Post(*w, Event{EventCode::MouseUp, window, c->number, row, {}, KeyCode::MouseRight});
  return true;
}

bool ScriptedDisplay::Focus(int window, std::string_view control) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  ControlView* c = Named(*w, control);
  if (!c || !Reachable(*w, *c) || !Focusable(c->kind)) return false;
  MoveFocus(*w, c->number);
  return true;
}

bool ScriptedDisplay::PressCloseBox(int window) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w || !w->view.window.systemMenu) return false;
  Post(*w, Event{EventCode::CloseWindow, window, 0, 0, {}, KeyCode::MouseLeft});
  return true;
}

bool ScriptedDisplay::Resize(int window, int width, int height) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w || !w->view.window.resizable) return false;
  WindowProperties& p = w->view.window;
  if (width < p.minWidth || height < p.minHeight) return false;
  if ((p.maxWidth > 0 && width > p.maxWidth) || (p.maxHeight > 0 && height > p.maxHeight)) return false;
  p.geometry.width = width;
  p.geometry.height = height;
  p.geometry.state = WindowState::Normal;
  Post(*w, Event{EventCode::Sized, window, 0, PackSize(width, height), {}, 0});
  return true;
}

bool ScriptedDisplay::Maximize(int window) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w || !w->view.window.resizable) return false;
  WindowGeometry& g = w->view.window.geometry;
  g.state = WindowState::Maximized;
  Post(*w, Event{EventCode::Maximized, window, 0, PackSize(g.width, g.height), {}, 0});
  return true;
}

bool ScriptedDisplay::Restore(int window) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  WindowGeometry& g = w->view.window.geometry;
  g.state = WindowState::Normal;
  Post(*w, Event{EventCode::Restored, window, 0, PackSize(g.width, g.height), {}, 0});
  return true;
}

bool ScriptedDisplay::Move(int window, int x, int y) {
  std::lock_guard<std::mutex> lock(mutex_);
  ScriptedWindow* w = Usable(window);
  if (!w) return false;
  w->view.window.geometry.x = x;
  w->view.window.geometry.y = y;
  w->moved = true;
  return true;
}

void ScriptedDisplay::SetVisibleRows(int window, std::string_view list, int rows) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  if (const ControlView* c = Named(it->second, list)) it->second.visibleRows[c->number] = rows;
}

bool ScriptedDisplay::WaitUntilIdle(std::chrono::milliseconds timeout) {
  return WaitUntilProgramIdle(timeout);
}

const ScriptedDisplay::ScriptedWindow* ScriptedDisplay::Find(int window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

ScriptedDisplay::ScriptedWindow* ScriptedDisplay::Usable(int window) {
  auto it = windows_.find(window);
  if (it == windows_.end() || !it->second.open) return nullptr;
  int thread = it->second.view.window.thread;
  for (auto id = order_.rbegin(); id != order_.rend(); ++id) {
    const ScriptedWindow& other = windows_.at(*id);
    if (other.open && other.view.window.thread == thread) {
      if (*id != window) return nullptr;  // a newer window of its thread is on top
      break;
    }
  }
  for (std::size_t waiting : waiting_)
    if (shown_[waiting].thread == thread) return nullptr;
  return &it->second;
}

const ControlView* ScriptedDisplay::Named(const ScriptedWindow& w, std::string_view name) {
  if (name.size() > 1 && name[0] == '#') {
    int number = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return nullptr;
      number = number * 10 + (c - '0');
    }
    return FindControl(w.view, number);
  }
  for (const ControlView& c : w.view.controls)
    if (!c.label.empty() && EqualNoCase(c.label, name)) return &c;
  for (const ControlView& c : w.view.controls)
    if (c.text == name) return &c;
  std::string plain = WithoutAmpersand(name);
  for (const ControlView& c : w.view.controls)
    if (!c.text.empty() && WithoutAmpersand(c.text) == plain) return &c;
  return nullptr;
}

ControlView* ScriptedDisplay::Named(ScriptedWindow& w, std::string_view name) {
  return const_cast<ControlView*>(Named(static_cast<const ScriptedWindow&>(w), name));
}

bool ScriptedDisplay::Reachable(const ScriptedWindow& w, const ControlView& c) {
  const ControlView* at = &c;
  for (int depth = 0; at && depth < 16; ++depth) {
    if (at->hidden || at->disabled) return false;
    if (at->parent == 0) return true;
    const ControlView* parent = FindControl(w.view, at->parent);
    if (!parent) return true;
    if (parent->kind == ControlKind::Tab && at->kind != ControlKind::Tab) {
      const ControlView* sheet = FindControl(w.view, parent->parent);
      if (sheet && ShownTab(w.view, *sheet) != parent->number) return false;
    }
    at = parent;
  }
  return true;
}

void ScriptedDisplay::Post(ScriptedWindow& w, Event event) {
  if (w.events) w.events->Post(std::move(event));
}

void ScriptedDisplay::MoveFocus(ScriptedWindow& w, int control) {
  if (w.focus == control) return;
  w.focus = control;
  Post(w, Event{EventCode::Selected, w.view.window.id, control, 0, {}, 0});
}

}  // namespace quillora
