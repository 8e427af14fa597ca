#include "platform/ui/Window.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/base/Text.h"
#include "platform/display/Display.h"
#include "platform/event/EventQueue.h"
#include "platform/event/KeyAlias.h"
#include "platform/event/WindowTimers.h"
#include "platform/thread/ThreadContext.h"

namespace quillora {

namespace {

std::atomic<int> gNextWindowId{1};

// The thread's open windows, oldest first.
struct WindowStack {
  std::vector<Window*> open;
  int lastKeyCode = 0;
};

// Events AcceptAll posts carry this key code, and the run's number in `data`.
constexpr int kAcceptAllKey = -1;

bool TakesText(ControlKind kind) {
  switch (kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin:
    case ControlKind::Combo: case ControlKind::DropCombo:
      return true;
    default:
      return false;
  }
}

}  // namespace

Window::Window(WindowDescription description, std::vector<std::optional<quillora::Picture>> pictures)
    : name_(description.name), helpId_(description.helpId), props_(description.window) {
  props_.id = gNextWindowId.fetch_add(1);
  props_.thread = ThreadNumber();
  designedWidth_ = props_.geometry.width;
  designedHeight_ = props_.geometry.height;
  timer_ = std::max(0, description.timer);
  for (std::size_t i = 0; i < description.controls.size(); ++i) {
    Slot s;
    s.description = description.controls[i];
    s.view = s.description.view;
    s.view.alertKeys = s.description.alertKeys;
    if (i < pictures.size()) s.picture = pictures[i];
    slots_.push_back(std::move(s));
  }
  alerts_ = props_.alertKeys;
  props_.alertKeys.clear();
  current_.window = props_.id;
}

Window::~Window() {
  if (open_) Close();
}

std::string Window::Title() const {
  std::string out;
  Utf8ToCp1252(props_.title, out);
  return out;
}

void Window::SetTitle(std::string_view cp1252) {
  props_.title = Cp1252ToUtf8(cp1252);
  PushWindow();
}

void Window::SetIcon(std::string name) {
  props_.icon = std::move(name);
  PushWindow();
}

void Window::SetCursor(std::string name) {
  props_.cursor = std::move(name);
  PushWindow();
}

WindowGeometry Window::Geometry() {
  if (open_) props_.geometry = CurrentDisplay().QueryGeometry(props_.id);
  return props_.geometry;
}

void Window::SetGeometry(const WindowGeometry& geometry) {
  props_.geometry = geometry;
  props_.centered = false;
  PushWindow(/*placed=*/true);
}

void Window::SetMinimumSize(int width, int height) {
  props_.minWidth = width;
  props_.minHeight = height;
  PushWindow();
}

void Window::SetMaximumSize(int width, int height) {
  props_.maxWidth = width;
  props_.maxHeight = height;
  PushWindow();
}

void Window::SetStatusText(int part, std::string_view cp1252) {
  if (part < 1 || part > static_cast<int>(props_.statusTexts.size())) return;
  props_.statusTexts[static_cast<std::size_t>(part - 1)] = Cp1252ToUtf8(cp1252);
  PushWindow();
}

void Window::SetTimer(int hundredths) {
  timer_ = std::max(0, hundredths);
  if (open_) CurrentWindowTimers().Set(props_.id, queue_, timer_);
}

std::vector<int> Window::ControlNumbers() const {
  std::vector<int> out;
  for (const Slot& s : slots_) out.push_back(s.view.number);
  return out;
}

int Window::ControlNumber(std::string_view label) const {
  for (const Slot& s : slots_)
    if (!s.view.label.empty() && EqualNoCase(s.view.label, label)) return s.view.number;
  return 0;
}

const ControlView* Window::Control(int control) const {
  const Slot* s = Find(control);
  return s ? &s->view : nullptr;
}

std::string Window::Text(int control) const {
  const Slot* s = Find(control);
  std::string out;
  if (s) Utf8ToCp1252(s->view.text, out);
  return out;
}

void Window::SetText(int control, std::string_view cp1252) {
  if (Slot* s = Find(control)) {
    s->view.text = Cp1252ToUtf8(cp1252);
    Push(*s);
  }
}

void Window::SetHide(int control, bool hide) {
  if (Slot* s = Find(control); s && s->view.hidden != hide) {
    s->view.hidden = hide;
    Push(*s);
  }
}

void Window::SetDisable(int control, bool disable) {
  if (Slot* s = Find(control); s && s->view.disabled != disable) {
    s->view.disabled = disable;
    Push(*s);
  }
}

void Window::SetRect(int control, const DialogRect& rect) {
  if (Slot* s = Find(control); s && !(s->view.rect == rect)) {
    s->view.rect = rect;
    Push(*s);
  }
}

void Window::SetSelected(int control, int selected) {
  if (Slot* s = Find(control)) {
    s->view.selected = selected;
    Push(*s);
  }
}

void Window::SetChecked(int control, bool checked) {
  if (Slot* s = Find(control)) {
    s->view.checked = checked;
    Push(*s);
  }
}

void Window::SetIcon(int control, std::string name) {
  if (Slot* s = Find(control)) {
    s->view.icon = std::move(name);
    Push(*s);
  }
}

void Window::SetValue(int control, int value) {
  if (Slot* s = Find(control)) {
    s->view.value = value;
    Push(*s);
  }
}

void Window::SetRows(int control, std::vector<ListRow> rows, int selected, int thumb, std::optional<bool> vScroll) {
  if (Slot* s = Find(control)) {
    for (ListRow& row : rows)
      for (ListCell& cell : row.cells)
        if (!IsAscii(cell.text)) cell.text = Cp1252ToUtf8(cell.text);
    s->view.rows = std::move(rows);
    s->view.selected = selected;
    s->view.thumb = thumb;
    if (vScroll) s->view.vScroll = *vScroll;
    Push(*s);
  }
}

void Window::SetControl(const ControlView& view) {
  if (Slot* s = Find(view.number)) {
    s->view = view;
    Push(*s);
  }
}

bool Window::CreateControl(const ControlView& view) {
  if (view.number <= 0 || Find(view.number)) return false;
  Slot s;
  s.description.view = view;
  s.view = view;
  slots_.push_back(std::move(s));
  Push(slots_.back());
  return true;
}

void Window::DestroyControl(int control) {
  auto it = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.view.number == control; });
  if (it == slots_.end()) return;
  slots_.erase(it);
  if (focus_ == control) focus_ = 0;
  if (open_) CurrentDisplay().RemoveControl(props_.id, control);
}

