#include "platform/ui/DescriptionParser.h"

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/DescriptionLine.h"
#include "platform/base/Text.h"
#include "platform/event/KeyCode.h"

namespace quillora {

namespace {

using Token = DescriptionToken;

const std::pair<const char*, ControlKind> kKinds[] = {
    {"string", ControlKind::String},       {"varstring", ControlKind::VariableString},
    {"prompt", ControlKind::Prompt},       {"entry", ControlKind::Entry},
    {"text", ControlKind::Text},           {"button", ControlKind::Button},
    {"flatbutton", ControlKind::Button},   {"check", ControlKind::Check},
    {"radio", ControlKind::Radio},         {"option", ControlKind::Option},
    {"list", ControlKind::List},           {"sheet", ControlKind::Sheet},
    {"tab", ControlKind::Tab},             {"region", ControlKind::Region},
    {"progress", ControlKind::Progress},   {"spin", ControlKind::Spin},
    {"combo", ControlKind::Combo},         {"dropcombo", ControlKind::DropCombo},
    {"droplist", ControlKind::DropList},   {"group", ControlKind::Group},
    {"panel", ControlKind::Panel},         {"image", ControlKind::Image},
    {"line", ControlKind::Line},           {"box", ControlKind::Box},
    {"menu", ControlKind::Menu},           {"item", ControlKind::MenuItem},
    {"checkitem", ControlKind::MenuItem},  {"separator", ControlKind::Separator},
    {"toolbar", ControlKind::ToolBar},     {"scrollbar", ControlKind::ScrollBar}};

bool ParseJustify(const std::string& word, Justify& out) {
  if (word == "left") out = Justify::Left;
  else if (word == "right") out = Justify::Right;
  else if (word == "center") out = Justify::Center;
  else if (word == "decimal") out = Justify::Decimal;
  else return false;
  return true;
}

bool CanContain(ControlKind kind) {
  switch (kind) {
    case ControlKind::Tab: case ControlKind::Sheet: case ControlKind::Menu:
    case ControlKind::ToolBar: case ControlKind::Option: case ControlKind::Group:
    case ControlKind::Panel:
      return true;
    default:
      return false;
  }
}

class Parser {
 public:
  explicit Parser(std::string_view name) { d_.name = std::string(name); }

  Result<WindowDescription> Run(std::string_view text) {
    int lineNo = 0;
    std::size_t pos = 0;
    bool sawWindow = false;
    while (pos <= text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      ++lineNo;
      line_ = lineNo;
      std::vector<Token> tokens;
      if (!TokenizeDescriptionLine(line, tokens)) return Fail("a quoted text is not closed");
      if (tokens.empty()) {
        if (end == text.size()) break;
        continue;
      }
      t_ = std::move(tokens);
      const std::string& head = t_[0].text;
      Status s;
      if (head == "window" && !t_[0].quoted) {
        if (sawWindow) return Fail("a second window statement");
        sawWindow = true;
        if (t_.size() != 1) return Fail("window takes no values");
      } else if (!sawWindow) {
        return Fail("the description must start with window");
      } else if (head == "control" && !t_[0].quoted) {
        s = Control();
      } else if (current_ < 0) {
        s = WindowProperty();
      } else {
        s = ControlProperty();
      }
      if (!s.ok()) return s;
      if (end == text.size()) break;
    }
    if (!sawWindow) return Fail("the description is empty");
    if (d_.window.geometry.width <= 0 || d_.window.geometry.height <= 0)
      return Fail("the window has no size");
    return std::move(d_);
  }

