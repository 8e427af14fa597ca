#include "framework/WindowResizer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Window.h"

namespace quillora {

namespace {

enum class Rule { Anchored, Across, Margins, Proportional, None };

Rule RuleOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: case ControlKind::Radio: case ControlKind::Check:
      return Rule::Anchored;
    case ControlKind::Entry: case ControlKind::Combo: case ControlKind::Spin:
    case ControlKind::DropCombo: case ControlKind::DropList: case ControlKind::String:
    case ControlKind::VariableString: case ControlKind::Prompt:
      return Rule::Across;
    case ControlKind::List: case ControlKind::Sheet: case ControlKind::Panel:
    case ControlKind::Image: case ControlKind::Option: case ControlKind::Group:
    case ControlKind::Region: case ControlKind::Text:
      return Rule::Margins;
    case ControlKind::Tab: case ControlKind::Menu: case ControlKind::MenuItem:
    case ControlKind::Separator: case ControlKind::ToolBar:
      return Rule::None;
    default:
      return Rule::Proportional;
  }
}

bool Sized(const DialogRect& r) { return r.width > 0 && r.height > 0; }

// The controls that take the room a window gains, which those round them
// make way for. A region is an invisible click spot and makes no one move.
bool Grows(ControlKind kind, const DialogRect& r) {
  return RuleOf(kind) == Rule::Margins && kind != ControlKind::Region && Sized(r);
}

// Fields that take typed text, and the labels that go with them.
bool IsField(ControlKind kind) {
  return kind == ControlKind::Entry || kind == ControlKind::Combo || kind == ControlKind::Spin ||
         kind == ControlKind::DropCombo || kind == ControlKind::DropList;
}

// The span [from, from + length) of a control along one axis; an auto-sized
// control counts as the point where it starts.
bool Overlap(int from, int length, int otherFrom, int otherLength) {
  length = std::max(length, 0);
  if (length == 0) return from >= otherFrom && from < otherFrom + otherLength;
  return from < otherFrom + otherLength && otherFrom < from + length;
}

// The ratio new/old to 4 decimal places.
double Ratio(int now, int then) {
  if (then <= 0) return 1.0;
  return std::round(static_cast<double>(now) / then * 10000.0) / 10000.0;
}

int Scale(int value, double ratio) { return static_cast<int>(std::lround(value * ratio)); }

}  // namespace

void WindowResizer::Init(Window& window, bool minimumSize, bool maximumSize) {
  window_ = &window;
  WindowGeometry g = window.Geometry();
  width_ = lastWidth_ = g.width;
  height_ = lastHeight_ = g.height;
  controls_.clear();
  for (int number : window.ControlNumbers()) {
    const ControlView* v = window.Control(number);
    if (RuleOf(v->kind) == Rule::None) continue;
    int tab = 0;
    if (const ControlView* parent = window.Control(v->parent); parent && parent->kind == ControlKind::Tab)
      tab = parent->number;
    controls_.push_back(Original{number, v->kind, v->rect, 0, 0, tab, 0});
  }
  for (Original& o : controls_) o.container = ContainerOf(o.number);
  for (Original& o : controls_) {
    if (o.kind != ControlKind::Region) continue;
    for (const Original& under : controls_)
      if (under.kind != ControlKind::Region && under.rect == o.rect && Sized(o.rect)) o.over = under.number;
  }
  for (Original& o : controls_) {
    int depth = 0;
    for (const Original* c = Find(o.container); c && depth < 64; c = Find(c->container)) ++depth;
    o.depth = depth;
  }
  std::stable_sort(controls_.begin(), controls_.end(),
                   [](const Original& a, const Original& b) { return a.depth < b.depth; });
  if (minimumSize) window.SetMinimumSize(width_, height_);
  if (maximumSize) window.SetMaximumSize(width_, height_);
}

int WindowResizer::ContainerOf(int control) const {
  if (!window_) return 0;
  const ControlView* v = window_->Control(control);
  if (!v) return 0;
  if (v->parent != 0) {
    const ControlView* parent = window_->Control(v->parent);
    if (parent && parent->kind == ControlKind::Tab) return parent->parent;
  }
  int best = 0;
  long bestArea = 0;
  long ownArea = Sized(v->rect) ? static_cast<long>(v->rect.width) * v->rect.height : 0;
  for (int number : window_->ControlNumbers()) {
    if (number == control) continue;
    const ControlView* c = window_->Control(number);
    if (!Sized(c->rect) || RuleOf(c->kind) == Rule::None) continue;
    long area = static_cast<long>(c->rect.width) * c->rect.height;
    if (area <= ownArea) continue;
    if (v->rect.x < c->rect.x || v->rect.x >= c->rect.x + c->rect.width) continue;
    if (v->rect.y < c->rect.y || v->rect.y >= c->rect.y + c->rect.height) continue;
    if (best == 0 || area < bestArea) {
      best = number;
      bestArea = area;
    }
  }
  return best;
}

const WindowResizer::Original* WindowResizer::Find(int number) const {
  if (number == 0) return nullptr;
  for (const Original& o : controls_)
    if (o.number == number) return &o;
  return nullptr;
}