const std::string& Window::Picture(int control) const {
  static const std::string kNone;
  const Slot* s = Find(control);
  return s ? s->description.picture : kNone;
}

void Window::Bind(int control, std::shared_ptr<UseBinding> binding) {
  if (Slot* s = Find(control)) s->binding = std::move(binding);
}

void Window::ShowValue(Slot& slot) {
  if (!slot.binding) return;
  slot.refused = false;
  std::string value = slot.binding->Get();
  if (slot.view.kind == ControlKind::Check) {
    slot.view.checked = TrimRight(value) == TrimRight(slot.description.trueValue);
    return;
  }
  if (slot.view.kind == ControlKind::Progress) {
    slot.view.value = static_cast<int>(NumberOfText(value));
    return;
  }
  std::string shown = slot.picture ? slot.picture->Format(std::string_view(value)) : std::string(TrimRight(value));
  slot.view.text = Cp1252ToUtf8(shown);
}

void Window::Display(int control) {
  for (Slot& s : slots_) {
    if (control != 0 && s.view.number != control) continue;
    if (!s.binding && control == 0) continue;
    ShowValue(s);
    Push(s);
  }
}

int Window::VisibleRows(int list) {
  if (!open_ || !Find(list)) return 1;
  return std::max(1, CurrentDisplay().VisibleListRows(props_.id, list));
}

void Window::Open() {
  if (open_) return;
  queue_ = ThisThreadQueue();
  for (Slot& s : slots_) ShowValue(s);
  WindowView view;
  for (const Slot& s : slots_) view.controls.push_back(Shown(s));
  view.window = Shown();
  open_ = true;
  CurrentDisplay().OpenWindow(view, queue_);
  if (ThreadContext* context = ThreadContext::Current())
    context->Local<WindowStack>().open.push_back(this);
  Post(EventCode::OpenWindow);
  if (timer_ > 0) CurrentWindowTimers().Set(props_.id, queue_, timer_);
}