 private:
  Status Fail(const std::string& what) const {
    return Status::Error(DescriptionCode::Bad, "window description \"" + d_.name + "\", line " +
                                              std::to_string(line_) + ": " + what);
  }
  Status Need(std::size_t count) const {
    if (t_.size() < count + 1) return Fail(t_[0].text + " needs " + std::to_string(count) + " value(s)");
    return Status::Ok();
  }
  Status Int(std::size_t i, int& out) const {
    if (i >= t_.size()) return Fail(t_[0].text + " is missing a number");
    if (!ParseDescriptionInt(t_[i].text, out)) return Fail("\"" + t_[i].text + "\" is not a number");
    return Status::Ok();
  }
  Status Size(std::size_t i, int& out) const {
    if (i < t_.size() && t_[i].text == "auto") {
      out = kAutoSize;
      return Status::Ok();
    }
    return Int(i, out);
  }
  Status Key(std::size_t i, int& out) const {
    out = ParseKeyCode(t_[i].text);
    if (out < 0) return Fail("\"" + t_[i].text + "\" is not a key");
    return Status::Ok();
  }
  Status Text(std::size_t i, std::string& out) const {
    if (i >= t_.size()) return Fail(t_[0].text + " is missing its text");
    out = t_[i].text;
    return Status::Ok();
  }
  Status Font(FontSpec& font) const {
    if (Status s = Need(1); !s.ok()) return s;
    font.face = t_[1].text;
    std::size_t i = 2;
    if (i < t_.size() && !t_[i].quoted && ParseDescriptionInt(t_[i].text, font.points)) ++i;
    for (; i < t_.size(); ++i) {
      const std::string& w = t_[i].text;
      if (w == "bold") font.bold = true;
      else if (w == "italic") font.italic = true;
      else if (w == "underline") font.underline = true;
      else if (w == "color") {
        if (Status s = Int(++i, font.color); !s.ok()) return s;
      } else return Fail("unknown font attribute \"" + w + "\"");
    }
    return Status::Ok();
  }
  Status Colors(int& text, int& back) const {
    if (Status s = Need(2); !s.ok()) return s;
    for (std::size_t i = 1; i < t_.size(); i += 2) {
      const std::string& w = t_[i].text;
      int* target = w == "text" ? &text : w == "back" ? &back : nullptr;
      if (!target) return Fail("color takes text and back, not \"" + w + "\"");
      if (Status s = Int(i + 1, *target); !s.ok()) return s;
    }
    return Status::Ok();
  }

  // A window property statement is looked up by name in this table; its
  // handler reads the statement's values into the description.
  Status WindowProperty() {
    using D = WindowDescription;
    using Handler = Status (*)(Parser&, D&);
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"title", [](Parser& p, D& d) { return p.Text(1, d.window.title); }},
      {"size", [](Parser& p, D& d) { return p.Pair(d.window.geometry.width, d.window.geometry.height); }},
      {"at", [](Parser& p, D& d) { return p.Pair(d.window.geometry.x, d.window.geometry.y); }},
      {"centered", [](Parser& p, D& d) { return p.Flag(d.window.centered); }},
      {"resizable", [](Parser& p, D& d) { return p.Flag(d.window.resizable); }},
      {"maximizebox", [](Parser& p, D& d) { return p.Flag(d.window.maximizeBox); }},
      {"doubleframe", [](Parser& p, D& d) { return p.Flag(d.window.doubleFrame); }},
      {"escape", [](Parser& p, D& d) { return p.Flag(d.window.escapeCloses); }},
      {"nosystemmenu", [](Parser&, D& d) { d.window.systemMenu = false; return Status::Ok(); }},
      {"immediate", [](Parser& p, D& d) { return p.Flag(d.immediate); }},
      {"font", [](Parser& p, D& d) { return p.Font(d.window.font); }},
      {"icon", [](Parser& p, D& d) { return p.Text(1, d.window.icon); }},
      {"wallpaper", [](Parser& p, D& d) { return p.Text(1, d.window.wallpaper); }},
      {"cursor", [](Parser& p, D& d) { return p.Text(1, d.window.cursor); }},
      {"help", [](Parser& p, D& d) { return p.Text(1, d.helpId); }},
      {"color", [](Parser& p, D& d) { return p.Colors(d.window.textColor, d.window.backColor); }},
      {"timer", [](Parser& p, D& d) { return p.Int(1, d.timer); }},
      {"status", [](Parser& p, D& d) { return p.StatusWidths(d.window); }},
      {"alert", [](Parser& p, D& d) { return p.Keys(d.window.alertKeys); }},
    };
    const std::string& p = t_[0].text;
    for (const auto& [name, handler] : kHandlers)
      if (p == name) return handler(*this, d_);
    return Fail("unknown window property \"" + p + "\"");
  }

