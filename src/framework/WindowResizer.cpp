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
    case ControlKind::Region:
      return Rule::Margins;
    case ControlKind::Tab: case ControlKind::Menu: case ControlKind::MenuItem:
    case ControlKind::Separator: case ControlKind::ToolBar:
      return Rule::None;
    default:
      return Rule::Proportional;
  }
}

bool Sized(const DialogRect& r) { return r.width > 0 && r.height > 0; }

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
    controls_.push_back(Original{number, v->kind, v->rect, 0, 0});
  }
  for (Original& o : controls_) o.container = ContainerOf(o.number);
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

void WindowResizer::Layout() {
  if (!window_) return;
  WindowGeometry g = window_->Geometry();
  if (g.width == lastWidth_ && g.height == lastHeight_) return;
  lastWidth_ = g.width;
  lastHeight_ = g.height;
  if (g.width == width_ && g.height == height_) {
    for (const Original& o : controls_) window_->SetRect(o.number, o.rect);
    return;
  }
  std::vector<DialogRect> placed(controls_.size());
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    placed[i] = NewRect(controls_[i], placed);
    window_->SetRect(controls_[i].number, placed[i]);
  }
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
  return out;
}

void WindowResizer::Kill() {
  window_ = nullptr;
  controls_.clear();
}

}  // namespace quillora