void Window::Close() {
  if (!open_) return;
  CurrentWindowTimers().Stop(props_.id);
  props_.geometry = CurrentDisplay().QueryGeometry(props_.id);
  CurrentDisplay().CloseWindow(props_.id);
  open_ = false;
  if (ThreadContext* context = ThreadContext::Current()) {
    auto& stack = context->Local<WindowStack>().open;
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  }
}

Window* Window::Current() {
  ThreadContext* context = ThreadContext::Current();
  if (!context) return nullptr;
  WindowStack* stack = context->FindLocal<WindowStack>();
  return stack && !stack->open.empty() ? stack->open.back() : nullptr;
}

int Window::LastKeyCode() {
  ThreadContext* context = ThreadContext::Current();
  return context ? context->Local<WindowStack>().lastKeyCode : 0;
}

void Window::ClearLastKeyCode() {
  if (ThreadContext* context = ThreadContext::Current()) context->Local<WindowStack>().lastKeyCode = 0;
}

void Window::Post(int code, int control, std::int64_t data) {
  std::shared_ptr<EventQueue> queue = queue_ ? queue_ : ThisThreadQueue();
  if (queue) queue->Post(Event{code, props_.id, control, data, {}, 0});
}

void Window::Select(int control) {
  focus_ = control;
  if (open_) CurrentDisplay().SetFocus(props_.id, control);
}

void Window::Alert(int keyCode) {
  if (std::find(alerts_.begin(), alerts_.end(), keyCode) == alerts_.end()) alerts_.push_back(keyCode);
  PushWindow();
}

bool Window::IsAlerted(int keyCode) const {
  return std::find(alerts_.begin(), alerts_.end(), keyCode) != alerts_.end();
}

void Window::Unalert(int keyCode) {
  alerts_.erase(std::remove(alerts_.begin(), alerts_.end(), keyCode), alerts_.end());
  PushWindow();
}

void Window::AlertOn(int control, int keyCode) {
  Slot* s = Find(control);
  if (!s || std::find(s->view.alertKeys.begin(), s->view.alertKeys.end(), keyCode) != s->view.alertKeys.end()) return;
  s->view.alertKeys.push_back(keyCode);
  Push(*s);
}

void Window::UnalertOn(int control, int keyCode) {
  Slot* s = Find(control);
  if (!s) return;
  auto& keys = s->view.alertKeys;
  auto kept = std::remove(keys.begin(), keys.end(), keyCode);
  if (kept == keys.end()) return;
  keys.erase(kept, keys.end());
  Push(*s);
}

int Window::ShowPopup(PopupMenuRequest request) {
  if (!open_) return 0;
  request.window = props_.id;
  return CurrentDisplay().ShowPopupMenu(request);
}

int Window::AddHandler(int code, std::function<void(const Event&)> handler) {
  handlers_.push_back(Handler{nextHandler_, code, std::move(handler)});
  return nextHandler_++;
}

void Window::RemoveHandler(int id) {
  handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.id == id; }),
                  handlers_.end());
}

void Window::AcceptAll() {
  acceptingAll_ = true;
  ++acceptRun_;
  std::shared_ptr<EventQueue> queue = queue_ ? queue_ : ThisThreadQueue();
  if (!queue) return;
  for (const Slot& s : slots_) {
    if (s.view.hidden || s.view.disabled || s.view.readOnly) continue;
    if (!TakesText(s.view.kind) && s.view.kind != ControlKind::Check) continue;
    Event e{EventCode::Accepted, props_.id, s.view.number, acceptRun_, s.view.text, kAcceptAllKey};
    if (s.view.kind == ControlKind::Check) e.data = acceptRun_;
    queue->Post(std::move(e));
  }
  queue->Post(Event{EventCode::Completed, props_.id, 0, acceptRun_, {}, kAcceptAllKey});
}

void Window::Beep() { CurrentDisplay().Beep(); }