  // Two numbers, as in size WIDTH HEIGHT and at X Y.
  Status Pair(int& first, int& second) const {
    if (Status s = Int(1, first); !s.ok()) return s;
    return Int(2, second);
  }

  // status WIDTH...: one part of the status bar per width, each with no text yet.
  Status StatusWidths(WindowProperties& w) const {
    if (Status s = Need(1); !s.ok()) return s;
    for (std::size_t i = 1; i < t_.size(); ++i) {
      int width = 0;
      if (Status s = Int(i, width); !s.ok()) return s;
      w.statusWidths.push_back(width);
      w.statusTexts.emplace_back();
    }
    return Status::Ok();
  }

  Status Flag(bool& flag) {
    if (t_.size() != 1) return Fail(t_[0].text + " takes no value");
    flag = true;
    return Status::Ok();
  }
  Status Keys(std::vector<int>& keys) {
    if (Status s = Need(1); !s.ok()) return s;
    for (std::size_t i = 1; i < t_.size(); ++i) {
      int k = 0;
      if (Status s = Key(i, k); !s.ok()) return s;
      keys.push_back(k);
    }
    return Status::Ok();
  }

  Status Control() {
    if (Status s = Need(2); !s.ok()) return s;
    ControlDescription c;
    if (Status s = Int(1, c.view.number); !s.ok()) return s;
    if (c.view.number <= 0) return Fail("a control number must be positive");
    if (!numbers_.insert(c.view.number).second)
      return Fail("control " + std::to_string(c.view.number) + " is declared twice");
    const std::string& kind = t_[2].text;
    bool known = false;
    for (const auto& [word, k] : kKinds)
      if (kind == word) {
        c.view.kind = k;
        known = true;
      }
    if (!known || t_[2].quoted) return Fail("unknown control kind \"" + kind + "\"");
    if (kind == "flatbutton") c.view.flat = true;
    if (kind == "checkitem") c.view.checkItem = true;
    if (t_.size() > 4) return Fail("control takes a number, a kind and a label");
    if (t_.size() == 4) c.view.label = t_[3].text;
    if (c.view.kind == ControlKind::List) c.view.selected = 0;
    // A button's caption stands in the middle of its face unless the
    // description asks for it at a side.
    if (c.view.kind == ControlKind::Button) c.view.justify = Justify::Center;
    d_.controls.push_back(std::move(c));
    current_ = static_cast<int>(d_.controls.size()) - 1;
    return Status::Ok();
  }