bool WindowResizer::Layout() {
  if (!window_) return false;
  WindowGeometry g = window_->Geometry();
  if (g.width == lastWidth_ && g.height == lastHeight_) return false;
  lastWidth_ = g.width;
  lastHeight_ = g.height;
  if (g.width == width_ && g.height == height_) {
    for (const Original& o : controls_) window_->SetRect(o.number, o.rect);
    return true;
  }
  std::vector<DialogRect> placed(controls_.size());
  for (std::size_t i = 0; i < controls_.size(); ++i) placed[i] = NewRect(controls_[i], placed);
  for (std::size_t i = 0; i < controls_.size(); ++i)
    if (const Original* under = Find(controls_[i].over))
      placed[i] = placed[static_cast<std::size_t>(under - controls_.data())];
  for (std::size_t i = 0; i < controls_.size(); ++i) window_->SetRect(controls_[i].number, placed[i]);
  return true;
}

WindowResizer::Neighbourhood WindowResizer::NeighbourhoodOf(const Original& o) const {
  Neighbourhood n;
  if (Grows(o.kind, o.rect)) return n;
  const DialogRect& r = o.rect;
  for (const Original& s : controls_) {
    if (&s == &o || s.container != o.container || !Grows(s.kind, s.rect)) continue;
    if (s.tab != 0 && o.tab != 0 && s.tab != o.tab) continue;  // never shown together
    const DialogRect& g = s.rect;
    if (Overlap(r.x, r.width, g.x, g.width)) {
      if (r.y >= g.y + g.height) n.below = true;
      else if (r.y + std::max(r.height, 0) <= g.y) n.above = true;
      else continue;
      if (r.x + std::max(r.width, 0) <= g.x + g.width) n.withinWidth = true;
    } else if (Overlap(r.y, r.height, g.y, g.height)) {
      if (r.x >= g.x + g.width) n.right = true;
      else n.left = true;
    }
  }
  return n;
}

DialogRect WindowResizer::NewRect(const Original& o, const std::vector<DialogRect>& placed) const {
  // The container then and now.
  DialogRect then{0, 0, width_, height_};
  DialogRect now{0, 0, lastWidth_, lastHeight_};
  if (const Original* c = Find(o.container)) {
    then = c->rect;
    now = placed[static_cast<std::size_t>(c - controls_.data())];
  }
  double rx = Ratio(now.width, then.width);
  double ry = Ratio(now.height, then.height);
  const DialogRect& r = o.rect;
  int dx = r.x - then.x;
  int dy = r.y - then.y;
  int w = r.width > 0 ? r.width : 0;
  int h = r.height > 0 ? r.height : 0;
  DialogRect out = r;
  switch (RuleOf(o.kind)) {
    case Rule::Anchored: {
      int toRight = then.x + then.width - r.x;
      int toBottom = then.y + then.height - r.y;
      out.x = dx < (then.x + then.width) - (r.x + w) ? now.x + dx : now.x + now.width - toRight;
      out.y = dy < (then.y + then.height) - (r.y + h) ? now.y + dy : now.y + now.height - toBottom;
      break;
    }
    case Rule::Across:
      out.x = now.x + Scale(dx, rx);
      out.y = now.y + dy;
      if (r.width > 0) out.width = Scale(r.width, rx);
      break;
    case Rule::Margins: {
      out.x = now.x + dx;
      out.y = now.y + dy;
      int right = then.x + then.width - (r.x + w);
      int bottom = then.y + then.height - (r.y + h);
      if (r.width > 0) out.width = std::max(0, now.x + now.width - right - out.x);
      if (r.height > 0) out.height = std::max(0, now.y + now.height - bottom - out.y);
      break;
    }
    case Rule::Proportional:
      out.x = now.x + Scale(dx, rx);
      out.y = now.y + Scale(dy, ry);
      if (r.width > 0) out.width = Scale(r.width, rx);
      if (r.height > 0) out.height = Scale(r.height, ry);
      break;
    case Rule::None:
      break;
  }
  // Making way for the controls that grow. The rules above keep a field's
  // top while the memo under it grows into it, and scale its place across
  // while the button beside it keeps to the window's edge.
  const Neighbourhood n = NeighbourhoodOf(o);
  if (n.below) out.y = now.y + now.height - (then.y + then.height - r.y);
  else if (n.above) out.y = now.y + dy;
  if (n.below || n.above) out.height = r.height;
  if (n.right || n.left) {
    out.x = n.right ? now.x + now.width - (then.x + then.width - r.x) : now.x + dx;
    out.width = r.width;
  } else if ((n.below || n.above) && RuleOf(o.kind) == Rule::Across) {
    out.x = now.x + dx;
    out.width = r.width;
    if (IsField(o.kind) && n.withinWidth && r.width > 0)
      out.width = std::max(r.width, now.x + now.width - (then.x + then.width - (r.x + r.width)) - out.x);
  }
  return out;
}

void WindowResizer::Kill() {
  window_ = nullptr;
  controls_.clear();
}

}  // namespace quillora