Event Window::NextEvent() {
  if (!queue_) queue_ = ThisThreadQueue();
  for (;;) {
    Event e = queue_->Wait();
    if (e.code == EventCode::Timer && e.control == 0) CurrentWindowTimers().Taken(e.window);
    if (e.window != props_.id) continue;
    if (!Apply(e)) continue;
    current_ = e;
    if (e.keyCode > 0)
      if (ThreadContext* context = ThreadContext::Current()) context->Local<WindowStack>().lastKeyCode = e.keyCode;
    std::vector<Handler> handlers = handlers_;  // a handler may remove itself
    for (const Handler& h : handlers)
      if (h.code == e.code) h.fn(e);
    return e;
  }
}

bool Window::Apply(Event& e) {
  if (e.keyCode == kAcceptAllKey) {
    // Events of an AcceptAll run that a rejection (or a later run) ended.
    if (!acceptingAll_ || e.data != acceptRun_) return false;
    if (e.code == EventCode::Completed) acceptingAll_ = false;
  }
  switch (e.code) {
    case EventCode::AlertKey: {
      int key = AliasedKey(e.keyCode);
      bool alerted = std::find(alerts_.begin(), alerts_.end(), key) != alerts_.end();
      if (!alerted)
        if (const Slot* s = Find(e.control))
          alerted = std::find(s->view.alertKeys.begin(), s->view.alertKeys.end(), key) != s->view.alertKeys.end();
      e.keyCode = key;
      return alerted;
    }
    case EventCode::Selected:
      if (Find(e.control)) focus_ = e.control;
      return true;
    case EventCode::Sized:
    case EventCode::Maximized:
    case EventCode::Restored:
      if (e.data != 0) {
        props_.geometry.width = PackedWidth(e.data);
        props_.geometry.height = PackedHeight(e.data);
      }
      props_.geometry.state = e.code == EventCode::Maximized ? WindowState::Maximized : WindowState::Normal;
      return true;
    case EventCode::NewSelection: {
      Slot* s = Find(e.control);
      if (!s) return e.control == 0;
      if (s->view.kind == ControlKind::List || s->view.kind == ControlKind::Sheet ||
          s->view.kind == ControlKind::DropList || s->view.kind == ControlKind::DropCombo)
        s->view.selected = static_cast<int>(e.data);
      else if (TakesText(s->view.kind) && !e.text.empty())
        s->view.text = e.text;
      return true;
    }
    case EventCode::Accepted: {
      Slot* s = Find(e.control);
      if (!s) return e.control == 0;
      // A completion validates each control as it stands when its turn comes,
      // so values the program set after the run began (a form's defaults on
      // OK) are the ones validated and stored.
      if (e.keyCode == kAcceptAllKey && s->view.kind != ControlKind::Check) e.text = s->view.text;
      return Take(*s, e);
    }
    default:
      return true;
  }
}

bool Window::Take(Slot& s, Event& e) {
  if (s.view.kind == ControlKind::Check) {
    if (e.keyCode != kAcceptAllKey) s.view.checked = e.data != 0;
    if (s.binding) s.binding->Set(s.view.checked ? s.description.trueValue : s.description.falseValue);
    return true;
  }
  if (s.view.kind == ControlKind::ScrollBar) {
    // The user moved the bar: the model keeps where it stands now.
    if (e.keyCode != kAcceptAllKey)
      s.view.value = static_cast<int>(std::clamp<std::int64_t>(e.data, s.view.rangeLow,
                                                                std::max(s.view.rangeLow, s.view.rangeHigh)));
    return true;
  }
  if (s.view.kind == ControlKind::DropList) {
    if (e.data > 0) s.view.selected = static_cast<int>(e.data);
    if (s.binding && s.view.selected >= 1 && s.view.selected <= static_cast<int>(s.view.items.size())) {
      std::string item;
      Utf8ToCp1252(s.view.items[static_cast<std::size_t>(s.view.selected - 1)], item);
      s.binding->Set(item);
    }
    return true;
  }
  if (!TakesText(s.view.kind) || s.view.readOnly) return true;
  // A refused text stays in the control for the user to correct, and a later
  // completion validates it again rather than the value the field kept.
  auto reject = [&] {
    e.code = EventCode::Rejected;
    s.view.text = e.text;
    s.refused = true;
    acceptingAll_ = false;
    return true;
  };
  std::string entered;
  if (!Utf8ToCp1252(e.text, entered)) return reject();
  // A multi-line text holds its line breaks as the record stores them.
  if (s.view.kind == ControlKind::Text) entered = WithCrLfLineEnds(entered);
  std::string value = entered;
  if (!s.picture && s.view.maxLength > 0 && value.size() > static_cast<std::size_t>(s.view.maxLength)) {
    // More than the field holds (line breaks count two): never cut it silently.
    return reject();
  }
  if (s.picture) {
    if (s.picture->kind() == quillora::Picture::Kind::Text) {
      Result<std::string> r = s.picture->DeformatText(entered);
      if (!r.ok()) return reject();
      value = r.value();
    } else {
      Result<double> r = s.picture->DeformatNumber(entered);
      if (!r.ok()) return reject();
      value = TextOfNumber(r.value());
    }
  }
  s.refused = false;
  if (s.binding) {
    s.binding->Set(value);
    ShowValue(s);
  } else if (!s.picture) {
    s.view.text = Cp1252ToUtf8(value);
  } else if (s.picture->kind() == quillora::Picture::Kind::Text) {
    s.view.text = Cp1252ToUtf8(s.picture->Format(std::string_view(value)));
  } else {
    s.view.text = Cp1252ToUtf8(s.picture->Format(NumberOfText(value)));
  }
  Push(s);
  return true;
}