  // A control property statement is looked up by name in this table; its
  // handler reads the statement's values into the current control.
  Status ControlProperty() {
    using C = ControlDescription;
    using Handler = Status (*)(Parser&, C&);
    static constexpr std::pair<std::string_view, Handler> kHandlers[] = {
      {"at", [](Parser& p, C& c) { return p.Placement(c.view); }},
      {"text", [](Parser& p, C& c) { return p.Text(1, c.view.text); }},
      {"on", [](Parser& p, C& c) { return p.Parent(c.view); }},
      {"hidden", [](Parser& p, C& c) { return p.Flag(c.view.hidden); }},
      {"disabled", [](Parser& p, C& c) { return p.Flag(c.view.disabled); }},
      {"readonly", [](Parser& p, C& c) { return p.Flag(c.view.readOnly); }},
      {"default", [](Parser& p, C& c) { return p.Flag(c.view.isDefault); }},
      {"cancel", [](Parser& p, C& c) { return p.Flag(c.view.isCancel); }},
      {"immediate", [](Parser& p, C& c) { return p.Flag(c.view.immediate); }},
      {"iconleft", [](Parser& p, C& c) { return p.Flag(c.view.iconLeft); }},
      {"hscroll", [](Parser& p, C& c) { return p.Flag(c.view.hScroll); }},
      {"vscroll", [](Parser& p, C& c) { return p.Flag(c.view.vScroll); }},
      {"checked", [](Parser& p, C& c) { return p.Flag(c.view.checked); }},
      {"justify", [](Parser& p, C& c) { return p.JustifyWord(c.view.justify); }},
      {"icon", [](Parser& p, C& c) { return p.Text(1, c.view.icon); }},
      {"cursor", [](Parser& p, C& c) { return p.Text(1, c.view.cursor); }},
      {"tip", [](Parser& p, C& c) { return p.Text(1, c.view.tip); }},
      {"help", [](Parser& p, C& c) { return p.Text(1, c.view.helpId); }},
      {"message", [](Parser& p, C& c) { return p.Text(1, c.view.message); }},
      {"std", [](Parser& p, C& c) { return p.StandardAction(c.view.standardAction); }},
      {"picture", [](Parser& p, C& c) { return p.Text(1, c.picture); }},
      {"use", [](Parser& p, C& c) { return p.Text(1, c.use); }},
      {"values", [](Parser& p, C& c) { return p.Values(c); }},
      {"range", [](Parser& p, C& c) { return p.Range(c.view); }},
      {"value", [](Parser& p, C& c) { return p.Int(1, c.view.value); }},
      {"max", [](Parser& p, C& c) { return p.Int(1, c.view.maxLength); }},
      {"items", [](Parser& p, C& c) { return p.Words(c.view.items); }},
      {"iconlist", [](Parser& p, C& c) { return p.Words(c.view.iconList); }},
      {"drop", [](Parser& p, C& c) { return p.Words(c.view.dropIds); }},
      {"column", [](Parser& p, C& c) { return p.Column(c); }},
      {"alert", [](Parser& p, C& c) { return p.Keys(c.alertKeys); }},
      {"font", [](Parser& p, C& c) { return p.Font(c.view.font); }},
      {"color", [](Parser& p, C& c) { return p.Colors(c.view.textColor, c.view.backColor); }},
    };
    ControlDescription& c = d_.controls[static_cast<std::size_t>(current_)];
    const std::string& p = t_[0].text;
    for (const auto& [name, handler] : kHandlers)
      if (p == name) return handler(*this, c);
    return Fail("unknown control property \"" + p + "\"");
  }

  // at X Y [WIDTH HEIGHT]
  Status Placement(ControlView& v) const {
    if (Status s = Int(1, v.rect.x); !s.ok()) return s;
    if (Status s = Int(2, v.rect.y); !s.ok()) return s;
    if (t_.size() > 3) {
      if (Status s = Size(3, v.rect.width); !s.ok()) return s;
      return Size(4, v.rect.height);
    }
    return Status::Ok();
  }

  // on PARENT: the parent must be declared already and able to hold controls.
  Status Parent(ControlView& v) {
    if (Status s = Int(1, v.parent); !s.ok()) return s;
    const ControlDescription* parent = Find(v.parent);
    if (!parent) return Fail("parent " + std::to_string(v.parent) + " is not declared before control " +
                             std::to_string(v.number));
    if (!CanContain(parent->view.kind))
      return Fail("control " + std::to_string(v.parent) + " cannot hold other controls");
    if (v.kind == ControlKind::Tab && parent->view.kind != ControlKind::Sheet)
      return Fail("a tab must be on a sheet");
    // A sheet opens on its first tab.
    if (v.kind == ControlKind::Tab)
      for (ControlDescription& sheet : d_.controls)
        if (sheet.view.number == v.parent && sheet.view.selected == 0) sheet.view.selected = v.number;
    return Status::Ok();
  }

  Status JustifyWord(Justify& justify) const {
    if (Status s = Need(1); !s.ok()) return s;
    if (!ParseJustify(t_[1].text, justify)) return Fail("unknown justification \"" + t_[1].text + "\"");
    return Status::Ok();
  }

  Status StandardAction(std::string& action) const {
    if (Status s = Text(1, action); !s.ok()) return s;
    static const std::set<std::string> kActions = {"close", "help", "printsetup", "copy", "cut", "paste"};
    if (!kActions.count(action)) return Fail("unknown standard action \"" + action + "\"");
    return Status::Ok();
  }

  // values TRUE FALSE: what a check box stores when ticked and when not.
  Status Values(ControlDescription& c) const {
    if (Status s = Need(2); !s.ok()) return s;
    c.trueValue = t_[1].text;
    c.falseValue = t_[2].text;
    return Status::Ok();
  }

  Status Range(ControlView& v) const {
    if (Status s = Int(1, v.rangeLow); !s.ok()) return s;
    return Int(2, v.rangeHigh);
  }

  // One or more words, each added to the list.
  Status Words(std::vector<std::string>& words) const {
    if (Status s = Need(1); !s.ok()) return s;
    for (std::size_t i = 1; i < t_.size(); ++i) words.push_back(t_[i].text);
    return Status::Ok();
  }

  // column WIDTH JUSTIFY INDENT "HEADER" HEADERJUSTIFY "PICTURE" [icon] [resize] [border]
  Status Column(ControlDescription& c) {
    if (c.view.kind != ControlKind::List) return Fail("only a list has columns");
    if (Status s = Need(6); !s.ok()) return s;
    ListColumn col;
    if (Status s = Int(1, col.width); !s.ok()) return s;
    if (!ParseJustify(t_[2].text, col.justify)) return Fail("unknown justification \"" + t_[2].text + "\"");
    if (Status s = Int(3, col.indent); !s.ok()) return s;
    col.header = t_[4].text;
    if (!ParseJustify(t_[5].text, col.headerJustify)) return Fail("unknown justification \"" + t_[5].text + "\"");
    std::string picture = t_[6].text;
    for (std::size_t i = 7; i < t_.size(); ++i) {
      const std::string& w = t_[i].text;
      if (w == "icon") col.hasIcon = true;
      else if (w == "resize") col.resizable = true;
      else if (w == "border") col.rightBorder = true;
      else return Fail("unknown column attribute \"" + w + "\"");
    }
    c.view.columns.push_back(std::move(col));
    c.columnPictures.push_back(std::move(picture));
    return Status::Ok();
  }

  const ControlDescription* Find(int number) const {
    for (const ControlDescription& c : d_.controls)
      if (c.view.number == number) return &c;
    return nullptr;
  }

  WindowDescription d_;
  std::vector<Token> t_;
  std::set<int> numbers_;
  int current_ = -1;
  int line_ = 0;
};

}  // namespace

Result<WindowDescription> ParseWindowDescription(std::string_view text, std::string_view name) {
  return Parser(name).Run(text);
}

int ParseKeyCode(std::string_view text) {
  int number = 0;
  if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) && text.size() > 1 &&
      ParseDescriptionInt(text, number))
    return number >= 0 ? number : -1;
  int modifiers = 0;
  for (;;) {
    std::size_t plus = text.find('+');
    if (plus == std::string_view::npos || plus + 1 == text.size()) break;
    std::string_view m = text.substr(0, plus);
    if (EqualNoCase(m, "Shift")) modifiers |= KeyCode::ShiftBit;
    else if (EqualNoCase(m, "Ctrl")) modifiers |= KeyCode::CtrlBit;
    else if (EqualNoCase(m, "Alt")) modifiers |= KeyCode::AltBit;
    else return -1;
    text.remove_prefix(plus + 1);
  }
  if (text.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return modifiers | c;
    return -1;
  }
  if ((text[0] == 'F' || text[0] == 'f') && text.size() <= 3) {
    int n = 0;
    if (ParseDescriptionInt(text.substr(1), n) && n >= 1 && n <= 12) return modifiers | (KeyCode::F1 + n - 1);
    return -1;
  }
  static const std::pair<const char*, int> kNames[] = {
      {"Enter", KeyCode::Enter}, {"Esc", KeyCode::Esc},       {"Tab", KeyCode::Tab},
      {"Delete", KeyCode::Delete}, {"Home", KeyCode::Home},   {"End", KeyCode::End},
      {"PgUp", KeyCode::PageUp}, {"PgDn", KeyCode::PageDown}, {"Up", KeyCode::Up},
      {"Down", KeyCode::Down},   {"Quote", KeyCode::Quote}};
  for (const auto& [name, code] : kNames)
    if (EqualNoCase(text, name)) return modifiers | code;
  return -1;
}

}  // namespace quillora