bool Window::HoldsRefusedText() const {
  return std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.refused && !s.view.hidden; });
}

bool Window::EndedAcceptAll(const Event& event) {
  return event.code == EventCode::Rejected && event.keyCode == kAcceptAllKey;
}

std::string Window::FieldName(int control) const {
  const Slot* entry = Find(control);
  if (!entry) return {};
  const DialogRect& at = entry->view.rect;
  const Slot* nearest = nullptr;
  for (const Slot& s : slots_) {
    if (s.view.kind != ControlKind::Prompt && s.view.kind != ControlKind::String) continue;
    if (s.view.parent != entry->view.parent || s.view.text.empty()) continue;
    const DialogRect& r = s.view.rect;
    // On the same row (labels sit a unit or two off their entries) and left of it.
    if (r.x >= at.x || std::abs(r.y - at.y) > 3) continue;
    if (!nearest || r.x > nearest->view.rect.x) nearest = &s;
  }
  std::string name;
  if (nearest) {
    for (char c : nearest->view.text)
      if (c != '&') name += c;
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    std::string single;
    if (Utf8ToCp1252(name, single)) return single;
  }
  const std::string& label = entry->view.label;
  std::size_t colon = label.rfind(':');
  return colon == std::string::npos ? label.substr(label.empty() || label[0] != '?' ? 0 : 1) : label.substr(colon + 1);
}

std::string Window::Expected(int control) const {
  const Slot* s = Find(control);
  if (!s) return {};
  if (s->picture) return s->picture->Expected();
  if (s->view.maxLength > 0) {
    std::string what = "text of at most " + std::to_string(s->view.maxLength) + " characters";
    if (s->view.kind == ControlKind::Text) what += " (a line break counts two)";
    return what;
  }
  return "text";
}

Window::Slot* Window::Find(int control) {
  for (Slot& s : slots_)
    if (s.view.number == control) return &s;
  return nullptr;
}

const Window::Slot* Window::Find(int control) const {
  for (const Slot& s : slots_)
    if (s.view.number == control) return &s;
  return nullptr;
}

void Window::Push(const Slot& slot) {
  if (open_) CurrentDisplay().UpdateControl(props_.id, Shown(slot));
}

void Window::PushWindow(bool placed) {
  if (!open_) return;
  WindowProperties p = Shown();
  p.placeWindow = placed;
  CurrentDisplay().UpdateWindow(p);
}

ControlView Window::Shown(const Slot& slot) const {
  ControlView v = slot.view;
  for (int key : slot.view.alertKeys)
    for (int from : KeysAliasedTo(key)) v.alertKeys.push_back(from);
  return v;
}

WindowProperties Window::Shown() const {
  WindowProperties p = props_;
  p.alertKeys = alerts_;
  for (int key : alerts_)
    for (int from : KeysAliasedTo(key)) p.alertKeys.push_back(from);
  return p;
}

}  // namespace quillora
